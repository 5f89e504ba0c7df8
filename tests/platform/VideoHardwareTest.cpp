// SPDX-License-Identifier: MIT
// The DOS memory blocks, the DPMI host, the video BIOS and the adapter,
// driven through their own verbs.
#include <gtest/gtest.h>

#include <cstring>

#include "common/TestMachine.h"
#include "dpmi/DpmiServices.h"

namespace {

using DpmiServices::Low16;
using DpmiServices::RealModeRegisters;
using DpmiServices::SetLow16;

// Little-endian: the low byte comes first.
uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

// The real-mode bytes at a far pointer segment:offset.
const uint8_t* Real(uint32_t farPointer) {
  // The segment in the high 16 bits times 16, plus the offset in the low 16 bits; for example
  // 2000:0010 is 20010h.
  return Platform::RealModeMemory() + (farPointer >> 16) * 16 + (farPointer & 0xFFFF);
}

// One int 10h through the DPMI host; the registers come back in regs.
bool Int10(RealModeRegisters& regs, uint16_t* code = nullptr) {
  // On a refused call the host's code lands in refused and done is false (see
  // RefusesTheListedFunctionsWithTheirCodes).
  uint16_t refused = 0;
  const bool done = Platform::SimulateRealModeInterrupt(0x10, reinterpret_cast<uint8_t*>(&regs), refused);
  if (code != nullptr) *code = refused;
  return done;
}

// Only the low 16 bits of each register are set; everything else stays zero from regs{}.
RealModeRegisters Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0) {
  RealModeRegisters regs{};
  SetLow16(regs.EAX, ax);
  SetLow16(regs.EBX, bx);
  SetLow16(regs.ECX, cx);
  SetLow16(regs.EDX, dx);
  regs.ES = es;
  Int10(regs);
  return regs;
}

// Segment 2000h starts at linear 20000h in real-mode memory; the tests point ES there for the
// BIOS's info blocks.
constexpr uint16_t BufferSegment = 0x2000;
const uint8_t* Buffer() { return Platform::RealModeMemory() + BufferSegment * 16; }

TEST(DosMemory, BlocksAreDisjointInConventionalMemoryAndReusable) {
  TestMachine::Fresh();
  std::vector<uint32_t> blocks;
  for (uint32_t bytes : {300u, 1u, 16u, 17u, 65535u}) {
    // The result holds the block's segment in the high 16 bits and its selector in the low 16
    // bits.
    const uint32_t r = Platform::GlobalDosAlloc(bytes);
    ASSERT_NE(r, 0u);
    const uint32_t start = (r >> 16) * 16;
    EXPECT_GE(start, 0x500u);
    EXPECT_LE(start + bytes, 0xA0000u);
    EXPECT_EQ(Platform::SelectorBase(static_cast<uint16_t>(r)), Platform::RealModeMemory() + start);
    for (uint32_t other : blocks) EXPECT_NE(other & 0xFFFF, r & 0xFFFF);
    blocks.push_back(r);
  }
  // Each block ends before the next one starts.
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_LT(blocks[i] >> 16, blocks[i + 1] >> 16);
  // The second block therefore starts right after the first, with no gap.
  EXPECT_EQ((blocks[0] >> 16) + 19, blocks[1] >> 16);  // 300 bytes take 19 paragraphs

  const uint16_t second = static_cast<uint16_t>(blocks[1]);
  // GlobalDosFree returns 0 on success; a selector no longer held is returned unchanged.
  EXPECT_EQ(Platform::GlobalDosFree(second), 0);
  EXPECT_EQ(Platform::SelectorBase(second), nullptr);
  EXPECT_EQ(Platform::GlobalDosFree(second), second);              // not held any more
  // The freed 1-byte block took one paragraph, and 16 bytes need exactly one, so the new block
  // lands in that gap.
  EXPECT_EQ(Platform::GlobalDosAlloc(16) >> 16, blocks[1] >> 16);  // the gap is used again
  EXPECT_EQ(Platform::GlobalDosAlloc(0), 0u);
}

// 1000 bytes take 63 paragraphs (1008 bytes). 100 more would need 112 and go past 1024, but 16
// bytes bring the total to exactly 1024.
TEST(DosMemory, RoomIsWhatTheMachineWasGiven) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.DosMemory = 1024;
  TestMachine::Fresh(settings);
  EXPECT_NE(Platform::GlobalDosAlloc(1000), 0u);
  EXPECT_EQ(Platform::GlobalDosAlloc(100), 0u);
  EXPECT_NE(Platform::GlobalDosAlloc(16), 0u);

  settings.DosMemory = 0xFFFFFFFF;  // never more than the conventional memory below A000h
  TestMachine::Fresh(settings);
  const uint32_t all = Platform::GlobalDosAlloc(0x90000);
  ASSERT_NE(all, 0u);
  EXPECT_LE((all >> 16) * 16 + 0x90000, 0xA0000u);
  // No 16-byte block fits after 90000h bytes, so the oversized setting gives less than 90000h + 16
  // bytes of room.
  EXPECT_EQ(Platform::GlobalDosAlloc(16), 0u);
}

