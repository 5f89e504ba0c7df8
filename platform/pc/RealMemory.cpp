// SPDX-License-Identifier: MIT
#include "platform/pc/RealMemory.h"
#include "platform/pc/RealMemoryBoard.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/base/Bytes.h"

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

std::vector<uint8_t> memory(RealMemorySize);
std::array<DosBlock, BlockSlots> blocks{};
uint32_t arenaParagraphs = 0;  // how much room the machine was given

uint16_t SelectorOfSlot(std::size_t slot) { return static_cast<uint16_t>((slot + 1) * 8 + 7); }

// The slot of a selector that holds a block, or BlockSlots.
std::size_t SlotOfSelector(uint16_t selector) {
  if ((selector & 7) != 7 || selector < 8) return BlockSlots;
  const std::size_t slot = selector / 8 - 1;
  if (slot >= BlockSlots || !blocks[slot].Held) return BlockSlots;
  return slot;
}

// The lowest paragraph (from the arena's start) where count paragraphs fit
// between the blocks held, or arenaParagraphs when none.
uint32_t FindRoom(uint32_t count) {
  std::vector<std::pair<uint32_t, uint32_t>> taken;  // start, end in paragraphs
  for (const DosBlock& b : blocks) {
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
  return candidate + count <= arenaParagraphs ? candidate : arenaParagraphs;
}

}  // namespace

void RealMemoryPowerOn(uint32_t dosMemory) {
  memory.assign(RealMemorySize, 0);
  blocks.fill(DosBlock{});
  const uint32_t room = std::min(dosMemory, ArenaEnd - ArenaBase);
  arenaParagraphs = room / Paragraph;
}

uint8_t* RealModeMemory() { return memory.data(); }

uint32_t GlobalDosAlloc(uint32_t bytes) {
  if (bytes == 0 || bytes > ArenaEnd - ArenaBase) return 0;
  const uint32_t count = (bytes + Paragraph - 1) / Paragraph;
  const auto freeSlot = std::find_if(blocks.begin(), blocks.end(), [](const DosBlock& b) { return !b.Held; });
  if (freeSlot == blocks.end()) return 0;
  const uint32_t start = FindRoom(count);
  if (start == arenaParagraphs) return 0;
  // The block keeps whatever its area held before, as DOS memory does.
  *freeSlot = DosBlock{true, static_cast<uint16_t>(ArenaBase / Paragraph + start), count};
  const uint16_t selector = SelectorOfSlot(static_cast<std::size_t>(freeSlot - blocks.begin()));
  return Join16(freeSlot->Segment, selector);
}

uint16_t GlobalDosFree(uint16_t selector) {
  const std::size_t slot = SlotOfSelector(selector);
  if (slot == BlockSlots) return selector;
  blocks[slot] = DosBlock{};
  return 0;
}

uint8_t* SelectorBase(uint16_t selector) {
  const std::size_t slot = SlotOfSelector(selector);
  if (slot == BlockSlots) return nullptr;
  return memory.data() + static_cast<uint32_t>(blocks[slot].Segment) * Paragraph;
}

}  // namespace Platform
