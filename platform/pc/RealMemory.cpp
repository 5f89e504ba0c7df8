// SPDX-License-Identifier: MIT
#include "platform/pc/RealMemory.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/pc/RealMemoryWiring.h"

namespace Platform {

namespace {

// DOS blocks are carved out of the conventional memory from 1000h:0000 up to
// at most the video memory at A000h:0000, paragraph by paragraph.
constexpr uint32_t ArenaBase = 0x10000;
constexpr uint32_t ArenaEnd = 0xA0000;
constexpr uint32_t Paragraph = 16;

// One block held by the program. A slot's selector is fixed: slot i is LDT
// selector (i + 1) * 8 with privilege level 3, as a DPMI host hands them out.
struct DosBlock {
  bool Held = false;
  uint16_t Segment = 0;
  uint32_t Paragraphs = 0;
};

constexpr std::size_t BlockSlots = 64;

// The device's state.
struct RealMemoryState {
  std::vector<uint8_t> Memory = std::vector<uint8_t>(RealMemorySize);
  std::array<DosBlock, BlockSlots> Blocks{};
  uint32_t ArenaParagraphs = 0;  // how much room the machine was given
};

RealMemoryState real;

uint16_t SelectorOfSlot(std::size_t slot) { return static_cast<uint16_t>((slot + 1) * 8 + 7); }

// The slot of a selector that holds a block, or BlockSlots.
std::size_t SlotOfSelector(uint16_t selector) {
  if ((selector & 7) != 7 || selector < 8) return BlockSlots;
  const std::size_t slot = selector / 8 - 1;
  if (slot >= BlockSlots || !real.Blocks[slot].Held) return BlockSlots;
  return slot;
}

// The lowest paragraph (from the arena's start) where count paragraphs fit
// between the blocks held, or ArenaParagraphs when none.
uint32_t FindRoom(uint32_t count) {
  std::vector<std::pair<uint32_t, uint32_t>> taken;  // start, end in paragraphs
  for (const DosBlock& b : real.Blocks) {
    if (b.Held) {
      const uint32_t start = b.Segment - ArenaBase / Paragraph;
      taken.emplace_back(start, start + b.Paragraphs);
    }
  }
  std::sort(taken.begin(), taken.end());
  uint32_t candidate = 0;
  for (const auto& [start, end] : taken) {
    if (start >= candidate + count) break;
    candidate = std::max(candidate, end);
  }
  return candidate + count <= real.ArenaParagraphs ? candidate : real.ArenaParagraphs;
}

}  // namespace

void RealMemoryPowerOn(const RealMemoryConfig& config) {
  real.Memory.assign(RealMemorySize, 0);
  real.Blocks.fill(DosBlock{});
  const uint32_t room = std::min(config.DosMemory, ArenaEnd - ArenaBase);
  real.ArenaParagraphs = room / Paragraph;
}

uint8_t* RealModeMemory() { return real.Memory.data(); }

uint32_t GlobalDosAlloc(uint32_t bytes) {
  if (bytes == 0 || bytes > ArenaEnd - ArenaBase) return 0;
  const uint32_t count = (bytes + Paragraph - 1) / Paragraph;
  const auto freeSlot = std::find_if(real.Blocks.begin(), real.Blocks.end(), [](const DosBlock& b) { return !b.Held; });
  if (freeSlot == real.Blocks.end()) return 0;
  const uint32_t start = FindRoom(count);
  if (start == real.ArenaParagraphs) return 0;
  // The block keeps whatever its area held before, as DOS memory does.
  *freeSlot = DosBlock{true, static_cast<uint16_t>(ArenaBase / Paragraph + start), count};
  const uint16_t selector = SelectorOfSlot(static_cast<std::size_t>(freeSlot - real.Blocks.begin()));
  return Join16(freeSlot->Segment, selector);
}

uint16_t GlobalDosFree(uint16_t selector) {
  const std::size_t slot = SlotOfSelector(selector);
  if (slot == BlockSlots) return selector;
  real.Blocks[slot] = DosBlock{};
  return 0;
}

uint8_t* SelectorBase(uint16_t selector) {
  const std::size_t slot = SlotOfSelector(selector);
  if (slot == BlockSlots) return nullptr;
  return real.Memory.data() + static_cast<uint32_t>(real.Blocks[slot].Segment) * Paragraph;
}

}  // namespace Platform
