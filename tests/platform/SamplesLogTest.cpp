// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/probe/SamplesLogWiring.h"

namespace {

// An interval's line: its end, frames and rate, then its own median, p99 and
// longest frame; empty frame times for an interval without a frame (a stall).
TEST(SamplesLog, LineOfAnInterval) {
  Platform::FrameHistogram times;
  for (int i = 0; i < 99; ++i) Platform::HistogramRecord(times, 100);
  Platform::HistogramRecord(times, 50'000'000);
  Platform::FrameInterval interval{0.3, 0.1, &times};
  EXPECT_EQ(Platform::SamplesLine(interval), "0.300000,100,1000.00,0.100,0.100,50000.000");

  Platform::FrameHistogram none;
  EXPECT_EQ(Platform::SamplesLine({0.4, 0.1, &none}), "0.400000,0,0.00,,,");
  // The last interval ends at the last poll, and its rate is over its own length.
  Platform::FrameHistogram last;
  Platform::HistogramRecord(last, 12345);
  EXPECT_EQ(Platform::SamplesLine({10.000068, 0.000068, &last}), "10.000068,1,14705.88,12.345,12.345,12.345");
}

}  // namespace
