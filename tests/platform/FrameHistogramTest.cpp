// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/FrameHistogram.h"

namespace {

using Platform::FrameHistogram;
using Platform::HistogramPercentile;

// Known sample sets: each percentile within 1% of the exact one (the sample
// of that rank), the maximum exact.
TEST(FrameHistogram, PercentilesWithinOnePercentAndTheMaximumExact) {
  // v is taken by value, so each call returns a new vector with times more copies of value.
  const auto repeat = [](std::vector<uint64_t> v, uint64_t value, int times) {
    v.insert(v.end(), static_cast<std::size_t>(times), value);
    return v;
  };
  std::vector<uint64_t> tail;  // 12.8 us frames with a long tail up to 2 s
  // 10000 samples between 12800 and 12896 ns, then 100 from 20 us to 2 ms, then one of 2 s.
  for (int i = 0; i < 10000; ++i) tail.push_back(12800 + static_cast<uint64_t>(i % 97));
  for (int i = 0; i < 100; ++i) tail.push_back(20000 * static_cast<uint64_t>(i + 1));
  tail.push_back(2'000'000'000);
  const struct {
    const char* What;
    std::vector<uint64_t> Samples;
  } cases[] = {
      {"constant", repeat({}, 12845, 1000)},
      {"two values", repeat(repeat({}, 10000, 900), 50000, 100)},
      {"long tail", tail},
      {"one sample", {777777}},
      {"lowest end", repeat({}, 100, 10)},
      {"highest end", repeat({}, 10'000'000'000, 10)},
      {"both ends", repeat(repeat({}, 100, 500), 10'000'000'000, 500)},
      {"small exact", {1, 2, 3, 255, 256, 257}},
  };
  // Each case records into a new histogram and checks it against the sorted samples.
  for (const auto& c : cases) {
    FrameHistogram h;
    for (const uint64_t ns : c.Samples) Platform::HistogramRecord(h, ns);
    std::vector<uint64_t> sorted = c.Samples;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(h.Total, sorted.size()) << c.What;
    // The 100th percentile and Max are exact, not the value of a bucket.
    EXPECT_EQ(HistogramPercentile(h, 100), sorted.back()) << c.What;
    EXPECT_EQ(h.Max, sorted.back()) << c.What;
    for (const double p : {0.0, 50.0, 90.0, 99.0, 99.9}) {
      // Nearest rank: ceil(p / 100 * n), at least 1. For 1000 samples, p99.9 gives rank 999 and p0
      // gives 0, raised to 1, the smallest sample.
      std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
      if (rank < 1) rank = 1;
      const double exact = static_cast<double>(sorted[rank - 1]);
      const double got = static_cast<double>(HistogramPercentile(h, p));
      // The tolerance is relative: 1% of the exact sample, e.g. 128 ns around 12800.
      EXPECT_LE(std::fabs(got - exact), exact * 0.01) << c.What << " p" << p << ": " << got << " vs " << exact;
    }
  }
}

TEST(FrameHistogram, EmptyAndBeyondTheRange) {
  FrameHistogram h;
  // An empty histogram gives 0 for any percentile.
  EXPECT_EQ(HistogramPercentile(h, 50), 0u);
  // A stall longer than 10 s falls into the last bucket; the maximum stays exact.
  Platform::HistogramRecord(h, 1000);
  // Four samples in all: p25 gives rank 1, the 1000 ns sample, while p99 falls in the last bucket
  // and is checked near 1e10 rather than 25e9.
  for (int i = 0; i < 3; ++i) Platform::HistogramRecord(h, 25'000'000'000);
  EXPECT_EQ(HistogramPercentile(h, 100), 25'000'000'000u);
  EXPECT_NEAR(static_cast<double>(HistogramPercentile(h, 25)), 1000, 10);
  EXPECT_NEAR(static_cast<double>(HistogramPercentile(h, 99)), 1e10, 1e8);
  // Clearing empties the counts, so Total is back to 0.
  Platform::HistogramClear(h);
  EXPECT_EQ(h.Total, 0u);
}

}  // namespace
