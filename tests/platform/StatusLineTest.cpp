// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/host/StatusLine.h"

namespace {

using Platform::StatusEnd;
using Platform::StatusText;

// The rate is shown to one decimal (47142.66 becomes 47142.7). Seconds left round up (8.2 becomes
// 9), and a negative remainder shows as 0. In each StatusEnd the second value is the seconds left
// and the third the frames left.
TEST(StatusLine, SaysTheRateAndHowTheRunEnds) {
  const struct {
    StatusEnd End;
    const char* Text;
  } cases[] = {
      {{StatusEnd::AnyKey, 0, 0}, "vbebench: 47142.7 frames per second; press any key to stop"},
      {{StatusEnd::Seconds, 8.2, 0}, "vbebench: 47142.7 frames per second; 9 s left"},
      {{StatusEnd::Seconds, -0.3, 0}, "vbebench: 47142.7 frames per second; 0 s left"},
      {{StatusEnd::Frames, 0, 1200}, "vbebench: 47142.7 frames per second; 1200 frames left"},
      {{StatusEnd::Input, 0, 0}, "vbebench: 47142.7 frames per second; until the end of input"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusText(47142.66, c.End), c.Text);
  // The p99 frame time so far, beside the rate.
  EXPECT_EQ(StatusText(47142.66, {StatusEnd::Seconds, 8.2, 0}, 35.97),
            "vbebench: 47142.7 frames per second (p99 frame 36.0 us); 9 s left");
}

}  // namespace
