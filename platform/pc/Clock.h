// SPDX-License-Identifier: MIT
// The real-time clock: the host's local time of day, or a scripted list of
// readings taken first.
#pragma once
#include <cstdint>

namespace Platform {

struct ClockReading {
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Second = 0;
  uint8_t Hundredths = 0;
  bool operator==(const ClockReading&) const = default;
};

// The time of day: the next scripted reading while any is left, else the host's.
ClockReading GetTime();

}  // namespace Platform
