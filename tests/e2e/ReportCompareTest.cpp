// SPDX-License-Identifier: MIT
// Two sets of runs compared: the ratio, its interval and the verdict, on runs
// made here with known medians, and vbebench-report --compare as a user runs
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ReportCompare.h"
#include "RunReport.h"
#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// A run whose rates are rate and whose frame times are those of it.
RunReport::Record Run(double rate) {
  // Every figure is derived from rate, so a ratio between two sets is the same for all five: a
  // rate of 1000 gives a median frame time of 1000 us, a p99 of 2000 us and a 1 % low of 500.
  RunReport::Record run;
  run.Rate = rate;
  run.Measured = {{"frames_per_second", rate},
                  {"monotonic_frames_per_second", rate},
                  {"frame_us_median", 1e6 / rate},
                  {"frame_us_p99", 2e6 / rate},
                  {"frames_per_second_1pct_low", rate / 2}};
  return run;
}

// Builds one record per rate, each multiplied by times, so Runs(rates, 1.5) is the same set made
// 1.5 times faster.
std::vector<RunReport::Record> Runs(const std::vector<double>& rates, double times = 1) {
  std::vector<RunReport::Record> runs;
  for (const double rate : rates) runs.push_back(Run(rate * times));
  return runs;
}

// Noise of a fixed sequence: a factor from 0.8 to 1.25, even on a log scale.
struct Noise {
  uint64_t State = 12345;
  double Next() {
    // The multiply and add wrap modulo 2 to the 64th, so a Noise started from the same State
    // always yields the same sequence.
    State = State * 6364136223846793005u + 1442695040888963407u;
    // The top 53 bits divided by 2 to the 53rd give a unit value in [0, 1) that a double holds
    // exactly.
    const double unit = static_cast<double>(State >> 11) / 9007199254740992.0;
    // Unit 0 maps to exp(-log 1.25) = 0.8, unit 0.5 to exactly 1, and units near 1 to nearly 1.25.
    return std::exp((unit - 0.5) * 2 * std::log(1.25));
  }
};

TEST(ReportCompare, TheIntervalsRankIsTheMannWhitneyTestsCriticalValue) {
  // Critical values of U for a two-sided 5 % test, from the published tables,
  // plus one: the rank of the interval's ends.
  EXPECT_EQ(ReportCompare::IntervalRank(3, 3), 0u);
  EXPECT_EQ(ReportCompare::IntervalRank(4, 4), 1u);
  EXPECT_EQ(ReportCompare::IntervalRank(5, 5), 3u);
  EXPECT_EQ(ReportCompare::IntervalRank(6, 6), 6u);
  EXPECT_EQ(ReportCompare::IntervalRank(10, 10), 24u);
  EXPECT_EQ(ReportCompare::IntervalRank(8, 12), 23u);
  // The rank does not depend on which set is A: swapping the two sizes gives the same value.
  EXPECT_EQ(ReportCompare::IntervalRank(12, 8), 23u);
  // One run against many: U is even on 0..m, and 250 of 10000 values are 2.5 %.
  EXPECT_EQ(ReportCompare::IntervalRank(1, 9999), 250u);
  EXPECT_EQ(ReportCompare::IntervalRank(3, 5), 1u);  // 56 orders: P(U = 0) = 1/56 is within 2.5 %
  EXPECT_EQ(ReportCompare::IntervalRank(2, 5), 0u);  // 21 orders
  EXPECT_EQ(ReportCompare::IntervalRank(0, 9), 0u);
  // The asserts above give rank 0 for three runs each and 1 for four, in line with a minimum of
  // four runs per set.
  EXPECT_EQ(ReportCompare::MinimumRuns(), 4u);
  // Beyond the exact distribution, the normal one: close to where the exact leaves off.
  const double exact = static_cast<double>(ReportCompare::IntervalRank(100, 100));
  const double normal = static_cast<double>(ReportCompare::IntervalRank(100, 101));
  EXPECT_NEAR(normal / exact, 1.0, 0.02);
}

