// SPDX-License-Identifier: MIT
// Very long runs. The frame count is signed 32 bits: at tens of thousands of
// frames a second it passes its maximum after some ten hours. It then wraps
// around to the most negative count (defined arithmetic, never a signed
// overflow), and the report that follows shows negative figures.
#include <gtest/gtest.h>

#include <climits>

#include "benchmark/Benchmark.h"
#include "common/SceneFiles.h"
#include "common/TestMachine.h"

namespace {

TEST(LongRun, TheFrameCountWrapsToItsMostNegativeValuePastItsMaximum) {
  TestMachine::SceneFiles scene;
  TestMachine::Fresh();
  Benchmark::InitScene();
  Benchmark::FrameCount = INT32_MAX - 1;
  Benchmark::DrawFrame();
  EXPECT_EQ(Benchmark::FrameCount, INT32_MAX);
  Benchmark::DrawFrame();
  EXPECT_EQ(Benchmark::FrameCount, INT32_MIN);
  Benchmark::DrawFrame();
  EXPECT_EQ(Benchmark::FrameCount, INT32_MIN + 1);
  Benchmark::CloseScene();
}

TEST(LongRun, AWrappedCountReportsNegativeFigures) {
  TestMachine::Fresh();
  // Ten hours, from 01:00:00.00 to 11:00:00.00.
  const int32_t start = 1 * 360000;
  const int32_t end = 11 * 360000;
  Benchmark::PrintReport(start, end, INT32_MAX);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(),
            "59652.32 Frames per second\n18676303.64 KBytes per second\n"
            "plus 250 KByte/Frame for copying virtual page to VideoMemory\n");
  Benchmark::PrintReport(start, end, INT32_MIN);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(),
            "-59652.32 Frames per second\n-18676303.64 KBytes per second\n"
            "plus 250 KByte/Frame for copying virtual page to VideoMemory\n");
}

}  // namespace
