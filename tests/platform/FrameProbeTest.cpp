// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/host/Posix.h"
#include "platform/host/StatusLine.h"
#include "platform/probe/FrameProbe.h"

namespace {

using Platform::FrameTick;
using Platform::Second;

// Ticks from a scripted clock give the rates exactly, and the texts that
// show them.
TEST(FrameProbe, RatesFromTicks) {
  // 100 frames (10 to 110) over half a second (1000 to 1000 + Second / 2) gives 200 per second.
  EXPECT_DOUBLE_EQ(Platform::FramesPerSecond({1000, 10}, {1000 + Second / 2, 110}), 200.0);
  // 1000 frames (1 to 1001) over three seconds is 333.33..., which the status text shows to one
  // decimal as 333.3.
  EXPECT_EQ(Platform::StatusText(Platform::FramesPerSecond({0, 1}, {3 * Second, 1001}), {}),
            "vbebench: 333.3 frames per second; press any key to stop");

  // A window tells its rate once it is a second long, then begins again.
  Platform::FrameRateWindow window{.Length = Second, .Start = {}};
  // The window's start becomes frame 40 at five seconds, and rates are measured from there.
  Platform::FrameRateRestart(window, {5 * Second, 40});
  double perSecond = 0;
  // Only half a second has passed since the start, so no rate is given and perSecond is not
  // checked.
  EXPECT_FALSE(Platform::FrameRateTake(window, {5 * Second + Second / 2, 70}, perSecond));
  // 75 frames over 1.25 seconds gives 60, and this tick (frame 115 at 6.25 s) becomes the window's
  // new start.
  EXPECT_TRUE(Platform::FrameRateTake(window, {6 * Second + Second / 4, 115}, perSecond));
  EXPECT_DOUBLE_EQ(perSecond, 60.0);
  // 0.75 seconds since the new start is short of the window's length.
  EXPECT_FALSE(Platform::FrameRateTake(window, {7 * Second, 150}, perSecond));
  // 60 frames (115 to 175) over exactly one second (6.25 s to 7.25 s) gives 60 again.
  EXPECT_TRUE(Platform::FrameRateTake(window, {7 * Second + Second / 4, 175}, perSecond));
  EXPECT_DOUBLE_EQ(perSecond, 60.0);
}

TEST(FrameProbe, KeepsTheRunsFirstAndLatestTick) {
  // After a power-on, and before any tick, the latest tick reads as frame 0.
  Platform::FrameProbePowerOn({});
  EXPECT_EQ(Platform::FrameProbeLast().Frame, 0u);
  for (uint64_t frame = 1; frame <= 3; ++frame) {
    Platform::FrameProbeTick({static_cast<int64_t>(frame) * 1000, frame});
  }
  EXPECT_EQ(Platform::FrameProbeFirst().Frame, 1u);
  EXPECT_EQ(Platform::FrameProbeFirst().Time, 1000);
  EXPECT_EQ(Platform::FrameProbeLast().Frame, 3u);
  EXPECT_EQ(Platform::FrameProbeLast().Time, 3000);
  // After three ticks the frame times report a total of 3.
  EXPECT_EQ(Platform::FrameProbeTimes().Total, 3u);
  // A second power-on leaves the probe empty again once this test ends.
  Platform::FrameProbePowerOn({});
}

}  // namespace
