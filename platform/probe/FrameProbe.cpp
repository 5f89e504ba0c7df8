// SPDX-License-Identifier: MIT
#include "platform/probe/FrameProbe.h"

#include "platform/host/Posix.h"

namespace Platform {

namespace {

struct ProbeState {
  FrameProbeConfig Config;
  int64_t PoweredOn = 0;
  int64_t Previous = -1;    // the last tick's time; -1 before the first
  FrameTick First;          // the run's first tick
  FrameTick Last;           // its latest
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

// The first tick: the run's time begins at the program's first clock reading.
void Begin() {
  const int64_t origin = probe.Config.Origin != nullptr ? probe.Config.Origin() : 0;
  probe.Origin = origin != 0 ? origin : probe.PoweredOn;
  probe.Previous = probe.Origin;
  probe.IntervalEnd = probe.Origin + SampleIntervalNs;
}

}  // namespace

double FramesPerSecond(const FrameTick& from, const FrameTick& to) {
  return static_cast<double>(to.Frame - from.Frame) * Second / static_cast<double>(to.Time - from.Time);
}

void FrameRateRestart(FrameRateWindow& window, const FrameTick& tick) { window.Start = tick; }

bool FrameRateTake(FrameRateWindow& window, const FrameTick& tick, double& perSecond) {
  if (tick.Time - window.Start.Time < window.Length) return false;
  perSecond = FramesPerSecond(window.Start, tick);
  window.Start = tick;
  return true;
}

void FrameProbePowerOn(const FrameProbeConfig& config) {
  probe.Config = config;
  probe.PoweredOn = MonotonicNs();
  probe.Previous = -1;
  probe.First = FrameTick{};
  probe.Last = FrameTick{};
  probe.Origin = 0;
  probe.IntervalEnd = 0;
  HistogramClear(probe.Times);
  HistogramClear(probe.Interval);
}

void FrameProbeTick(const FrameTick& tick) {
  const int64_t now = tick.Time;
  if (probe.Previous < 0) [[unlikely]] {
    Begin();
    probe.First = tick;
  }
  probe.Last = tick;
  const int64_t taken = now > probe.Previous ? now - probe.Previous : 0;
  probe.Previous = now;
  HistogramRecord(probe.Times, static_cast<uint64_t>(taken));
  if (probe.Config.IntervalDone == nullptr) return;
  // The intervals that this tick leaves behind, the empty ones included.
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

FrameTick FrameProbeFirst() { return probe.First; }

FrameTick FrameProbeLast() { return probe.Last; }

const FrameHistogram& FrameProbeTimes() { return probe.Times; }

}  // namespace Platform
