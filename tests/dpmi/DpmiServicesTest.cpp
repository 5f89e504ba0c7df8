// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>

#include "common/TestMachine.h"
#include "dpmi/DpmiServices.h"

namespace {

using DpmiServices::DosMemoryBlock;
using DpmiServices::RealModeRegisters;

// Sets the code by hand, so its text can be checked without a refused call.
std::string TextFor(uint16_t code) {
  DpmiServices::LastDpmiError = code;
  return DpmiServices::DpmiErrorText();
}

// The host's codes come in runs (8001h..8005h, 8010h..8019h, 8021h..8026h):
// the ends of each run and one inside it.
TEST(DpmiErrorText, NamesTheHostCodes) {
  TestMachine::Fresh();
  const std::vector<std::pair<uint16_t, std::string>> cases{
      {0x8001, "unsupported function"},
      {0x8003, "system integrity would be endangered"},
      {0x8005, "pending serialization request cancelled"},
      {0x8010, "out of DPMI internal resources"},
      {0x8016, "handle unavailable"},
      {0x8019, "shared memory already serialized shared by another client"},
      {0x8021, "invalid value for numeric or flag parameter"},
      {0x8024, "invalid callback"},
      {0x8026, "request not supported by hardware"},
  };
  // The code is streamed in hex so that a failure names it as the host does, such as 8019.
  for (const auto& [code, text] : cases) EXPECT_EQ(TextFor(code), text) << std::hex << code;
}

TEST(DpmiErrorText, DosCodesPassThroughAndOtherCodesHaveNoText) {
  TestMachine::Fresh();
  // After Fresh, LastDpmiError is back at its start value, which reads as a passed-through DOS
  // error.
  EXPECT_EQ(DpmiServices::DpmiErrorText(), "DOS error passed through by DPMI");  // nothing refused yet
  for (uint16_t code : {0x0000, 0x0002, 0x7FFF}) EXPECT_EQ(TextFor(code), "DOS error passed through by DPMI");
  // These are the codes just outside each run, and FFFFh; each gets empty text.
  for (uint16_t code : {0x8000, 0x8006, 0x800F, 0x801A, 0x8020, 0x8027, 0xFFFF}) {
    EXPECT_EQ(TextFor(code), "") << std::hex << code;
  }
}

TEST(RealModeInterrupt, RefusalKeepsItsCodeAcrossLaterSuccess) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  // Only function 4F02h is refused, with 8021h; other calls go through.
  settings.DpmiRefuse = {{0x4F02, 0x8021}};
  TestMachine::Fresh(settings);

  RealModeRegisters regs{};
  DpmiServices::SetLow16(regs.EAX, 0x4F02);
  DpmiServices::SetLow16(regs.EBX, 0x0100);
  // AX=4F02h BX=0100h asks VBE to set mode 100h; the refusal leaves the adapter in text mode 3.
  EXPECT_FALSE(DpmiServices::RealModeInterrupt(0x10, regs));
  EXPECT_EQ(DpmiServices::LastDpmiError, 0x8021);
  EXPECT_EQ(DpmiServices::Low16(regs.EAX), 0x4F02);  // a refused call changes no register
  EXPECT_EQ(Platform::AdapterMode(), 3);

  // 4F03h asks for the current mode: AX=004Fh is VBE success and BX=3 is the mode still set.
  DpmiServices::SetLow16(regs.EAX, 0x4F03);
  EXPECT_TRUE(DpmiServices::RealModeInterrupt(0x10, regs));
  EXPECT_EQ(DpmiServices::Low16(regs.EAX), 0x004F);  // the registers come back
  EXPECT_EQ(DpmiServices::Low16(regs.EBX), 3);
  // Success does not clear the code, so 8021h from the refusal is still kept.
  EXPECT_EQ(DpmiServices::LastDpmiError, 0x8021);
  EXPECT_EQ(DpmiServices::DpmiErrorText(), "invalid value for numeric or flag parameter");
  // Each line shows a call's input registers; BX is still 0100 on the second line because it was
  // set before the first call.
  EXPECT_EQ(Platform::TraceTakeKept(),
            "int 10 ax=4F02 bx=0100 cx=0000 dx=0000 es=0000 di=0000 refused=8021\n"
            "int 10 ax=4F03 bx=0100 cx=0000 dx=0000 es=0000 di=0000\n");
}

