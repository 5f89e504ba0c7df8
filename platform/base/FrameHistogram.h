// SPDX-License-Identifier: MIT
// A histogram of frame times in nanoseconds, fixed in size whatever the
// number of samples: log buckets (one a power of two) split into 128 linear
// sub-buckets, as in an HDR histogram. Times below 256 ns are exact; above,
// a bucket is at most 1/128 of its lower edge wide, and its middle is within
// 1/256 of any time in it. Times up to 10 s are told apart; longer ones fall
// into the last bucket. The maximum is kept exactly.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace Platform {

constexpr uint64_t HistogramHighestNs = 10'000'000'000;  // 10 s
constexpr int HistogramSubBits = 7;                      // 128 sub-buckets an octave

// The bucket of a time: times below 256 ns have one each; from there on,
// each octave has 128 buckets.
constexpr std::size_t HistogramIndex(uint64_t ns) {
  if (ns > HistogramHighestNs) ns = HistogramHighestNs;
  const int width = std::bit_width(ns);
  const int shift = width > HistogramSubBits + 1 ? width - (HistogramSubBits + 1) : 0;
  return (static_cast<std::size_t>(shift) << HistogramSubBits) + static_cast<std::size_t>(ns >> shift);
}

constexpr std::size_t HistogramBuckets = HistogramIndex(HistogramHighestNs) + 1;

struct FrameHistogram {
  std::array<uint64_t, HistogramBuckets> Counts{};
  uint64_t Total = 0;
  uint64_t Min = UINT64_MAX;
  uint64_t Max = 0;
};
static_assert(HistogramBuckets == 3478);
static_assert(sizeof(FrameHistogram) == (HistogramBuckets + 3) * sizeof(uint64_t));

// Counts one time.
inline void HistogramRecord(FrameHistogram& h, uint64_t ns) {
  ++h.Counts[HistogramIndex(ns)];
  ++h.Total;
  if (ns < h.Min) h.Min = ns;
  if (ns > h.Max) h.Max = ns;
}

// Empties the histogram.
void HistogramClear(FrameHistogram& h);

// The time at or below which percent (0..100) of the samples lie: the middle
// of the bucket that holds the sample of that rank, kept within the least
// and the greatest time counted; 100 gives the maximum exactly. 0 when the
// histogram is empty.
uint64_t HistogramPercentile(const FrameHistogram& h, double percent);

}  // namespace Platform
