// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>

#include "common/TestMachine.h"
#include "video100h/Video100h.h"

namespace {

Platform::Settings WithGranularity(uint16_t granularity) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.VbeGranularity = granularity;
  return settings;
}

// The expected console report from InitVesa; SegA is A000h written in decimal.
std::string Report(const std::string& granularity) {
  return "VESA VBE      : found!\n"
         "Granularity   : " +
         granularity +
         " KBytes\n"
         "Bytes per Scan: 640\n"
         "Width         : 640\n"
         "Height        : 400\n"
         "SegA          : 40960\n";
}

// GranulesPerBank is 64 / granularity in whole numbers: 64 gives 1, 16 gives 4, 4 gives 16, and
// 128 gives 0. The clip window set beforehand is replaced by a full 0..319 × 0..199 window for
// each quadrant.
TEST(InitVesa, ReportsModeAndWorksOutTheBankStep) {
  struct Case {
    uint16_t Granularity;
    std::string Printed;
    int Granules;
  };
  for (const Case& c : std::vector<Case>{{64, "64", 1}, {16, "16", 4}, {4, "4", 16}, {128, "128", 0}}) {
    const uint16_t granularity = c.Granularity;
    const int granules = c.Granules;
    TestMachine::Fresh(WithGranularity(granularity));
    Video100h::SetClipWindow(10, 10, 20, 20);
    Video100h::InitVesa();
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), Report(c.Printed));
    EXPECT_EQ(Video100h::GranulesPerBank, granules) << granularity;
    EXPECT_EQ(Video100h::FreeHeapAtStart, Platform::MemAvail());
    for (const Video13h::ClipRect& share : Video100h::QuadrantClip) {
      EXPECT_EQ((std::array<int, 4>{share.X1, share.X2, share.Y1, share.Y2}), (std::array<int, 4>{0, 319, 0, 199}));
    }
    // The DOS block for the information is released before InitVesa returns.
    EXPECT_EQ(Video100h::VbeBuffer.Size, 0);  // no block held between calls
    EXPECT_EQ(Platform::AdapterMode(), 3);
  }
}

// A granularity of 0 is reported as 0 and leaves GranulesPerBank at 0.
TEST(InitVesa, GranularityZeroLeavesTheBankStepAtZero) {
  TestMachine::Fresh(WithGranularity(0));
  Video100h::InitVesa();
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), Report("0"));
  EXPECT_EQ(Video100h::GranulesPerBank, 0);
}

// Without a VBE, function 4F00h leaves the buffer as it was: what the block's
// area held before decides the signature.
TEST(InitVesa, OnlyTheExactSignatureCounts) {
  const std::vector<std::string> wrong{"VESa", "vESA", "VESB", "WESA", std::string("VES\0", 4), "VBE2"};
  for (const std::string& signature : wrong) {
    Platform::Settings settings = TestMachine::DefaultSettings();
    settings.VbePresent = false;
    TestMachine::Fresh(settings);
    // The wrong signature is written into a block that is then freed, so the block InitVesa
    // allocates next (segment 1000h in the trace) starts with it.
    const uint32_t block = Platform::GlobalDosAlloc(300);
    std::memcpy(Platform::SelectorBase(static_cast<uint16_t>(block)), signature.data(), 4);
    Platform::GlobalDosFree(static_cast<uint16_t>(block));

    // A mismatch ends with exit code 1 before any 4F01h call.
    EXPECT_EQ(TestMachine::ExitCodeOf([] { Video100h::InitVesa(); }), 1) << signature;
    EXPECT_EQ(Platform::ConsoleTakeCaptured(),
              "VESA VBE      : not found!\nPlease install VBE VESA-driver and run again.\n");
    EXPECT_EQ(Platform::TraceTakeKept(), "int 10 ax=4F00 bx=0000 cx=0000 dx=0000 es=1000 di=0000\n");  // no 4F01h
  }
}

TEST(InitVesa, RefusedCallEndsWithTheHostTextAndExitZero) {
  struct Case {
    uint16_t Ax;
    uint16_t Code;
    std::string Console;
  };
  // Each refused call prints the host's text for its code and exits with 0 in text mode. A refused
  // 4F01h follows "found!" with an empty line instead of the mode report, and a refused 4F02h
  // comes after the full report.
  const std::vector<Case> cases{
      {0x4F00, 0x8021, "invalid value for numeric or flag parameter\n"},
      {0x4F01, 0x8000, "VESA VBE      : found!\n\n"},
      {0x4F02, 0x0008, Report("64") + "DOS error passed through by DPMI\n"},
  };
  for (const Case& c : cases) {
    Platform::Settings settings = TestMachine::DefaultSettings();
    settings.DpmiRefuse = {{c.Ax, c.Code}};
    TestMachine::Fresh(settings);
    EXPECT_EQ(TestMachine::ExitCodeOf([] {
                Video100h::InitVesa();
                Video100h::SetVesaMode(Video100h::VesaMode);
              }),
              0)
        << std::hex << c.Ax;
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), c.Console);
    EXPECT_EQ(Platform::AdapterMode(), 3);
  }
}

// With no DOS memory the allocation fails, and InitVesa stops before any 4F00h call, leaving the
// low 1024 bytes untouched.
TEST(InitVesa, NoConventionalMemoryIsAnErrorNotAWriteToZero) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.DosMemory = 0;
  TestMachine::Fresh(settings);
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Video100h::InitVesa(); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(),
            "Video100hSystemError at: \nNo conventional memory for the VBE information block!\n");
  const uint8_t* low = Platform::RealModeMemory();
  EXPECT_TRUE(std::all_of(low, low + 1024, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(Platform::TraceTakeKept().find("ax=4F00"), std::string::npos);
}

// SetVesaMode changes only AX and BX; CX=0100h and ES=1000h are left from InitVesa's 4F01h call.
TEST(SetVesaMode, SetsTheModeThroughFunction02hOverThePreviousRegisters) {
  TestMachine::Fresh();
  Video100h::InitVesa();
  Platform::TraceTakeKept();
  Video100h::SetVesaMode(0x100);
  EXPECT_EQ(Platform::AdapterMode(), 0x100);
  Video100h::SetVesaMode(3);
  EXPECT_EQ(Platform::AdapterMode(), 3);
  EXPECT_EQ(Platform::TraceTakeKept(),
            "int 10 ax=4F02 bx=0100 cx=0100 dx=0000 es=1000 di=0000\n"
            "mode 0100\n"
            "int 10 ax=4F02 bx=0003 cx=0100 dx=0000 es=1000 di=0000\n"
            "mode 0003\n");
}

}  // namespace