TEST(AllocDosMemory, FillsTheRecordAndFreeGivesItBack) {
  TestMachine::Fresh();
  DosMemoryBlock block{};
  DpmiServices::AllocDosMemory(block, 300);
  ASSERT_NE(block.Selector, 0);
  ASSERT_NE(block.Segment, 0);
  // Both pointers have offset 0 in the low half, so segment 1234h gives 12340000h.
  EXPECT_EQ(block.ProtectedPointer, static_cast<uint32_t>(block.Selector) << 16);
  EXPECT_EQ(block.RealModePointer, static_cast<uint32_t>(block.Segment) << 16);
  EXPECT_EQ(block.ZeroWord1, 0);
  EXPECT_EQ(block.ZeroWord2, 0);
  EXPECT_EQ(block.Size, 300);
  // Protected and real mode see the same bytes.
  EXPECT_EQ(DpmiServices::FarPointerTo(block.ProtectedPointer),
            Platform::RealModeMemory() + static_cast<uint32_t>(block.Segment) * 16);

  DpmiServices::FreeDosMemory(block);
  const DosMemoryBlock zero{};
  EXPECT_EQ(std::memcmp(&block, &zero, sizeof block), 0);
  DpmiServices::FreeDosMemory(block);  // a zero record stays zero
  EXPECT_EQ(std::memcmp(&block, &zero, sizeof block), 0);
}

TEST(AllocDosMemory, FailureLeavesTheWholeRecordZero) {
  // Room 0 leaves no DOS memory, and 256 is less than the 300 bytes asked, so both calls fail.
  for (uint32_t room : {0u, 256u}) {
    Platform::Settings settings = TestMachine::DefaultSettings();
    settings.DosMemory = room;
    TestMachine::Fresh(settings);
    DosMemoryBlock block;
    // The 0xA5 fill shows that every field is cleared on failure, not merely left untouched.
    std::memset(&block, 0xA5, sizeof block);
    DpmiServices::AllocDosMemory(block, 300);
    const DosMemoryBlock zero{};
    EXPECT_EQ(std::memcmp(&block, &zero, sizeof block), 0) << room;
    // A lack of memory is no DPMI refusal, so LastDpmiError stays 0.
    EXPECT_EQ(DpmiServices::LastDpmiError, 0);
  }
}

TEST(AllocDosMemory, NewBlockHoldsWhatItsAreaHeld) {
  TestMachine::Fresh();
  DosMemoryBlock block{};
  DpmiServices::AllocDosMemory(block, 300);
  uint8_t* bytes = DpmiServices::FarPointerTo(block.ProtectedPointer);
  EXPECT_TRUE(std::all_of(bytes, bytes + 300, [](uint8_t b) { return b == 0; }));  // starts zeroed
  std::memcpy(bytes, "left over", 9);
  DpmiServices::FreeDosMemory(block);
  // The block taken again lands on the freed area, and that area is not zeroed a second time.
  DpmiServices::AllocDosMemory(block, 300);
  EXPECT_EQ(std::memcmp(DpmiServices::FarPointerTo(block.ProtectedPointer), "left over", 9), 0);
}

TEST(IntToStr, ShortestDecimalText) {
  EXPECT_EQ(DpmiServices::IntToStr(0), "0");
  EXPECT_EQ(DpmiServices::IntToStr(-5), "-5");
  EXPECT_EQ(DpmiServices::IntToStr(2147483647), "2147483647");
  // INT32_MIN is the one value whose magnitude does not fit in int32_t.
  EXPECT_EQ(DpmiServices::IntToStr(INT32_MIN), "-2147483648");
}

}  // namespace
