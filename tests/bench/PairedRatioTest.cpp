// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bench/peers/PairedRatio.h"

namespace {

TEST(PairedRatio, IntervalRanksForKnownCounts) {
  // Low 0: no interval. Confidence: 1 - 2 P(X < Low), X binomial(n, 1/2).
  const struct {
    size_t N, Low, High;
    double Confidence;
  } cases[] = {
      {1, 0, 0, 0},
      {5, 0, 0, 0},
      {6, 1, 6, 0.96875},
      {8, 1, 8, 0.9921875},
      {9, 2, 8, 0.9609375},
      {11, 2, 10, 0.98828125},
      {12, 3, 10, 0.96142578125},
      {20, 6, 15, 0.9586105346679688},
      {21, 6, 16, 0.9733963012695312},
      {51, 19, 33, 0.9511261076817297},
      {100, 40, 61, 0.9647997997822951},
      {1000, 469, 532, 0.9537088026395019},
  };
  for (const auto& c : cases) {
    const PairedRatio::Ranks r = PairedRatio::MedianInterval(c.N);
    EXPECT_EQ(r.Low, c.Low) << c.N;
    EXPECT_EQ(r.High, c.High) << c.N;
    EXPECT_NEAR(r.Confidence, c.Confidence, 1e-9) << c.N;
  }
  EXPECT_EQ(PairedRatio::FewestForInterval(), 6u);
}

// Against exact binomial sums in integers (Pascal's triangle) for every
// count up to 57, where 40 times 2^n still fits in 64 bits.
TEST(PairedRatio, IntervalRanksMatchExactBinomialSums) {
  std::vector<uint64_t> row{1};
  for (size_t n = 1; n <= 57; ++n) {
    std::vector<uint64_t> next(n + 1, 1);
    for (size_t i = 1; i < n; ++i) next[i] = row[i - 1] + row[i];
    row = next;
    // The largest k with P(X < k) <= 1/40: 40 times the count below k at
    // most 2^n.
    size_t k = 0;
    uint64_t below = 0;
    while (k < n && 40 * (below + row[k]) <= (uint64_t{1} << n)) below += row[k++];
    const PairedRatio::Ranks r = PairedRatio::MedianInterval(n);
    ASSERT_EQ(r.Low, k) << n;
    if (k == 0) continue;
    EXPECT_EQ(r.High, n + 1 - k) << n;
    EXPECT_GE(r.Confidence, 0.95) << n;
    EXPECT_NEAR(r.Confidence, 1 - 2 * static_cast<double>(below) / static_cast<double>(uint64_t{1} << n), 1e-12);
  }
}

TEST(PairedRatio, EstimateTakesTheMedianAndTheOrderStatistics) {
  // Nine values out of order: the interval is the 2nd lowest to the 2nd
  // highest, whatever the extremes are.
  PairedRatio::Estimate e = PairedRatio::Estimate95({0.91, 0.40, 0.88, 0.93, 0.90, 5.0, 0.89, 0.92, 0.87});
  EXPECT_DOUBLE_EQ(e.Median, 0.90);
  ASSERT_TRUE(e.HasInterval);
  EXPECT_DOUBLE_EQ(e.Low, 0.87);
  EXPECT_DOUBLE_EQ(e.High, 0.93);
  EXPECT_NEAR(e.HalfWidth(), 0.03, 1e-12);

  // An even count: the median halfway between the middle two; six values
  // give the lowest to the highest.
  e = PairedRatio::Estimate95({1.0, 0.6, 0.8, 0.7, 0.9, 0.5});
  EXPECT_DOUBLE_EQ(e.Median, 0.75);
  ASSERT_TRUE(e.HasInterval);
  EXPECT_DOUBLE_EQ(e.Low, 0.5);
  EXPECT_DOUBLE_EQ(e.High, 1.0);

  // Five values: a median, no interval.
  e = PairedRatio::Estimate95({0.3, 0.1, 0.2, 0.5, 0.4});
  EXPECT_DOUBLE_EQ(e.Median, 0.3);
  EXPECT_FALSE(e.HasInterval);
  EXPECT_FALSE(PairedRatio::Estimate95({}).HasInterval);
}

TEST(PairedRatio, ValuesToNarrowGrowWithTheSquareOfTheWidth) {
  EXPECT_EQ(PairedRatio::ValuesToNarrow(21, 0.06, 0.03), 84);
  EXPECT_EQ(PairedRatio::ValuesToNarrow(21, 0.031, 0.03), 23);  // 22.42 rounded up
  EXPECT_EQ(PairedRatio::ValuesToNarrow(11, 0.045, 0.03), 25);  // 24.75
}

}  // namespace
