// SPDX-License-Identifier: MIT
#include "platform/probe/FrameProbe.h"

#include "platform/host/Posix.h"

namespace Platform {

namespace {

struct ProbeState {
  FrameProbeConfig Config;
  int64_t PoweredOn = 0;
  int64_t Previous = -1;    // the last poll's time; -1 before the first
  int64_t Origin = 0;       // where the run's time begins
  int64_t IntervalEnd = 0;  // the end of the interval under way
  FrameHistogram Times;     // every frame
  FrameHistogram Interval;  // the frames of the interval under way
};

ProbeState probe;

void TellInterval(int64_t end) {
  FrameInterval interval;
  interval.EndSeconds = static_cast<double>(end - probe.Origin) / 1e9;
  const int64_t start = probe.IntervalEnd - SampleIntervalNs;
  interval.LengthSeconds = static_cast<double>(end - start) / 1e9;
  interval.Times = &probe.Interval;
  probe.Config.IntervalDone(interval);
  HistogramClear(probe.Interval);
}

// The first poll: the run's time begins at the program's first clock reading.
void Begin() {
  const int64_t origin = probe.Config.Origin != nullptr ? probe.Config.Origin() : 0;
  probe.Origin = origin != 0 ? origin : probe.PoweredOn;
  probe.Previous = probe.Origin;
  probe.IntervalEnd = probe.Origin + SampleIntervalNs;
}

}  // namespace

void FrameProbePowerOn(const FrameProbeConfig& config) {
  probe.Config = config;
  probe.PoweredOn = MonotonicNs();
  probe.Previous = -1;
  probe.Origin = 0;
  probe.IntervalEnd = 0;
  HistogramClear(probe.Times);
  HistogramClear(probe.Interval);
}

void FrameProbePoll() {
  const int64_t now = MonotonicNs();
  if (probe.Previous < 0) [[unlikely]]
    Begin();
  const int64_t taken = now > probe.Previous ? now - probe.Previous : 0;
  probe.Previous = now;
  HistogramRecord(probe.Times, static_cast<uint64_t>(taken));
  if (probe.Config.IntervalDone == nullptr) return;
  // The intervals that this poll leaves behind, the empty ones included.
  while (now >= probe.IntervalEnd) [[unlikely]] {
      TellInterval(probe.IntervalEnd);
      probe.IntervalEnd += SampleIntervalNs;
    }
  HistogramRecord(probe.Interval, static_cast<uint64_t>(taken));
}

void FrameProbeFinish() {
  if (probe.Config.IntervalDone == nullptr || probe.Interval.Total == 0) return;
  TellInterval(probe.Previous);
}

const FrameHistogram& FrameProbeTimes() { return probe.Times; }

}  // namespace Platform
