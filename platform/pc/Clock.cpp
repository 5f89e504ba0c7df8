// SPDX-License-Identifier: MIT
// The real-time clock: each reading takes the next value of the scripted list
// while any is left, then the host's local time of day.
#include "platform/pc/Clock.h"

#include <time.h>

#include <cstddef>
#include <utility>

#include "platform/host/Posix.h"
#include "platform/pc/ClockWiring.h"

namespace Platform {

namespace {

struct ClockState {
  std::vector<ClockReading> Scripted;
  std::size_t NextScripted = 0;
  bool Marked = false;
  RunSpan Marks;
};

ClockState clock;

// Notes when the program reads the clock, for the result file.
void Mark() {
  clock.Marks.LastMonotonicNs = MonotonicNs();
  if (clock.Marked) return;
  clock.Marked = true;
  clock.Marks.FirstMonotonicNs = clock.Marks.LastMonotonicNs;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  clock.Marks.FirstRealtimeSeconds = now.tv_sec;
}

ClockReading HostTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) return ClockReading{};
  ClockReading reading;
  reading.Hour = static_cast<uint8_t>(local.tm_hour);
  reading.Minute = static_cast<uint8_t>(local.tm_min);
  // A leap second reads as the last second of its minute.
  reading.Second = static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  reading.Hundredths = static_cast<uint8_t>(now.tv_nsec / 10000000);
  return reading;
}

}  // namespace

void ClockPowerOn(const ClockConfig& config) {
  clock = ClockState{};
  clock.Scripted = config.Scripted;
}

RunSpan ClockReadingMarks() { return clock.Marks; }

ClockReading GetTime() {
  Mark();
  if (clock.NextScripted < clock.Scripted.size()) return clock.Scripted[clock.NextScripted++];
  return HostTime();
}

}  // namespace Platform