TEST(ReportCompare, VerdictsOnKnownMedians) {
  // Sorted, a runs from 980 to 1020 with median (1000 + 1005) / 2 = 1002.5; others has median (998
  // + 1003) / 2 = 1000.5, so unscaled the two sets show no difference.
  const std::vector<double> a = {1000, 1010, 990, 1020, 980, 1005};
  const std::vector<double> others = {1003, 995, 1015, 985, 1008, 998};
  struct Case {
    std::vector<RunReport::Record> B;
    ReportCompare::Finding Said;
    std::string Verdict;      // its start
    std::string TimeVerdict;  // the median frame time's verdict, its start
  };
  // The cases scale others by 1.5, 1 and 1 / 1.5, and the last gives B only two runs, below the
  // four needed; only the start of each verdict is checked, so the later digits of the interval
  // are left free.
  const Case cases[] = {
      {Runs(others, 1.5), ReportCompare::Finding::Faster, "B is 1.50 \u00d7 faster (1.4",
       "B is 1.50 \u00d7 faster (1.4"},
      {Runs(others), ReportCompare::Finding::NoDifference, "no difference found (0.9", "no difference found (0.9"},
      {Runs(others, 1 / 1.5), ReportCompare::Finding::Slower, "B is 1.50 \u00d7 slower (1.4",
       "B is 1.50 \u00d7 slower"},
      {Runs({1500, 1510}), ReportCompare::Finding::TooFewRuns, "too few runs: at least 4 each",
       "too few runs: at least 4 each"},
  };
  for (const Case& c : cases) {
    const ReportCompare::Comparison comparison = ReportCompare::Compare("", "a", Runs(a), "b", c.B);
    ASSERT_EQ(comparison.Lines.size(), ReportCompare::Figures().size());
    // Lines follow the order of Figures(): index 1 is the monotonic rate and index 2 the median
    // frame time.
    const ReportCompare::Line& rate = comparison.Lines[1];
    EXPECT_STREQ(rate.Figure.Key, "monotonic_frames_per_second");
    EXPECT_EQ(rate.Said, c.Said) << rate.Verdict;
    // rfind from position 0 returns 0 only when the verdict starts with the expected text.
    EXPECT_EQ(rate.Verdict.rfind(c.Verdict, 0), 0u) << rate.Verdict;
    EXPECT_EQ(rate.A.Runs, 6u);
    EXPECT_EQ(rate.A.Median, 1002.5);
    const ReportCompare::Line& time = comparison.Lines[2];
    EXPECT_STREQ(time.Figure.Key, "frame_us_median");
    EXPECT_EQ(time.Verdict.rfind(c.TimeVerdict, 0), 0u) << time.Verdict;
    // With too few runs there is no ratio or interval to check.
    if (c.Said != ReportCompare::Finding::TooFewRuns) {
      EXPECT_LE(rate.Low, rate.Ratio);
      EXPECT_LE(rate.Ratio, rate.High);
      // A time is the inverse of a rate: its ratio and interval are too.
      EXPECT_NEAR(time.Ratio * rate.Ratio, 1, 1e-12);
      // Inverting swaps the ends of the interval: the time's low end is 1 over the rate's high
      // end.
      EXPECT_NEAR(time.Low * rate.High, 1, 1e-12);
    }
  }
}

TEST(ReportCompare, TheIntervalHoldsTheTrueRatioAsOftenAsItSays) {
  Noise noise;
  const double truth = 1.1;
  int held = 0;
  constexpr int Trials = 400;
  // Each trial draws fresh noise for six runs per set around a true ratio of 1.1 and counts
  // whether the interval covers it.
  for (int trial = 0; trial < Trials; ++trial) {
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < 6; ++i) a.push_back(1000 * noise.Next());
    for (int i = 0; i < 6; ++i) b.push_back(1000 * truth * noise.Next());
    const ReportCompare::Line line = ReportCompare::Compare("", "a", Runs(a), "b", Runs(b)).Lines[1];
    ASSERT_TRUE(line.HasInterval);
    // The comparison yields a bool, which adds 1 when the interval holds 1.1.
    held += line.Low <= truth && truth <= line.High;
  }
  // Six runs each: the interval holds the ratio with a chance of 95.9 %.
  EXPECT_GE(held, Trials * 92 / 100);
  EXPECT_LE(held, Trials * 99 / 100);
}

TEST(ReportCompare, TheSameRunsGiveTheSameFigures) {
  Noise noise;
  std::vector<double> a;
  std::vector<double> b;
  for (int i = 0; i < 9; ++i) a.push_back(1000 * noise.Next());
  for (int i = 0; i < 7; ++i) b.push_back(1100 * noise.Next());
  const std::string table = ReportCompare::Table(ReportCompare::Compare("", "a", Runs(a), "b", Runs(b)));
  // Reversing a and rotating b by three keep the same sets in another order; the table must not
  // change, so no figure may depend on the order of the runs.
  std::reverse(a.begin(), a.end());
  std::rotate(b.begin(), b.begin() + 3, b.end());
  EXPECT_EQ(ReportCompare::Table(ReportCompare::Compare("", "a", Runs(a), "b", Runs(b))), table);
}

// Result lines of runs at these rates, with frame times to match.
std::string Lines(const std::vector<double>& rates, const std::string& transfer) {
  std::string lines;
  for (const double rate : rates) {
    // ordered_json keeps keys in insertion order, so each line lists them as written here.
    nlohmann::ordered_json line;
    // frames is the rate cut to an integer, so 1262.5 gives 1262.
    line["frames"] = static_cast<int>(rate);
    line["frames_per_second"] = rate;
    line["row_transfer"] = transfer;
    line["monotonic_frames_per_second"] = rate;
    line["frame_us_median"] = 1e6 / rate;
    line["frame_us_p99"] = 2e6 / rate;
    line["frames_per_second_1pct_low"] = rate / 2;
    lines += line.dump() + "\n";
  }
  return lines;
}

