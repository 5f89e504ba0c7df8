// The real-time clock: each reading takes the next value of the scripted list
// while any is left, then the host's local time of day.
#include "platform/Clock.h"

#include <time.h>

#include <cstddef>

#include "platform/Devices.h"

namespace Platform {

namespace {
std::size_t nextScripted = 0;
bool marked = false;
Devices::ClockMarks marks;

int64_t Nanoseconds(clockid_t clock, int64_t* seconds = nullptr) {
  timespec t{};
  clock_gettime(clock, &t);
  if (seconds != nullptr) *seconds = t.tv_sec;
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Notes when the program reads the clock, for the result file.
void Mark() {
  marks.LastMonotonicNs = Nanoseconds(CLOCK_MONOTONIC);
  if (marked) return;
  marked = true;
  marks.FirstMonotonicNs = marks.LastMonotonicNs;
  Nanoseconds(CLOCK_REALTIME, &marks.FirstRealtimeSeconds);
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

void Devices::ClockPowerOn() {
  nextScripted = 0;
  marked = false;
  marks = {};
}

Devices::ClockMarks Devices::ClockReadingMarks() { return marks; }

ClockReading GetTime() {
  Mark();
  const std::vector<ClockReading>& scripted = CurrentSettings().Clock;
  if (nextScripted < scripted.size()) return scripted[nextScripted++];
  return HostTime();
}

}  // namespace Platform
