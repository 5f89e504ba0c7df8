// SPDX-License-Identifier: MIT
#include "platform/base/FrameHistogram.h"

#include <cmath>

namespace Platform {

namespace {

// The least time of bucket index, and its width.
struct BucketRange {
  uint64_t Lowest;
  uint64_t Width;
};

BucketRange RangeOf(std::size_t index) {
  constexpr std::size_t sub = std::size_t{1} << HistogramSubBits;
  if (index < 2 * sub) return {index, 1};
  const std::size_t shift = index / sub - 1;
  const uint64_t top = index - shift * sub;
  return {top << shift, uint64_t{1} << shift};
}

}  // namespace

void HistogramClear(FrameHistogram& h) { h = FrameHistogram{}; }

uint64_t HistogramPercentile(const FrameHistogram& h, double percent) {
  if (h.Total == 0) return 0;
  if (percent >= 100) return h.Max;
  if (percent < 0) percent = 0;
  // The rank of the sample: the first whose share reaches percent.
  uint64_t rank = static_cast<uint64_t>(std::ceil(percent / 100 * static_cast<double>(h.Total)));
  if (rank < 1) rank = 1;
  if (rank > h.Total) rank = h.Total;
  uint64_t seen = 0;
  for (std::size_t i = 0; i < HistogramBuckets; ++i) {
    seen += h.Counts[i];
    if (seen < rank) continue;
    const BucketRange range = RangeOf(i);
    uint64_t middle = range.Lowest + (range.Width - 1) / 2;
    if (middle < h.Min) middle = h.Min;
    if (middle > h.Max) middle = h.Max;
    return middle;
  }
  return h.Max;
}

}  // namespace Platform
