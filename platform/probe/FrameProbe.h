// SPDX-License-Identifier: MIT
// Inside the machine: the frame-time probe. The frame loop polls the keyboard
// once a frame; at each poll the probe reads the monotonic clock (from the
// vDSO, no system call) and counts the time since the previous poll in a
// histogram of fixed size. The first frame counts from the program's first
// clock reading. A scripted time of day changes nothing here: the probe
// always measures real time. Not for use above the platform.
#pragma once
#include <cstdint>

#include "platform/base/FrameHistogram.h"

namespace Platform {

constexpr int64_t SampleIntervalNs = 100'000'000;  // 100 ms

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

// Counts the frame that this poll ends.
void FrameProbePoll();

// Tells the last interval, cut at the last poll, when intervals are kept and
// it holds a frame. Once, at a normal end.
void FrameProbeFinish();

// The frame times so far.
const FrameHistogram& FrameProbeTimes();

}  // namespace Platform
