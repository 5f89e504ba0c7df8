// The real-time clock: the host's local time of day, or a scripted list of
// readings taken first.
#pragma once
#include <cstdint>
#include <vector>

namespace Platform {

struct ClockReading {
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Second = 0;
  uint8_t Hundredths = 0;
};

// The time of day: the next scripted reading while any is left, else the host's.
ClockReading GetTime();

// --- the machine's side ---

// Power-on with the scripted readings (empty: the host's clock from the start).
void ClockPowerOn(std::vector<ClockReading> scripted);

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
