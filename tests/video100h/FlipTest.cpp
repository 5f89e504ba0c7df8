// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/TestMachine.h"
#include "video100h/Video100h.h"

namespace {

// One byte per pixel gives 256000 bytes, which spans banks 0 to 3 of 64 KB and uses 59392 bytes of
// bank 3.
constexpr uint32_t PictureBytes = 640 * 400;

// Mode 100h set, and an open virtual page whose every pixel differs from its
// neighbours and from the pixels one row or one quadrant away.
class Flip : public ::testing::TestWithParam<uint16_t> {
 protected:
  // The test parameter is the window granularity in KB. The page is filled from a linear
  // congruential generator seeded with 12345, taking the top byte of each state.
  void SetUp() override {
    Platform::Settings settings = TestMachine::DefaultSettings();
    settings.VbeGranularity = GetParam();
    TestMachine::Fresh(settings);
    Video100h::InitVesa();
    Video100h::SetVesaMode(0x100);
    Video100h::OpenVirtualPage(page);
    uint32_t state = 12345;
    for (auto* quadrant : page.Quadrants) {
      for (uint8_t& pixel : *quadrant) {
        state = state * 1103515245u + 12345u;
        pixel = static_cast<uint8_t>(state >> 24);
      }
    }
    // Drains the console and trace so each test sees only what it causes itself.
    Platform::ConsoleTakeCaptured();
    Platform::TraceTakeKept();
  }
  void TearDown() override { Video100h::CloseVirtualPage(page); }

  // Quadrants are 320 × 200, numbered 0 top left, 1 top right, 2 bottom left and 3 bottom right.
  // For example, (330, 210) is quadrant 3 at 10 × 320 + 10 = 3210.
  uint8_t Pixel(int x, int y) const { return (*page.Quadrants[2 * (y / 200) + x / 320])[(y % 200) * 320 + x % 320]; }

  Video100h::VirtualPage page{};
};

TEST_P(Flip, EveryPixelLandsAtItsLinearAddressAndNothingElseIsWritten) {
  // Behind the picture: the rest of bank 3 marked, the rest of video memory as the mode set left it.
  Video100h::SetBank(3);
  // 59392 = 256000 − 3 × 65536, the part of bank 3 the picture fills; everything after it is
  // marked 0xEE.
  std::memset(Platform::VideoWindow() + 59392, 0xEE, 65536 - 59392);
  Platform::TraceTakeKept();
  std::vector<std::array<uint8_t, 64000>> before;
  for (auto* quadrant : page.Quadrants) before.push_back(*quadrant);

  Video100h::ShowVirtualPage(page);

  const uint8_t* memory = Platform::VideoMemory();
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Only the first five wrong pixels are reported, so one fault does not flood the output.
      if (memory[640 * y + x] != Pixel(x, y) && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The marks after the picture must survive, and memory beyond bank 3 must stay zero.
  EXPECT_TRUE(std::all_of(memory + PictureBytes, memory + 4 * 65536, [](uint8_t b) { return b == 0xEE; }));
  EXPECT_TRUE(std::all_of(memory + 4 * 65536, memory + Platform::VideoMemorySize, [](uint8_t b) { return b == 0; }));
  // Showing the page must leave its quadrants unchanged.
  for (int q = 0; q < 4; ++q) EXPECT_EQ(*page.Quadrants[q], before[q]) << "quadrant " << q;
}

TEST_P(Flip, SelectsBanksZeroToThreeThroughWindowAThenB) {
  Video100h::ShowVirtualPage(page);
  std::string expected;
  for (int bank = 0; bank < 4; ++bank) {
    for (int window = 0; window < 2; ++window) {
      char line[80];
      // For each bank, window A (BX=0) is set and then window B (BX=1). DX is the bank times 64 /
      // granularity granules, so with 4 KB granules bank 2 is DX=0020h.
      std::snprintf(line, sizeof line, "int 10 ax=4F05 bx=%04X cx=0100 dx=%04X es=1000 di=0000\n", window,
                    bank * (64 / GetParam()));
      expected += line;
    }
  }
  EXPECT_EQ(Platform::TraceTakeKept(), expected);
  // After the show, window A is still on bank 3.
  EXPECT_EQ(Platform::VideoWindow(), Platform::VideoMemory() + 3 * 65536);  // left on bank 3
}

INSTANTIATE_TEST_SUITE_P(Granularity, Flip, ::testing::Values(64, 4));

// CopySpan copies count / 4 whole units of four bytes: 6 bytes copy 4 and 3 bytes copy none.
TEST(CopySpan, CopiesWholeUnitsOfFourBytes) {
  TestMachine::Fresh();
  const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Video100h::CopySpan(100, source, 6);
  Video100h::CopySpan(200, source, 3);
  const uint8_t* window = Platform::VideoWindow();
  EXPECT_EQ((std::vector<uint8_t>(window + 100, window + 106)), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
  EXPECT_EQ((std::vector<uint8_t>(window + 200, window + 204)), (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
