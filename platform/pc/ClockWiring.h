// SPDX-License-Identifier: MIT
// The wiring's side of Clock.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pc/Clock.h"
#include "platform/probe/FrameProbe.h"

namespace Platform {

struct ClockConfig {
  std::vector<ClockReading> Scripted;  // empty: the host's clock from the start
};

void ClockPowerOn(const ClockConfig& config);

// When the program read the clock: the run's span (see FrameProbe.h).
RunSpan ClockReadingMarks();

}  // namespace Platform
