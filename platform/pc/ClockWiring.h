// SPDX-License-Identifier: MIT
// The board's side of Clock.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pc/Clock.h"

namespace Platform {

struct ClockConfig {
  std::vector<ClockReading> Scripted;  // empty: the host's clock from the start
};

void ClockPowerOn(const ClockConfig& config);

// When the program read the clock: the monotonic time of its first and last
// readings, and the first one's time as seconds since 1970 (UTC). All zero
// before the first reading.
struct ClockMarks {
  int64_t FirstMonotonicNs = 0;
  int64_t LastMonotonicNs = 0;
  int64_t FirstRealtimeSeconds = 0;
};
ClockMarks ClockReadingMarks();

}  // namespace Platform
