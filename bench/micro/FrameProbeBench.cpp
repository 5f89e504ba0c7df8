// SPDX-License-Identifier: MIT
// The machine's frame-time probe: its cost at each frame's tick (the
// machine's read of the monotonic clock and the probe's histogram count),
// alone and with the samples log's intervals, and that cost as a share of a
// whole frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "benchmark/Benchmark.h"
#include "common/BenchScene.h"
#include "platform/host/Posix.h"
#include "platform/probe/FrameProbe.h"
#include "video13h/RowTransfer.h"

namespace {

void IgnoreInterval(const Platform::FrameInterval&) {}

// The time of one frame of the program's loop, headless, in nanoseconds.
double FrameNs() {
  BenchScene::ProgramSceneOnce();
  Video13h::RowTransfer::Select(Video13h::RowTransfer::Best());
  constexpr int Frames = 3000;
  for (int i = 0; i < 200; ++i) benchmark::DoNotOptimize(Benchmark::DrawFrame());
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Frames; ++i) benchmark::DoNotOptimize(Benchmark::DrawFrame());
  const std::chrono::duration<double, std::nano> taken = std::chrono::steady_clock::now() - start;
  return taken.count() / Frames;
}

// A frame's tick alone; the counters give a frame's time and the probe's
// share of it in percent (its cost per poll times the frames per second).
void BM_FrameProbeTick(benchmark::State& state) {
  const bool intervals = state.range(0) != 0;
  const double frameNs = FrameNs();
  Platform::FrameProbePowerOn(Platform::FrameProbeConfig{.IntervalDone = intervals ? IgnoreInterval : nullptr});
  uint64_t frame = 0;
  for (auto _ : state) {
    Platform::FrameProbeTick({Platform::MonotonicNs(), ++frame});
    benchmark::ClobberMemory();
  }
  const auto start = std::chrono::steady_clock::now();
  constexpr int Polls = 1'000'000;
  for (int i = 0; i < Polls; ++i) {
    Platform::FrameProbeTick({Platform::MonotonicNs(), ++frame});
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> taken = std::chrono::steady_clock::now() - start;
  const double pollNs = taken.count() / Polls;
  state.counters["frame_ns"] = frameNs;
  state.counters["poll_ns"] = pollNs;
  state.counters["share_pct"] = pollNs / frameNs * 100;
  state.SetLabel(intervals ? "with samples intervals" : "histogram only");
  Platform::FrameProbePowerOn(Platform::FrameProbeConfig{});
}
BENCHMARK(BM_FrameProbeTick)->ArgName("samples")->Arg(0)->Arg(1)->Iterations(2'000'000);

}  // namespace
