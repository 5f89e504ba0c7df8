// SPDX-License-Identifier: MIT
// vbebench-report over result files, as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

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

std::string Report(const std::vector<std::string>& args, const fs::path& dir, E2e::RunResult& run,
                   const std::map<std::string, std::string>& env = {}) {
  run = E2e::Run(VBEBENCH_REPORT_EXE, args, dir, env);
  return run.Out;
}

TEST(ReportTool, TableOfGroupsWithBadLinesReported) {
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Fixture);
  E2e::RunResult run;
  EXPECT_EQ(Report({"runs.jsonl"}, dir.Path(), run),
            "cpu  row_transfer  display  version  runs  median fps  lowest  highest  IQR %  p99 us\n"
            "A    portable      none     1           1       500.0   500.0    500.0    0.0  2500.0\n"
            "A    sse2          none     1           4      1150.0  1000.0   1300.0   13.0  1050.0\n"
            "B    portable      window   0.1         1        20.0    20.0     20.0    0.0       -\n");
  EXPECT_EQ(run.Err,
            "vbebench-report: runs.jsonl:4: not a result record: not JSON\n"
            "vbebench-report: runs.jsonl:6: not a result record: no frames per second\n");
  EXPECT_EQ(run.ExitCode, 0);

  EXPECT_EQ(Report({"--by", "display,granularity_kb", "runs.jsonl"}, dir.Path(), run),
            "display  granularity_kb  runs  median fps  lowest  highest  IQR %  p99 us\n"
            "none     -                  5      1100.0   500.0   1300.0   18.2  1100.0\n"
            "window   64                 1        20.0    20.0     20.0    0.0       -\n");

  const nlohmann::json json = nlohmann::json::parse(Report({"--json", "runs.jsonl"}, dir.Path(), run));
  EXPECT_EQ(run.ExitCode, 0);
  ASSERT_EQ(json["groups"].size(), 3u);
  EXPECT_EQ(json["by"], nlohmann::json({"cpu", "row_transfer", "display", "version"}));
  EXPECT_EQ(json["groups"][1]["values"]["row_transfer"], "sse2");
  EXPECT_EQ(json["groups"][1]["runs"], 4);
  EXPECT_EQ(json["groups"][1]["median_frames_per_second"], 1150.0);
  EXPECT_TRUE(json["groups"][2]["median_frame_us_p99"].is_null());
}

TEST(ReportTool, ExitCodes) {
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Fixture);
  E2e::WriteFile(dir.Path() / "bad.jsonl", "[1,2]\n{\"frames\":\"many\",\"frames_per_second\":3}\n");
  E2e::RunResult run;
  Report({"bad.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 65);
  EXPECT_EQ(run.Err,
            "vbebench-report: bad.jsonl:1: not a result record: not a JSON object\n"
            "vbebench-report: bad.jsonl:2: not a result record: no number of frames\n"
            "vbebench-report: no result record read\n");
  // A file that cannot be opened is said so; the others are still summed up.
  Report({"missing.jsonl", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 66);
  EXPECT_EQ(run.Err.rfind("vbebench-report: missing.jsonl: cannot open: No such file or directory\n", 0), 0u);
  EXPECT_NE(run.Out.find("sse2"), std::string::npos);
  Report({"missing.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 66);
  Report({"--by", "cpu,", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 64);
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
  E2e::WriteFile(dir.Path() / "samples.csv",
                 "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max\n"
                 "0.100,1000,10000.00,95.000,120.000,300.000\n"
                 "0.200,0,0.00,,,\n"
                 "0.250,400,8000.00,100.000,130.000,150000.000\n");
  E2e::RunResult run;
  Report({"--svg", "groups.svg", "runs.jsonl"}, dir.Path(), run);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(E2e::ReadFile(dir.Path() / "groups.svg").find("<svg"), std::string::npos);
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
  EXPECT_EQ(RunReport::Quantile({}, 0.5), 0);
  EXPECT_EQ(RunReport::Quantile({7}, 0.25), 7);
  EXPECT_EQ(RunReport::Quantile({1, 2, 3, 4}, 0.5), 2.5);
  EXPECT_EQ(RunReport::Quantile({1, 2, 3, 4}, 0.25), 1.75);
  EXPECT_EQ(RunReport::Quantile({1, 2, 3, 4}, 1), 4);
}

}  // namespace
