// SPDX-License-Identifier: MIT
// Inside the machine: the frame-time probe. The frame loop polls the keyboard
// once a frame; at each poll the machine reads the monotonic clock once and
// hands the probe the frame's tick. The probe counts the time since the
// previous tick in a histogram of fixed size, and every frame rate that is
// shown (the window's title, the status line, the page) is computed here from
// ticks. The first frame counts from the program's first clock reading. A
// scripted time of day changes nothing here: the probe always measures real
// time. Not for use above the platform.
#pragma once
#include <cstdint>

#include "platform/base/FrameHistogram.h"

namespace Platform {

constexpr int64_t SampleIntervalNs = 100'000'000;  // 100 ms

// The run's span as the clock saw it: the monotonic time of the program's
// first and last clock readings, and the first one's time as seconds since
// 1970 (UTC). All zero before the first reading.
struct RunSpan {
  int64_t FirstMonotonicNs = 0;
  int64_t LastMonotonicNs = 0;
  int64_t FirstRealtimeSeconds = 0;
};

// One frame's tick: the monotonic time (ns) of its keyboard poll, and its
// number since power-on (the first frame is 1; 0: no frame yet).
struct FrameTick {
  int64_t Time = 0;
  uint64_t Frame = 0;
};

// The frames per second from one tick to a later one: the frames that ended
// after from, up to and including to, over the time between them.
double FramesPerSecond(const FrameTick& from, const FrameTick& to);

// A rate told once per window of Length: the frames per second since the
// window's start. Any thread may keep one of its own.
struct FrameRateWindow {
  int64_t Length = 0;
  FrameTick Start;
};

// A new window begins at tick (a graphics mode set).
void FrameRateRestart(FrameRateWindow& window, const FrameTick& tick);

// True, with the rate, when tick ends the window; the next begins there.
bool FrameRateTake(FrameRateWindow& window, const FrameTick& tick, double& perSecond);

// One interval of the run, for the samples log: its end in seconds since the
// first clock reading, its length, and the frames whose polls fell in it.
struct FrameInterval {
  double EndSeconds = 0;
  double LengthSeconds = 0;
  const FrameHistogram* Times = nullptr;  // the interval's own frame times
};

struct FrameProbeConfig {
  // The monotonic time (ns) of the program's first clock reading; 0 while it
  // has not read it (the first frame then counts from the probe's power-on).
  int64_t (*Origin)() = nullptr;
  // Told of each interval of SampleIntervalNs as the run leaves it, with its
  // own histogram; none: no intervals are kept.
  void (*IntervalDone)(const FrameInterval& interval) = nullptr;
};

// Power-on: no frame counted yet.
void FrameProbePowerOn(const FrameProbeConfig& config);

// Counts the frame that this tick ends.
void FrameProbeTick(const FrameTick& tick);

// The run's first tick and its latest (Frame 0 before the first).
FrameTick FrameProbeFirst();
FrameTick FrameProbeLast();

// Tells the last interval, cut at the last poll, when intervals are kept and
// it holds a frame. Once, at a normal end.
void FrameProbeFinish();

// The frame times so far.
const FrameHistogram& FrameProbeTimes();

}  // namespace Platform