// A refused call returns false, reports the listed code and leaves AX as it was. The trace line
// gets a refused= field.
TEST(DpmiHost, RefusesTheListedFunctionsWithTheirCodes) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.DpmiRefuse = {{0x4F05, 0x8001}, {0x4F00, 0x0005}};
  TestMachine::Fresh(settings);
  for (const auto& [ax, expected] : std::vector<std::pair<uint16_t, uint16_t>>{{0x4F05, 0x8001}, {0x4F00, 0x0005}}) {
    RealModeRegisters regs{};
    SetLow16(regs.EAX, ax);
    regs.ES = BufferSegment;
    uint16_t code = 0;
    EXPECT_FALSE(Int10(regs, &code));
    EXPECT_EQ(code, expected);
    EXPECT_EQ(Low16(regs.EAX), ax);
  }
  EXPECT_EQ(Word(Buffer()), 0);  // the refused 4F00h wrote nothing
  EXPECT_EQ(Platform::TraceTakeKept(),
            "int 10 ax=4F05 bx=0000 cx=0000 dx=0000 es=2000 di=0000 refused=8001\n"
            "int 10 ax=4F00 bx=0000 cx=0000 dx=0000 es=2000 di=0000 refused=0005\n");
}

// 4F00h fills the buffer with "VESA", version 0102h at offset 4, a far pointer to the OEM string
// at 6, a far pointer to the mode list at 14 and memory in 64 KB units at 18. The mode list holds
// only 100h and ends with FFFFh.
TEST(VideoBios, ControllerInfoIsVbe12WithModeListAndMemory) {
  TestMachine::Fresh();
  const RealModeRegisters regs = Call(0x4F00, 0, 0, 0, BufferSegment);
  EXPECT_EQ(Low16(regs.EAX), 0x004F);
  const uint8_t* info = Buffer();
  EXPECT_EQ(std::memcmp(info, "VESA", 4), 0);
  EXPECT_EQ(Word(info + 4), 0x0102);
  // A far pointer is stored with its offset first and its segment 2 bytes later.
  const auto farAt = [&](int offset) {
    return static_cast<uint32_t>(Word(info + offset + 2)) << 16 | Word(info + offset);
  };
  EXPECT_GT(std::strlen(reinterpret_cast<const char*>(Real(farAt(6)))), 0u);  // the OEM string
  const uint8_t* modes = Real(farAt(14));
  EXPECT_EQ(Word(modes), 0x0100);
  EXPECT_EQ(Word(modes + 2), 0xFFFF);
  EXPECT_EQ(Word(info + 18), 16);  // 16 x 64 KB
}

TEST(VideoBios, WithoutVbeFunction4F00LeavesRegistersAndBuffer) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.VbePresent = false;
  TestMachine::Fresh(settings);
  std::memcpy(Platform::RealModeMemory() + BufferSegment * 16, "old!", 4);
  const RealModeRegisters regs = Call(0x4F00, 0x1234, 0, 0, BufferSegment);
  // AX stays 4F00h instead of becoming 004Fh, the success value seen above.
  EXPECT_EQ(Low16(regs.EAX), 0x4F00);
  EXPECT_EQ(Low16(regs.EBX), 0x1234);
  EXPECT_EQ(std::memcmp(Buffer(), "old!", 4), 0);
}

TEST(VideoBios, ModeInfoDescribesMode100hOnly) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.VbeGranularity = 4;
  TestMachine::Fresh(settings);
  // AL 4Fh with AH 01h means the function is known but failed, here for mode 101h.
  EXPECT_EQ(Low16(Call(0x4F01, 0, 0x0101, 0, BufferSegment).EAX), 0x014F);
  EXPECT_EQ(Word(Buffer()), 0);  // nothing written for another mode
  EXPECT_EQ(Low16(Call(0x4F01, 0, 0x0100, 0, BufferSegment).EAX), 0x004F);
  const uint8_t* mode = Buffer();
  EXPECT_EQ(mode[2] & 0x07, 0x07);  // window A present, readable, writable
  EXPECT_EQ(mode[3], 0);            // no window B
  EXPECT_EQ(Word(mode + 4), 4);     // WinGranularity
  EXPECT_EQ(Word(mode + 6), 64);    // WinSize
  EXPECT_EQ(Word(mode + 8), 0xA000);
  EXPECT_EQ(Word(mode + 16), 640);
  EXPECT_EQ(Word(mode + 18), 640);
  EXPECT_EQ(Word(mode + 20), 400);
  EXPECT_EQ(mode[25], 8);  // bits per pixel
  EXPECT_EQ(mode[27], 4);  // packed pixel
}

