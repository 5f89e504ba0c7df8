// SPDX-License-Identifier: MIT
// vbebench-report over result files, as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "ReportCharts.h"
#include "RunReport.h"
#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Three groups (two row transfers on one processor, one on another), a
// record of the first version (no frame times), and two lines that are no
// records.
const char Fixture[] =
    R"({"frames":100,"frames_per_second":100,"seconds":1,"row_transfer":"sse2","display":"none","cpu":"A","version":"1","monotonic_frames_per_second":1000,"frame_us_p99":1200})"
    "\n"
    R"({"frames":100,"frames_per_second":100,"seconds":1,"row_transfer":"sse2","display":"none","cpu":"A","version":"1","monotonic_frames_per_second":1100,"frame_us_p99":1100})"
    "\n"
    R"({"frames":100,"frames_per_second":100,"seconds":1,"row_transfer":"sse2","display":"none","cpu":"A","version":"1","monotonic_frames_per_second":1200,"frame_us_p99":1000})"
    "\n"
    "this is not json\n"
    R"({"frames":100,"frames_per_second":100,"seconds":1,"row_transfer":"sse2","display":"none","cpu":"A","version":"1","monotonic_frames_per_second":1300,"frame_us_p99":900})"
    "\n"
    R"({"frames":7,"row_transfer":"avx2"})"
    "\n"
    R"({"frames":500,"frames_per_second":500,"seconds":1,"row_transfer":"portable","display":"none","cpu":"A","version":"1","monotonic_frames_per_second":500,"frame_us_p99":2500})"
    "\n"
    "\n"
    R"({"frames":30,"elapsed_hundredths":150,"frames_per_second":20,"kbytes_per_second":6261.71875,"seconds":0.5,"row_transfer":"portable","display":"window","granularity_kb":64,"cpu":"B","version":"0.1","start":"2026-01-01T00:00:00Z"})"
    "\n";

// Runs the tool in dir with the given environment, keeps the whole result in run for its exit code
// and standard error, and returns standard output.
std::string Report(const std::vector<std::string>& args, const fs::path& dir, E2e::RunResult& run,
                   const std::map<std::string, std::string>& env = {}) {
  run = E2e::Run(VBEBENCH_REPORT_EXE, args, dir, env);
  return run.Out;
}

TEST(ReportTool, TableOfGroupsWithBadLinesReported) {
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Fixture);
  E2e::RunResult run;
  // The sse2 group uses the monotonic rate where a record has it: 1000 to 1300, median 1150,
  // quartiles interpolated at 1075 and 1225, IQR 150 / 1150 = 13.0 %, p99 median (1100 + 1000) / 2
  // = 1050. The B record has neither, so it shows frames_per_second 20 and a - for p99. Rows are
  // sorted by their values.
  EXPECT_EQ(Report({"runs.jsonl"}, dir.Path(), run),
            "cpu  row_transfer  display  version  runs  median fps  lowest  highest  IQR %  p99 us\n"
            "A    portable      none     1           1       500.0   500.0    500.0    0.0  2500.0\n"
            "A    sse2          none     1           4      1150.0  1000.0   1300.0   13.0  1050.0\n"
            "B    portable      window   0.1         1        20.0    20.0     20.0    0.0       -\n");
  // Bad lines are named by file and line and then skipped; the empty line gets no message, and the
  // exit code stays 0 since good records were read.
  EXPECT_EQ(run.Err,
            "vbebench-report: runs.jsonl:4: not a result record: not JSON\n"
            "vbebench-report: runs.jsonl:6: not a result record: no \"frames_per_second\" or "
            "\"monotonic_frames_per_second\"\n");
  EXPECT_EQ(run.ExitCode, 0);

  // Grouping by display merges the sse2 and portable runs shown as none: 500, 1000, 1100, 1200,
  // 1300 give median 1100, quartiles 1000 and 1200, IQR 200 / 1100 = 18.2 %; granularity_kb is
  // absent from all of them and shows as -.
  EXPECT_EQ(Report({"--by", "display,granularity_kb", "runs.jsonl"}, dir.Path(), run),
            "display  granularity_kb  runs  median fps  lowest  highest  IQR %  p99 us\n"
            "none     -                  5      1100.0   500.0   1300.0   18.2  1100.0\n"
            "window   64                 1        20.0    20.0     20.0    0.0       -\n");

  const nlohmann::json json = nlohmann::json::parse(Report({"--json", "runs.jsonl"}, dir.Path(), run));
  EXPECT_EQ(run.ExitCode, 0);
  ASSERT_EQ(json["groups"].size(), 3u);
  // Without --by the groups are keyed by cpu, row_transfer, display and version, in that order.
  EXPECT_EQ(json["by"], nlohmann::json({"cpu", "row_transfer", "display", "version"}));
  EXPECT_EQ(json["groups"][1]["values"]["row_transfer"], "sse2");
  EXPECT_EQ(json["groups"][1]["runs"], 4);
  EXPECT_EQ(json["groups"][1]["median_frames_per_second"], 1150.0);
  // A group with no p99 values gets null in the JSON rather than a number.
  EXPECT_TRUE(json["groups"][2]["median_frame_us_p99"].is_null());
}

