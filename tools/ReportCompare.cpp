// SPDX-License-Identifier: MIT
#include "ReportCompare.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ReportCompare {

namespace {

// Beyond this many pairs the statistic's distribution is taken as normal.
constexpr std::size_t ExactPairs = 10000;

// The standard normal quantile of 1 - (1 - Confidence) / 2.
constexpr double Z = 1.959963984540054;

// P(U <= u) for u from 0 to limit, U the Mann-Whitney statistic of n and m
// runs without ties: the number of pairs in which the run of the first set is
// the larger. The largest of i + j runs is one of the first set's with chance
// i / (i + j), and then it is larger than all j of the other.
std::vector<double> LowerTail(std::size_t n, std::size_t m, std::size_t limit) {
  // A dynamic programme over the probability of each value of U; none is an all-zero row, and zero
  // is the distribution against no runs at all, where U is 0 for certain. Values above limit are
  // never stored, and none is needed: the recurrence only draws on lower values (u - j), and only
  // P(U <= limit) is wanted.
  const std::vector<double> none(limit + 1, 0.0);
  std::vector<double> zero = none;
  zero[0] = 1;
  // The rows for i - 1 = 0 runs of the first set: whatever j, U is 0 for certain.
  std::vector<std::vector<double>> previous(m + 1, zero);  // i - 1 runs, j from 0 to m
  std::vector<std::vector<double>> current(m + 1, none);
  for (std::size_t i = 1; i <= n; ++i) {
    // With no runs of the other set, U is 0 for certain.
    current[0] = zero;
    for (std::size_t j = 1; j <= m; ++j) {
      const double first = static_cast<double>(i) / static_cast<double>(i + j);
      for (std::size_t u = 0; u <= limit; ++u) {
        // If the largest run is the first set's, it beats all j others and adds j to U, so the
        // rest must make u - j from i - 1 and j runs; otherwise it adds nothing and the rest is i
        // against j - 1. For n = m = 1 this gives P(U = 0) = P(U = 1) = 1/2.
        const double larger = u >= j ? previous[j][u - j] : 0.0;
        current[j][u] = first * larger + (1 - first) * current[j - 1][u];
      }
    }
    // Every entry of current is written again in the next round, so the old rows need no clearing.
    std::swap(previous, current);
  }
  // The point probabilities for n and m runs, summed in place into P(U <= u).
  std::vector<double> tail = previous[m];
  for (std::size_t u = 1; u <= limit; ++u) tail[u] += tail[u - 1];
  return tail;
}

// A ratio as the verdict says it.
std::string Times(double value) { return RunReport::FigureText(value, 2); }

using OrderedJson = nlohmann::ordered_json;

// JSON has no NaN or infinity, so a figure that is not finite is written as null.
OrderedJson JsonFigure(double value) { return std::isfinite(value) ? OrderedJson(value) : OrderedJson(nullptr); }

const char* FindingName(Finding said) {
  switch (said) {
    case Finding::Faster: return "faster";
    case Finding::Slower: return "slower";
    case Finding::NoDifference: return "no difference";
    case Finding::TooFewRuns: return "too few runs";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// A set as the table's head line names it.
std::string SetName(const Comparison& c, const std::string& value) {
  // With a grouping key the key's name comes first, so "cpu 486" rather than "486"; both parts are
  // cut to the table's width.
  const std::string shown = RunReport::ShownCut(value, RunReport::ValueColumns);
  return c.By.empty() ? shown : RunReport::ShownCut(c.By, RunReport::ValueColumns) + " " + shown;
}

}  // namespace

const std::vector<FigureKind>& Figures() {
  static const std::vector<FigureKind> figures = {
      {"frames_per_second", true}, {"monotonic_frames_per_second", true}, {"frame_us_median", false},
      {"frame_us_p99", false},     {"frames_per_second_1pct_low", true},
  };
  return figures;
}

// For n = m = 4 there are 16 ratios and P(U = 0) = 1/70, within 0.025 while P(U <= 1) = 2/70 is
// not, so the rank is 1: the smallest and the largest ratio.
std::size_t IntervalRank(std::size_t n, std::size_t m) {
  if (n == 0 || m == 0) return 0;
  // The two-sided 95 % interval leaves 0.025 in each tail.
  const double tail = (1 - Confidence) / 2;
  const std::size_t pairs = n * m;
  if (pairs <= ExactPairs) {
    // The statistic's distribution is the same either way round; the
    // smaller set in the table keeps it small.
    const std::vector<double> below = LowerTail(std::max(n, m), std::min(n, m), pairs / 2);
    // The largest c with P(U <= c) within the tail; the interval runs from
    // the (c + 1)-th smallest ratio to the (c + 1)-th largest.
    std::size_t rank = 0;
    while (rank <= pairs / 2 && below[rank] <= tail * (1 + 1e-9)) ++rank;
    // Bounded by pairs / 2, as below holds entries 0 to pairs / 2; the 1e-9 lets a probability
    // equal to the tail through despite rounding.
    return rank;
  }
  const double mean = static_cast<double>(pairs) / 2;
  // The normal approximation of U: mean n * m / 2, variance n * m * (n + m + 1) / 12, with 0.5 for
  // continuity; for n = m = 101 this gives c = 4285 and rank 4286.
  const double spread = std::sqrt(static_cast<double>(pairs) * static_cast<double>(n + m + 1) / 12);
  const double highest = std::floor(mean - 0.5 - Z * spread);
  return highest < 0 ? 0 : static_cast<std::size_t>(highest) + 1;
}

// The smallest equal count of runs per set with an interval: 1, 2 and 3 runs give P(U = 0) of 1/2,
// 1/6 and 1/20, all above 0.025, so this returns 4.
std::size_t MinimumRuns() {
  std::size_t runs = 1;
  while (IntervalRank(runs, runs) == 0) ++runs;
  return runs;
}

// All n * m differences are held and sorted; with 4 runs each, the estimate is the mean of the 8th
// and 9th of 16 and the interval runs from the smallest to the largest.
Shift HodgesLehmann(const std::vector<double>& a, const std::vector<double>& b) {
  Shift shift;
  if (a.empty() || b.empty()) return shift;
  std::vector<double> differences;
  differences.reserve(a.size() * b.size());
  for (const double y : b) {
    for (const double x : a) differences.push_back(y - x);
  }
  std::sort(differences.begin(), differences.end());
  shift.Estimate = RunReport::Quantile(differences, 0.5);
  const std::size_t rank = IntervalRank(a.size(), b.size());
  if (rank > 0) {
    shift.HasInterval = true;
    shift.Low = differences[rank - 1];
    shift.High = differences[differences.size() - rank];
  }
  return shift;
}

// A frame time's ratio is turned into a speed by inversion, which swaps the interval's ends: times
// at 0.8 (0.75 to 0.85) read as 1.25 × faster (1.33 to 1.18 swapped to 1.18 to 1.33).
std::string Verdict(const FigureKind& figure, double ratio, bool hasInterval, double low, double high, Finding& said) {
  if (!hasInterval) {
    said = Finding::TooFewRuns;
    return "too few runs: at least " + std::to_string(MinimumRuns()) + " each";
  }
  // How many times faster B is, and its interval.
  const double speed = figure.LargerIsFaster ? ratio : 1 / ratio;
  const double slow = figure.LargerIsFaster ? low : 1 / high;
  const double fast = figure.LargerIsFaster ? high : 1 / low;
  // An interval that holds 1 cannot tell the sets apart.
  if (slow <= 1 && 1 <= fast) {
    said = Finding::NoDifference;
    return "no difference found (" + Times(slow) + " to " + Times(fast) + ")";
  }
  if (slow > 1) {
    said = Finding::Faster;
    return "B is " + Times(speed) + " \u00d7 faster (" + Times(slow) + " to " + Times(fast) + ")";
  }
  said = Finding::Slower;
  // Slower is said as A's speed over B's: a rate ratio of 0.9 (0.85 to 0.95) reads "B is 1.11 ×
  // slower (1.05 to 1.18)".
  return "B is " + Times(1 / speed) + " \u00d7 slower (" + Times(1 / fast) + " to " + Times(1 / slow) + ")";
}

Comparison Compare(const std::string& by, const std::string& nameA, const std::vector<RunReport::Record>& a,
                   const std::string& nameB, const std::vector<RunReport::Record>& b) {
  Comparison comparison;
  comparison.By = by;
  comparison.A = nameA;
  comparison.B = nameB;
  // Only runs that measured the key count, and Measured holds figures above 0 only, so every
  // logarithm below is finite.
  const auto side = [](const std::vector<RunReport::Record>& runs, const char* key) {
    Side s;
    for (const RunReport::Record& run : runs) {
      const auto it = run.Measured.find(key);
      if (it != run.Measured.end()) s.Values.push_back(it->second);
    }
    std::sort(s.Values.begin(), s.Values.end());
    s.Runs = s.Values.size();
    s.Median = RunReport::Quantile(s.Values, 0.5);
    return s;
  };
  const auto logs = [](const Side& s) {
    std::vector<double> out;
    for (const double v : s.Values) out.push_back(std::log(v));
    return out;
  };
  for (const FigureKind& figure : Figures()) {
    Line line;
    line.Figure = figure;
    line.A = side(a, figure.Key);
    line.B = side(b, figure.Key);
    // A figure that either set never measured is left out of the comparison.
    if (line.A.Runs == 0 || line.B.Runs == 0) continue;
    // Differences of logarithms are logarithms of ratios, so the exponent of the shift and of its
    // ends is a ratio B / A.
    const Shift shift = HodgesLehmann(logs(line.A), logs(line.B));
    line.Ratio = std::exp(shift.Estimate);
    line.HasInterval = shift.HasInterval;
    // Without an interval both ends stay 0, and the Table and JSON show them as missing.
    line.Low = shift.HasInterval ? std::exp(shift.Low) : 0;
    line.High = shift.HasInterval ? std::exp(shift.High) : 0;
    line.Verdict = Verdict(figure, line.Ratio, line.HasInterval, line.Low, line.High, line.Said);
    comparison.Lines.push_back(std::move(line));
  }
  return comparison;
}

std::string Table(const Comparison& c) {
  std::vector<std::vector<std::string>> rows;
  rows.push_back({"figure", "A runs", "A median", "B runs", "B median", "B/A", "95% interval", "verdict"});
  for (const Line& line : c.Lines) {
    rows.push_back({line.Figure.Key, std::to_string(line.A.Runs), RunReport::FigureText(line.A.Median, 1),
                    std::to_string(line.B.Runs), RunReport::FigureText(line.B.Median, 1),
                    RunReport::FigureText(line.Ratio, 3),
                    line.HasInterval ? RunReport::FigureText(line.Low, 3) + " to " + RunReport::FigureText(line.High, 3)
                                     : std::string(RunReport::Missing),
                    line.Verdict});
  }
  // Only the figure and verdict columns are padded on the right; the numbers line up on the right.
  return "A: " + SetName(c, c.A) + "\nB: " + SetName(c, c.B) + "\n" +
         RunReport::AlignedRows(rows, {true, false, false, false, false, false, false, true});
}

std::string TableJson(const Comparison& c) {
  OrderedJson out;
  const auto set = [&c](const std::string& value) {
    OrderedJson s;
    // With no grouping key each set is a file; otherwise the key and its value.
    if (c.By.empty()) {
      s["file"] = value;
    } else {
      s["by"] = c.By;
      s["value"] = value;
    }
    return s;
  };
  out["a"] = set(c.A);
  out["b"] = set(c.B);
  out["method"] = "hodges-lehmann";
  out["confidence"] = Confidence;
  out["minimum_runs"] = MinimumRuns();
  out["figures"] = OrderedJson::array();
  for (const Line& line : c.Lines) {
    OrderedJson figure;
    figure["figure"] = line.Figure.Key;
    figure["larger_is_faster"] = line.Figure.LargerIsFaster;
    figure["a"] = {{"runs", line.A.Runs}, {"median", JsonFigure(line.A.Median)}};
    figure["b"] = {{"runs", line.B.Runs}, {"median", JsonFigure(line.B.Median)}};
    figure["ratio"] = JsonFigure(line.Ratio);
    figure["ratio_low"] = line.HasInterval ? JsonFigure(line.Low) : OrderedJson(nullptr);
    figure["ratio_high"] = line.HasInterval ? JsonFigure(line.High) : OrderedJson(nullptr);
    figure["finding"] = FindingName(line.Said);
    figure["verdict"] = line.Verdict;
    out["figures"].push_back(figure);
  }
  // Invalid UTF-8 in a name is replaced rather than thrown on while dumping.
  return out.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

}  // namespace ReportCompare