TEST(VideoBios, ModeSetsTakeEffectAndAreTraced) {
  TestMachine::Fresh();
  // A failed set keeps text mode 3.
  EXPECT_EQ(Low16(Call(0x4F02, 0x0101).EAX), 0x014F);
  EXPECT_EQ(Platform::AdapterMode(), 3);
  // A "mode" trace line follows only a set that took effect, and a repeated set is traced again.
  EXPECT_EQ(Low16(Call(0x4F02, 0x0100).EAX), 0x004F);
  EXPECT_EQ(Platform::AdapterMode(), 0x100);
  Call(0x4F02, 0x0100);  // the mode already set is set again
  // AX=0003 is the classic text-mode set, traced like any int 10h.
  Platform::VideoBiosInt10(0x0003);
  EXPECT_EQ(Platform::AdapterMode(), 3);
  EXPECT_EQ(Platform::TraceTakeKept(),
            "int 10 ax=4F02 bx=0101 cx=0000 dx=0000 es=0000 di=0000\n"
            "int 10 ax=4F02 bx=0100 cx=0000 dx=0000 es=0000 di=0000\n"
            "mode 0100\n"
            "int 10 ax=4F02 bx=0100 cx=0000 dx=0000 es=0000 di=0000\n"
            "mode 0100\n"
            "int 10 ax=0003 bx=0000 cx=0000 dx=0000 es=0000 di=0000\n"
            "mode 0003\n");
}

TEST(VideoBios, WindowAMovesInGranulesAndWindowBIsAbsent) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.VbeGranularity = 4;
  TestMachine::Fresh(settings);
  Call(0x4F02, 0x0100);
  const uint8_t* memory = Platform::VideoMemory();
  EXPECT_EQ(Platform::VideoWindow(), memory);
  // With 4 KB granules, DX=16 moves window A by 16 × 4 KB = 64 KB.
  EXPECT_EQ(Low16(Call(0x4F05, 0x0000, 0, 16).EAX), 0x004F);
  EXPECT_EQ(Platform::VideoWindow(), memory + 65536);
  // BX=0100h asks for window A's position instead of setting it, and DX returns it.
  EXPECT_EQ(Low16(Call(0x4F05, 0x0100).EDX), 16);  // read back
  // BL=1 selects window B, which is refused with 014Fh.
  EXPECT_EQ(Low16(Call(0x4F05, 0x0001, 0, 32).EAX), 0x014F);
  EXPECT_EQ(Low16(Call(0x4F05, 0x0000, 0, 256).EAX), 0x014F);  // 1 MB: past the end
  EXPECT_EQ(Platform::VideoWindow(), memory + 65536);
  // The last granule: a whole 64 KB window there stays inside the buffer.
  EXPECT_EQ(Low16(Call(0x4F05, 0x0000, 0, 255).EAX), 0x004F);
  std::memset(Platform::VideoWindow(), 0x5A, Platform::WindowSize);
  EXPECT_EQ(memory[Platform::VideoMemorySize - 1], 0x5A);
}

// Port 3C8h sets the DAC index. Each write to 3C9h fills red, green and blue in turn, and after
// blue the index moves to the next entry.
TEST(Adapter, DacTakesRedGreenBlueInTurnAndMovesOn) {
  TestMachine::Fresh();
  Platform::PortOut(0x3C8, 0xFF);
  for (uint8_t v : {1, 2, 3, 0x44, 0x85, 0xFF}) Platform::PortOut(0x3C9, v);
  const Platform::DacColour last = Platform::DacEntry(0xFF);
  const Platform::DacColour first = Platform::DacEntry(0);  // the index wraps after 255
  // Only the low six bits are kept: 44h becomes 04h, 85h becomes 05h and FFh becomes 3Fh.
  EXPECT_EQ((std::array<int, 6>{last.Red, last.Green, last.Blue, first.Red, first.Green, first.Blue}),
            (std::array<int, 6>{1, 2, 3, 0x04, 0x05, 0x3F}));  // six bits kept
  Platform::PortOut(0x3C8, 0x10);                              // a new index starts again at red
  Platform::PortOut(0x3C9, 7);
  EXPECT_EQ(Platform::DacEntry(0x10).Red, 7);
  const std::string trace = Platform::TraceTakeKept();
  // Each trace line here is 12 characters, so 24 covers the first two.
  EXPECT_EQ(trace.substr(0, 24), "out 03C8 FF\nout 03C9 01\n");
  EXPECT_NE(trace.find("out 03C9 FF\nout 03C8 10\nout 03C9 07\n"), std::string::npos);
}

}  // namespace