TEST(ReportCompare, CompareTwoFilesOrTwoGroupsOfOne) {
  E2e::ScratchDir dir;
  const std::vector<double> a = {1000, 1010, 990, 1020, 980};
  // Each b is its a times 1.25, so B/A is 1.250 for the rates and 1 / 1.25 = 0.800 for the frame
  // times.
  const std::vector<double> b = {1250, 1262.5, 1237.5, 1275, 1225};
  E2e::WriteFile(dir.Path() / "a.jsonl", Lines(a, "avx2"));
  E2e::WriteFile(dir.Path() / "b.jsonl", Lines(b, "avx512bw"));
  // runs.jsonl holds both sets in one file, with one sse2 run between them, for the --by form.
  E2e::WriteFile(dir.Path() / "runs.jsonl", Lines(a, "avx2") + Lines({5000}, "sse2") + Lines(b, "avx512bw"));
  // The time intervals are the inverses of the rate ones, 1 / 1.288 = 0.776 and 1 / 1.213 = 0.824,
  // and their verdicts are worded as rate ratios, a shorter time being faster.
  const std::string figures =
      "figure                       A runs  A median  B runs  B median    B/A    95% interval  verdict\n"
      "frames_per_second                 5    1000.0       5    1250.0  1.250  1.213 to 1.288  B is 1.25 \u00d7 faster "
      "(1.21 to 1.29)\n"
      "monotonic_frames_per_second       5    1000.0       5    1250.0  1.250  1.213 to 1.288  B is 1.25 \u00d7 faster "
      "(1.21 to 1.29)\n"
      "frame_us_median                   5    1000.0       5     800.0  0.800  0.776 to 0.824  B is 1.25 \u00d7 faster "
      "(1.21 to 1.29)\n"
      "frame_us_p99                      5    2000.0       5    1600.0  0.800  0.776 to 0.824  B is 1.25 \u00d7 faster "
      "(1.21 to 1.29)\n"
      "frames_per_second_1pct_low        5     500.0       5     625.0  1.250  1.213 to 1.288  B is 1.25 \u00d7 faster "
      "(1.21 to 1.29)\n";
  E2e::RunResult run = E2e::Run(VBEBENCH_REPORT_EXE, {"--compare", "a.jsonl", "b.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "A: a.jsonl\nB: b.jsonl\n" + figures);
  // Grouping one file by row_transfer must give the same figures as the two files; only the A and
  // B heading lines differ.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--compare", "--by=row_transfer", "avx2", "avx512bw", "runs.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "A: row_transfer avx2\nB: row_transfer avx512bw\n" + figures);

  // Here the key is a separate argument, and --json gives the same figures as an object.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--json", "--compare", "--by", "row_transfer", "avx2", "avx512bw", "runs.jsonl"},
                 dir.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const nlohmann::json json = nlohmann::json::parse(run.Out);
  EXPECT_EQ(json["a"], nlohmann::json({{"by", "row_transfer"}, {"value", "avx2"}}));
  EXPECT_EQ(json["method"], "hodges-lehmann");
  EXPECT_EQ(json["minimum_runs"], 4);
  ASSERT_EQ(json["figures"].size(), 5u);
  const nlohmann::json& rate = json["figures"][1];
  EXPECT_EQ(rate["figure"], "monotonic_frames_per_second");
  EXPECT_EQ(rate["a"]["runs"], 5);
  EXPECT_EQ(rate["b"]["median"], 1250.0);
  EXPECT_NEAR(rate["ratio"].get<double>(), 1.25, 1e-12);
  EXPECT_LT(rate["ratio_low"].get<double>(), 1.25);
  EXPECT_GT(rate["ratio_high"].get<double>(), 1.25);
  EXPECT_EQ(rate["finding"], "faster");

  // Too few runs of one set, and a value that no record has.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--compare", "--by", "row_transfer", "sse2", "avx2", "runs.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_NE(run.Out.find("  too few runs: at least 4 each\n"), std::string::npos) << run.Out;
  // A value no record has fails with 65 and lists the values found, in sorted order rather than
  // the order of the file.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--compare", "--by", "row_transfer", "avx2", "avx3", "runs.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 65);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err,
            "vbebench-report: --compare: no record whose row_transfer is \"avx3\" (there are: avx2, avx512bw, sse2)\n");

  // The chart needs gnuplot at this fixed path; without it the rest of the test is skipped.
  if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot";
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "ab.svg", "--compare", "a.jsonl", "b.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "");
  const std::string svg = E2e::ReadFile(dir.Path() / "ab.svg");
  EXPECT_NE(svg.find("B/A, 95% interval"), std::string::npos);
  EXPECT_NE(svg.find("A runs"), std::string::npos);
}

}  // namespace
