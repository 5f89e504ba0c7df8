// SPDX-License-Identifier: MIT
// The paired estimate of vbebench-peers: each round times every peer once,
// and a peer's figure is the median over the rounds of its rate divided by
// the memcpy bound's rate in the same round, with a 95% interval for that
// median taken from the order statistics alone (no assumption about how the
// ratios are spread): the k-th lowest and the k-th highest ratio, k the
// largest for which fewer than k of n ratios fall below the true median with
// probability at most 2.5% (binomial, n trials, one half).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace PairedRatio {

// Order statistics by rank (1 = lowest). Low == 0: no interval of 95% exists
// for so few values.
struct Ranks {
  size_t Low = 0, High = 0;
  double Confidence = 0;  // the interval's own coverage, at least 0.95
};

// P(X == i) for X binomial with n trials of one half.
inline double Probability(size_t n, size_t i) {
  const double m = static_cast<double>(n), d = static_cast<double>(i);
  return std::exp(std::lgamma(m + 1) - std::lgamma(d + 1) - std::lgamma(m - d + 1) - m * std::log(2.0));
}

// The ranks of the 95% interval of the median of n values.
inline Ranks MedianInterval(size_t n) {
  size_t k = 0;
  double below = 0;  // P(X < k)
  while (k < n) {
    const double next = below + Probability(n, k);  // P(X < k + 1)
    if (next > 0.025) break;
    below = next;
    ++k;
  }
  if (k == 0) return {};
  return {k, n + 1 - k, 1 - 2 * below};
}

// The fewest values that have a 95% interval of their median.
inline size_t FewestForInterval() {
  size_t n = 1;
  while (MedianInterval(n).Low == 0) ++n;
  return n;
}

struct Estimate {
  double Median = 0;
  bool HasInterval = false;
  double Low = 0, High = 0;  // the interval, with HasInterval
  double HalfWidth() const { return (High - Low) / 2; }
};

inline Estimate Estimate95(std::vector<double> values) {
  Estimate e;
  if (values.empty()) return e;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  e.Median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  const Ranks r = MedianInterval(n);
  if (r.Low == 0) return e;
  e.HasInterval = true;
  e.Low = values[r.Low - 1];
  e.High = values[r.High - 1];
  return e;
}

// About how many values would bring an interval of half-width halfWidth
// from n values down to target: the width shrinks as one over the square
// root of the count.
inline int64_t ValuesToNarrow(size_t n, double halfWidth, double target) {
  const double ratio = halfWidth / target;
  return static_cast<int64_t>(std::ceil(static_cast<double>(n) * ratio * ratio));
}

}  // namespace PairedRatio
