// SPDX-License-Identifier: MIT
// Two sets of runs compared, figure by figure: each set's median and runs,
// the ratio B / A with its 95 % interval, and a verdict in words.
//
// The ratio is the Hodges-Lehmann estimate on the logarithms of the figures:
// the median of the ratios of every run of B to every run of A. Its interval
// is the distribution-free one of the Mann-Whitney test: between the k-th
// smallest and the k-th largest of those ratios, k from the exact distribution
// of the test's statistic (from its normal approximation beyond 10000 pairs).
// It holds whatever the shape of the runs' spread, a run slowed by a
// neighbour moves it little, and the same runs always give the same figures.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "RunReport.h"

namespace ReportCompare {

// The interval's confidence: 95 %.
constexpr double Confidence = 0.95;

// The figures compared, in the order the record has them.
struct FigureKind {
  const char* Key;
  bool LargerIsFaster;  // a rate; a frame time is faster when smaller
};
const std::vector<FigureKind>& Figures();

// The fewest runs in each set that can give a 95 % interval.
std::size_t MinimumRuns();

// The rank k of the interval's ends among the n * m ratios (1: the smallest
// and the largest); 0 when n and m runs cannot give a 95 % interval.
std::size_t IntervalRank(std::size_t n, std::size_t m);

// The shift of b over a (each value of b less each of a): the Hodges-Lehmann
// estimate, and its interval where there is one.
struct Shift {
  double Estimate = 0;
  bool HasInterval = false;
  double Low = 0;
  double High = 0;
};
Shift HodgesLehmann(const std::vector<double>& a, const std::vector<double>& b);

// One set's runs of one figure.
struct Side {
  std::size_t Runs = 0;
  double Median = 0;
  std::vector<double> Values;  // sorted
};

// What the word says.
enum class Finding { Faster, Slower, NoDifference, TooFewRuns };

// One figure of both sets.
struct Line {
  FigureKind Figure{};
  Side A;
  Side B;
  double Ratio = 0;  // B / A
  bool HasInterval = false;
  double Low = 0;
  double High = 0;
  Finding Said = Finding::TooFewRuns;
  std::string Verdict;  // "B is 1.12 × faster (1.08 to 1.16)"
};

struct Comparison {
  std::string By;  // the key whose values make the sets; empty: two files
  std::string A;   // what each set is: a file's name, or the key's value
  std::string B;
  std::vector<Line> Lines;  // the figures that both sets have
};

// Compares the figures that both sets have, each over the runs that measured it.
Comparison Compare(const std::string& by, const std::string& nameA, const std::vector<RunReport::Record>& a,
                   const std::string& nameB, const std::vector<RunReport::Record>& b);

// The verdict on a ratio B / A of a figure, with its interval where there is one.
std::string Verdict(const FigureKind& figure, double ratio, bool hasInterval, double low, double high, Finding& said);

// The comparison as a text table, as the report's tables are, and as JSON.
std::string Table(const Comparison& comparison);
std::string TableJson(const Comparison& comparison);

}  // namespace ReportCompare
