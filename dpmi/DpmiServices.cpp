// SPDX-License-Identifier: MIT
#include "dpmi/DpmiServices.h"

#include <array>
#include <cstring>
#include <utility>

#include "platform/Platform.h"
#include "platform/base/Bytes.h"

namespace DpmiServices {

// Holds only the last DPMI error code; Reset puts it back to 0.
ServicesState Services{};

namespace {

// The host's error codes and their texts (the codes of DPMI 1.0).
constexpr std::array<std::pair<uint16_t, const char*>, 21> ErrorTexts{{
    {0x8001, "unsupported function"},
    {0x8002, "object in wrong state for function"},
    {0x8003, "system integrity would be endangered"},
    {0x8004, "deadlock detected"},
    {0x8005, "pending serialization request cancelled"},
    {0x8010, "out of DPMI internal resources"},
    {0x8011, "descriptor unavailable"},
    {0x8012, "linear memory unavailable"},
    {0x8013, "physical memory unavailable"},
    {0x8014, "backing store unavailable"},
    {0x8015, "callback unavailable"},
    {0x8016, "handle unavailable"},
    {0x8017, "maximum lock count exceeded"},
    {0x8018, "shared memory already serialized exclusively by another"},
    {0x8019, "shared memory already serialized shared by another client"},
    {0x8021, "invalid value for numeric or flag parameter"},
    {0x8022, "invalid segment selector"},
    {0x8023, "invalid handle"},
    {0x8024, "invalid callback"},
    {0x8025, "invalid linear address"},
    {0x8026, "request not supported by hardware"},
}};

}  // namespace

void Reset() { Services = ServicesState{}; }

// Zeroes all 50 bytes, flags and SS:SP included; in the DPMI call structure a zero SS:SP asks the
// host to supply the stack.
void ClearRegisters(RealModeRegisters& regs) { std::memset(&regs, 0, sizeof regs); }

bool RealModeInterrupt(uint8_t intNo, RealModeRegisters& regs) {
  uint16_t code = 0;
  // The registers go over as raw bytes, which is why the header fixes the packed layout with
  // static_asserts. A success leaves LastDpmiError as it was.
  if (Platform::SimulateRealModeInterrupt(intNo, reinterpret_cast<uint8_t*>(&regs), code)) return true;
  LastDpmiError = code;
  return false;
}

void AllocDosMemory(DosMemoryBlock& block, uint16_t bytes) {
  // The low word holds the selector and the high word the real-mode segment: 0x12340087 gives
  // segment 1234h and selector 0087h. A result of 0 is a failure, and then Size is 0 too.
  const uint32_t result = Platform::GlobalDosAlloc(bytes);
  const uint16_t selector = static_cast<uint16_t>(result);
  const uint16_t segment = static_cast<uint16_t>(result >> 16);
  block.ProtectedPointer = Platform::Join16(selector, 0);
  block.Selector = selector;
  block.ZeroWord1 = 0;
  block.RealModePointer = Platform::Join16(segment, 0);
  block.Segment = segment;
  block.ZeroWord2 = 0;
  block.Size = result == 0 ? uint16_t{0} : bytes;
}

void FreeDosMemory(DosMemoryBlock& block) {
  // The selector is the high word of the selector:0000 pointer; the block is then zeroed, so its
  // Size reads 0.
  Platform::GlobalDosFree(static_cast<uint16_t>(block.ProtectedPointer >> 16));
  std::memset(&block, 0, sizeof block);
}

std::string DpmiErrorText() {
  // Codes up to 7FFFh are DOS errors; higher ones are looked up in the table, and an unlisted code
  // such as 8020h gives an empty string.
  if (LastDpmiError <= 0x7FFF) return "DOS error passed through by DPMI";
  for (const auto& [code, text] : ErrorTexts) {
    if (code == LastDpmiError) return text;
  }
  return {};
}

std::string IntToStr(int32_t value) { return std::to_string(value); }

uint8_t* FarPointerTo(uint32_t protectedPointer) {
  uint8_t* base = Platform::SelectorBase(static_cast<uint16_t>(protectedPointer >> 16));
  // The selector is the high word and the offset the low word: a pointer with offset 0010h points
  // 16 bytes into the selector's block.
  return base == nullptr ? nullptr : base + (protectedPointer & 0xFFFF);
}

}  // namespace DpmiServices