TEST(ReportTool, ExitCodes) {
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Fixture);
  // Neither line is a record: the first is an array and the second has a string for frames, so no
  // record is read and the exit is 65.
  E2e::WriteFile(dir.Path() / "bad.jsonl", "[1,2]\n{\"frames\":\"many\",\"frames_per_second\":3}\n");
  E2e::RunResult run;
  Report({"bad.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 65);
  EXPECT_EQ(run.Err,
            "vbebench-report: bad.jsonl:1: not a result record: not a JSON object\n"
            "vbebench-report: bad.jsonl:2: not a result record: \"frames\": \"many\" is not a whole number from 0 to "
            "2147483647\n"
            "vbebench-report: no result record read\n");
  // A file that cannot be opened is said so; the others are still summed up.
  Report({"missing.jsonl", "runs.jsonl"}, dir.Path(), run);
  // The missing file makes the exit 66 even though runs.jsonl is read and its table printed.
  EXPECT_EQ(run.ExitCode, 66);
  EXPECT_EQ(run.Err.rfind("vbebench-report: missing.jsonl: cannot open: No such file or directory\n", 0), 0u);
  EXPECT_NE(run.Out.find("sse2"), std::string::npos);
  Report({"missing.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 66);
  // The trailing comma leaves an empty key, a usage error.
  Report({"--by", "cpu,", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 64);
  // No file at all is a usage error as well.
  Report({}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 64);
  // Without gnuplot, --svg says so in one line.
  Report({"--svg", "out.svg", "runs.jsonl"}, dir.Path(), run, {{"PATH", (dir.Path() / "bin").string()}});
  EXPECT_EQ(run.ExitCode, 69);
  EXPECT_EQ(run.Err, "vbebench-report: --svg: gnuplot is not installed; the table works without --svg\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "out.svg"));
}

TEST(ReportTool, ChartsWhereGnuplotIs) {
  if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot";
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Fixture);
  // The second row has zero frames and empty frame times, which the chart must accept.
  E2e::WriteFile(dir.Path() / "samples.csv",
                 "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max\n"
                 "0.100,1000,10000.00,95.000,120.000,300.000\n"
                 "0.200,0,0.00,,,\n"
                 "0.250,400,8000.00,100.000,130.000,150000.000\n");
  E2e::RunResult run;
  Report({"--svg", "groups.svg", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(E2e::ReadFile(dir.Path() / "groups.svg").find("<svg"), std::string::npos);
  // A samples log given with --svg is drawn alone and prints no table.
  Report({"--svg", "run.svg", "samples.csv"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(E2e::ReadFile(dir.Path() / "run.svg").find("<svg"), std::string::npos);
  // A chart that cannot be written is refused before the table.
  Report({"--svg", "none/out.svg", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 73);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(
      run.Err,
      "vbebench-report: --svg: cannot write \"none/out.svg\": its directory \"none\": No such file or directory\n");
}

TEST(ReportTool, QuantilesInterpolate) {
  // An empty list gives 0 instead of failing.
  EXPECT_EQ(RunReport::Quantile({}, 0.5), 0);
  EXPECT_EQ(RunReport::Quantile({7}, 0.25), 7);
  // The position is q × (n − 1) with linear interpolation: 0.5 × 3 = 1.5 gives 2.5, and 0.25 × 3 =
  // 0.75 gives 1 + 0.75 × (2 − 1) = 1.75.
  EXPECT_EQ(RunReport::Quantile({1, 2, 3, 4}, 0.5), 2.5);
  EXPECT_EQ(RunReport::Quantile({1, 2, 3, 4}, 0.25), 1.75);
  EXPECT_EQ(RunReport::Quantile({1, 2, 3, 4}, 1), 4);
}

}  // namespace

namespace {

// A record as the program writes it now, and the same with one key's value
// replaced (its text as JSON) or one key added at the end.
const std::string Current =
    R"({"frames":25821,"elapsed_hundredths":104,"frames_per_second":24827.875,"kbytes_per_second":7773261.5,)"
    R"("seconds":1.04,"row_transfer":"avx512bw","display":"none","granularity_kb":64,"cpu":"Intel","version":"0.1",)"
    R"("start":"2026-12-13T02:18:28Z","monotonic_frames_per_second":24767.25,"frame_us_median":16.031,)"
    R"("frame_us_p99":35.967,"frame_us_p99_9":4153.343,"frame_us_max":91178.814,)"
    R"("frames_per_second_1pct_low":27803.25})";

std::string With(const std::string& key, const std::string& value) {
  std::string line = Current;
  // at skips the quote, the key, the quote and the colon, key.size() + 3 characters; the closing
  // quote and colon in the search keep frames from matching frames_per_second.
  const std::size_t at = line.find("\"" + key + "\":") + key.size() + 3;
  // A string value is spanned through its closing quote, so the replaced text includes both
  // quotes; any other value ends at the next comma or closing brace.
  const std::size_t end = line.find_first_of(",}", line[at] == '"' ? line.find('"', at + 1) : at);
  return line.replace(at, end - at, value);
}

std::string Added(const std::string& key, const std::string& value) {
  // Drops the closing brace and appends the key, so an existing key given here appears twice.
  return Current.substr(0, Current.size() - 1) + ",\"" + key + "\":" + value + "}";
}

TEST(ReportTool, EachBadKeyMakesTheLineBadAndIsNamed) {
  struct Case {
    std::string Line;
    std::string Reason;
  };
  // Long enough that a reason shows the value cut short after a few characters.
  const std::string big(200, 'x');
  // Each line breaks one key of Current, and the reason names that key with its value as the tool
  // prints it, so 1e300 reads 1e+300; 1e400 is beyond a double and the row_transfer line has an x
  // after its closing brace, so both fail as not JSON.
  const Case cases[] = {
      {With("frames_per_second", "-5"), "\"frames_per_second\": -5 is not above 0"},
      {With("monotonic_frames_per_second", "0"), "\"monotonic_frames_per_second\": 0 is not above 0"},
      {With("monotonic_frames_per_second", "-3"), "\"monotonic_frames_per_second\": -3 is not above 0"},
      {With("monotonic_frames_per_second", "\"fast\""), "\"monotonic_frames_per_second\": \"fast\" is not a number"},
      {With("frames", "-1"), "\"frames\": -1 is not a whole number from 0 to 2147483647"},
      {With("frames", "1.5"), "\"frames\": 1.5 is not a whole number from 0 to 2147483647"},
      {With("frames", "2147483648"), "\"frames\": 2147483648 is not a whole number from 0 to 2147483647"},
      {With("frame_us_p99", "-1"), "\"frame_us_p99\": -1 is below 0"},
      {With("frame_us_p99", "10"), "\"frame_us_p99\": 10 is below \"frame_us_median\": 16.031"},
      {With("frame_us_max", "100"), "\"frame_us_max\": 100 is below \"frame_us_p99_9\": 4153.343"},
      {With("frames_per_second", "1e300"), "\"frames_per_second\": 1e+300 is beyond any run (1e15 or more)"},
      {With("frames_per_second", "1e400"), "not JSON"},
      {With("frames_per_second_1pct_low", "0"), "\"frames_per_second_1pct_low\": 0 is not above 0"},
      {With("seconds", "true"), "\"seconds\": true is not a number"},
      {With("elapsed_hundredths", "0"),
       "\"elapsed_hundredths\": 0 is not a whole number of hundredths from -8639999 to 8639999 other than 0"},
      {With("granularity_kb", "0"), "\"granularity_kb\": 0 is not a whole number from 1 to 65535"},
      {With("cpu", R"({"a":1})"), "\"cpu\": {\"a\":1} is not a string"},
      {With("cpu", "[1,2]"), "\"cpu\": [1,2] is not a string"},
      {With("cpu", "123"), "\"cpu\": 123 is not a string"},
      {With("cpu", "null"), "\"cpu\": null is not a string"},
      {With("row_transfer", "\"" + big + "\"") + "x", "not JSON"},
      {With("version", "[\"" + big + "\"]"), "\"version\": [\"xxxxxxxxxxxxxxxxxxxxx\xE2\x80\xA6 is not a string"},
      // Across midnight the program's own rate is negative: with a positive one the line is bad.
      {With("elapsed_hundredths", "-8639900"),
       "\"frames_per_second\": 24827.875 is not below 0 as \"elapsed_hundredths\" is (a run across midnight)"},
      {Added("frames", "1"), "\"frames\" is given twice"},
      {Added("cpu", "\"B\""), "\"cpu\" is given twice"},
  };
  E2e::ScratchDir dir;
  std::string file;
  std::string expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    file += cases[i].Line + "\n";
    expected +=
        "vbebench-report: bad.jsonl:" + std::to_string(i + 1) + ": not a result record: " + cases[i].Reason + "\n";
    // Each line is bad by its one key: the record it was made from is good.
    RunReport::Record record;
    std::string why;
    // ReadRecord rejects each line on its own as well, not only inside the file.
    EXPECT_FALSE(RunReport::ReadRecord(cases[i].Line, record, why)) << cases[i].Line;
  }
  // Good lines: the record as it is, one across midnight, one of the first
  // version, one with figures of no measurable length (null) and a key the
  // record does not write.
  file += Current + "\n";
  // The midnight line becomes good once both rates are negative: the 9 characters of 24827.875 and
  // of 7773261.5 are replaced by -0.3 and -93.75.
  std::string midnight = With("elapsed_hundredths", "-8639900");
  midnight.replace(midnight.find("24827.875"), 9, "-0.3");
  midnight.replace(midnight.find("7773261.5"), 9, "-93.75");
  file += midnight + "\n";
  file += R"({"frames":30,"elapsed_hundredths":150,"frames_per_second":20,"row_transfer":"portable"})"
          "\n";
  // A null monotonic rate is accepted, and that record falls back to frames_per_second 24827.875,
  // the highest below.
  file += With("monotonic_frames_per_second", "null") + "\n";
  // A key the record does not write is ignored.
  file += Added("later_key", "[1]") + "\n";
  E2e::WriteFile(dir.Path() / "bad.jsonl", file);
  E2e::RunResult run;
  Report({"--by", "row_transfer", "bad.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.Err, expected);
  // avx512bw has four good records, three at 24767.25 and one at 24827.875: median 24767.25 shown
  // as 24767.2, quartiles 24767.25 and 24767.25 + 0.25 × 60.625 = 24782.4, IQR about 0.06 % shown
  // as 0.1, and p99 35.967 shown as 36.0.
  EXPECT_EQ(run.Out,
            "row_transfer  runs  median fps   lowest  highest  IQR %  p99 us\n"
            "avx512bw         4     24767.2  24767.2  24827.9    0.1    36.0\n"
            "portable         1        20.0     20.0     20.0    0.0       -\n");
  EXPECT_EQ(run.ExitCode, 0);
}

TEST(ReportTool, ValuesAreCutAndFiguresKeepTheirWidth) {
  E2e::ScratchDir dir;
  // Long, but within the bound on a line's length (1 MiB).
  const std::string longCpu(1000 * 1000, 'C');
  E2e::WriteFile(dir.Path() / "runs.jsonl", With("cpu", "\"" + longCpu + "\"") + "\n" +
                                                With("monotonic_frames_per_second", "999999999999999") + "\n");
  E2e::RunResult run;
  Report({"--by", "cpu", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // The cpu column is cut to 47 characters and a marker, while figures are never cut:
  // 999999999999999.0 widens every number column to fit it.
  EXPECT_EQ(run.Out,
            "cpu                                               runs         median fps             lowest"
            "            highest  IQR %  p99 us\n" +
                std::string(47, 'C') +
                "\xE2\x80\xA6     1            24767.2            24767.2            24767.2    0.0    36.0\n"
                "Intel                                                1  999999999999999.0  999999999999999.0"
                "  999999999999999.0    0.0    36.0\n");
}

TEST(ReportTool, CommandLineAsPeopleTypeIt) {
  E2e::ScratchDir dir;
  const std::string runs = Current + "\n" + With("row_transfer", "\"sse2\"") + "\n";
  E2e::WriteFile(dir.Path() / "runs.jsonl", runs);
  E2e::WriteFile(dir.Path() / "samples.csv",
                 "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max\n"
                 "0.100000,2650,26500.00,13.343,18.111,8042.839\n");
  E2e::RunResult run;
  // The table that every case marked "=" must reproduce.
  const std::string byTransfer = Report({"--by", "row_transfer", "runs.jsonl"}, dir.Path(), run);
  ASSERT_EQ(run.ExitCode, 0);
  struct Case {
    std::vector<std::string> Args;
    std::string Stdin;
    int Code;
    std::string Out;  // "=" for the table by row_transfer
    std::string Err;  // the first line of standard error
  };
  // - reads standard input, and after -- it is still standard input; the unknown-key error lists
  // the record's keys in the order of the line.
  const Case cases[] = {
      {{"--by=row_transfer", "runs.jsonl"}, "", 0, "=", ""},
      {{"--by", "row_transfer", "-"}, runs, 0, "=", ""},
      {{"--by=row_transfer", "--", "-"}, runs, 0, "=", ""},
      {{"--by", "row_transfer,nonexistent_key", "runs.jsonl"},
       "",
       64,
       "",
       "vbebench-report: --by: no key \"nonexistent_key\" in a record; the keys: frames,elapsed_hundredths,"
       "frames_per_second,kbytes_per_second,seconds,row_transfer,display,granularity_kb,cpu,version,start,"
       "monotonic_frames_per_second,frame_us_median,frame_us_p99,frame_us_p99_9,frame_us_max,"
       "frames_per_second_1pct_low"},
      {{"--by=bogus", "runs.jsonl"}, "", 64, "", "vbebench-report: --by: no key \"bogus\" in a record; the keys: "},
      {{"--json=yes", "runs.jsonl"}, "", 64, "", "vbebench-report: --json: takes no value"},
      {{"--svg=", "runs.jsonl"}, "", 64, "", "vbebench-report: --svg: needs a file name"},
      {{"samples.csv"},
       "",
       65,
       "",
       "vbebench-report: samples.csv: a samples log, not result records: draw it alone with --svg OUT samples.csv"},
      {{"--compare", "runs.jsonl"}, "", 64, "", "vbebench-report: --compare: needs two files, or --by KEY with two"},
      {{"--compare", "--by", "cpu,display", "A", "B", "runs.jsonl"},
       "",
       64,
       "",
       "vbebench-report: --compare: --by takes one key"},
  };
  for (const Case& c : cases) {
    // Each case runs with no extra environment and its own standard input.
    run = E2e::Run(VBEBENCH_REPORT_EXE, c.Args, dir.Path(), {}, c.Stdin);
    const std::string what = testing::PrintToString(c.Args);
    EXPECT_EQ(run.ExitCode, c.Code) << what;
    EXPECT_EQ(run.Out, c.Out == "=" ? byTransfer : c.Out) << what;
    if (c.Err.empty()) {
      EXPECT_EQ(run.Err, "") << what;
    } else {
      // Only the first line of the error is checked, as a prefix.
      EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << what << run.Err;
    }
  }
  // A samples log alone is one line, and nothing else.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"samples.csv"}, dir.Path());
  // A samples log without --svg gives exactly one line of error.
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;

  // --help names every exit code that the man page does.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--help"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0);
  const std::string man = E2e::ReadFile(fs::path(VBEBENCH_SOURCE_DIR) / "man/vbebench-report.1");
  // The EXIT STATUS section runs up to the EXAMPLES heading.
  const std::string exitStatus =
      man.substr(man.find(".SH EXIT STATUS"), man.find(".SH EXAMPLES") - man.find(".SH EXIT STATUS"));
  for (const std::string code : {"0", "64", "65", "66", "69", "70", "73", "74"}) {
    // A code must stand alone, after the start, a space or a newline and before a space or a
    // newline, so it is not found inside a longer number.
    const std::regex named("(^|[ \n])" + code + "[ \n]");
    // Only the help text from "Exit codes" on is searched.
    EXPECT_TRUE(std::regex_search(run.Out.substr(run.Out.find("Exit codes")), named)) << code;
    EXPECT_TRUE(std::regex_search(exitStatus, named)) << code;
  }
}

TEST(ReportTool, SamplesChartsThatReadWell) {
  if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot";
  E2e::ScratchDir dir;
  const std::string header = "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max\n";
  E2e::WriteFile(dir.Path() / "one.csv", header + "0.100000,2650,26500.00,13.343,18.111,8042.839\n");
  E2e::WriteFile(dir.Path() / "header.csv", header);
  // Two rows at the same time cover no time, which the chart refuses too.
  E2e::WriteFile(dir.Path() / "still.csv", header + "0.1,5,50.00,1,2,3\n0.1,5,50.00,1,2,3\n");
  // 150 s in 100 ms steps with one stall of 158 ms.
  std::string log = header;
  // Row 700 is the stall: 5 frames, 50 per second and 158000 us for p99 and max; the other rows
  // alternate p99 between 18.111 and 19.5 with a max of 30.
  for (int i = 1; i <= 1500; ++i) {
    char row[120];
    const bool stall = i == 700;
    std::snprintf(row, sizeof row, "%.6f,%d,%.2f,13.343,%s,%s\n", i / 10.0, stall ? 5 : 5000,
                  stall ? 50.0 : 50000.0 + (i % 7) * 10,
                  stall   ? "158000.000"
                  : i % 2 ? "18.111"
                          : "19.5",
                  stall ? "158000.000" : "30.000");
    log += row;
  }
  E2e::WriteFile(dir.Path() / "stall.csv", log);
  E2e::RunResult run;
  for (const auto& [name, rows] :
       {std::pair<std::string, std::string>{"one.csv", "1"}, {"header.csv", "0"}, {"still.csv", "2 over no time"}}) {
    Report({"--svg", "out.svg", name}, dir.Path(), run);
    EXPECT_EQ(run.ExitCode, 65) << name;
    // The message gives the row count, or says the two rows cover no time.
    EXPECT_EQ(run.Err,
              "vbebench-report: " + name + ": too few rows for a chart: " + rows + " (at least 2 over some time)\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "out.svg"));
  }
  // The frame axis tops just above the usual p99 of 19.5 and below 25, leaving the stall as the
  // one step beyond it.
  const ReportCharts::SamplesPlot plot = ReportCharts::Samples(log);
  EXPECT_GT(plot.FrameAxisTop, 19.5);
  EXPECT_LT(plot.FrameAxisTop, 25);
  EXPECT_EQ(plot.Beyond, 1u);
  Report({"--svg", "stall.svg", "stall.csv"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "");
  const std::string svg = E2e::ReadFile(dir.Path() / "stall.svg");
  EXPECT_NE(svg.find("p99 beyond the axis (1 step)"), std::string::npos);
  // The frame-time axis's tics stop near the p99.9, far below the stall.
  EXPECT_EQ(svg.find("> 60000<"), std::string::npos);
  EXPECT_EQ(svg.find("> 100000<"), std::string::npos);
  EXPECT_NE(svg.find("> 15<"), std::string::npos);
}

}  // namespace
