// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "benchmark/Benchmark.h"
#include "common/TestMachine.h"

namespace {

// Two clock readings in hundredths of a second since midnight, a frame count, and the expected
// texts of the first two report lines.
struct ReportCase {
  int32_t start, end, frames;
  const char* fps;
  const char* kbytes;
};

class Report : public ::testing::TestWithParam<ReportCase> {
 protected:
  // A fresh machine for each case, so the captured console holds only this report.
  void SetUp() override { TestMachine::Fresh(); }
};

TEST_P(Report, WritesTheThreeLines) {
  const ReportCase& c = GetParam();
  Benchmark::PrintReport(c.start, c.end, c.frames);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), std::string(c.fps) + " Frames per second\n" + c.kbytes +
                                                 " KBytes per second\n"
                                                 "plus 250 KByte/Frame for copying virtual page to VideoMemory\n");
}

// In each case the KBytes figure is the frames-per-second figure times about 313.09. For example,
// 1000 frames over 2500 hundredths (25 s) give 40.00, and 40 × 313.09 gives 12523.44. Figures
// below ten are padded to five characters, as in " 7.00". In the midnight case the elapsed time is
// 10 - 8639990 = -8639980 hundredths, so two frames give a tiny negative rate, printed "-0.00".
INSTANTIATE_TEST_SUITE_P(
    Examples, Report,
    ::testing::Values(ReportCase{0, 2500, 1000, "40.00", "12523.44"}, ReportCase{100, 101, 1, "100.00", "31308.59"},
                      ReportCase{0, 8, 1, "12.50", "3913.57"}, ReportCase{500, 600, 7, " 7.00", "2191.60"},
                      // Midnight passed: the elapsed time is negative.
                      ReportCase{8639990, 10, 2, "-0.00", "-0.01"}, ReportCase{10, 8639990, 2, " 0.00", " 0.01"}));

// 0.125 is exact in binary, so it is a true half, and rounding away from zero gives 0.13 rather
// than 0.12.
TEST(FormatFigure, RoundsHalvesAwayFromZeroAndPads) {
  const std::pair<double, const char*> cases[] = {{0.0, " 0.00"},
                                                  {0.004, " 0.00"},
                                                  {0.005, " 0.01"},
                                                  {9.996, "10.00"},
                                                  {99.995, "100.00"},
                                                  {-1.5, "-1.50"},
                                                  {-0.001, "-0.00"},
                                                  {0.125, " 0.13"},
                                                  {12345.678, "12345.68"},
                                                  {999999999.994, "999999999.99"},
                                                  // From 10^9 on, eleven significant digits and zeros after them.
                                                  {1234567890.126, "1234567890.10"},
                                                  {1234567890.156, "1234567890.20"},
                                                  {99999999999.7, "100000000000.00"},
                                                  {1e15, "1000000000000000.00"},
                                                  {-2e12 - 1.0, "-2000000000000.00"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Benchmark::FormatFigure(value), text) << value;
}

TEST(ReportFailure, ZeroElapsedTimeIsRunError200) {
  TestMachine::Fresh();
  // Equal start and end mean zero elapsed time: PrintReport exits with code 200 instead of
  // dividing.
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Benchmark::PrintReport(1234, 1234, 1); }), 200);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Runtime error 200 at 0000:0000.\n");
}

TEST(ReadClock, CountsHundredthsSinceMidnight) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  // ReadClock returns these readings in turn, each as h × 360000 + m × 6000 + s × 100 +
  // hundredths. 23:59:59.99 gives 8639999, the largest value, and the next reading, midnight,
  // gives 0.
  settings.Clock = {{23, 59, 59, 99}, {0, 0, 0, 0}, {12, 34, 56, 78}};
  TestMachine::Fresh(settings);
  EXPECT_EQ(Benchmark::ReadClock(), 8639999);
  EXPECT_EQ(Benchmark::ReadClock(), 0);
  EXPECT_EQ(Benchmark::ReadClock(), 12 * 360000 + 34 * 6000 + 56 * 100 + 78);
}

}  // namespace
