// SPDX-License-Identifier: MIT
// The machine's frame times: the record's keys and the samples log, as a
// script would read them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const char* const Keys[] = {"frames",
                            "elapsed_hundredths",
                            "frames_per_second",
                            "kbytes_per_second",
                            "seconds",
                            "row_transfer",
                            "display",
                            "granularity_kb",
                            "cpu",
                            "version",
                            "start",
                            "monotonic_frames_per_second",
                            "frame_us_median",
                            "frame_us_p99",
                            "frame_us_p99_9",
                            "frame_us_max",
                            "frames_per_second_1pct_low"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run of about 0.4 s, with and without a scripted time of day: every key
// in order, frame times in order, the monotonic rate from the seconds, and a
// samples log whose frames add up to the record's.
TEST(FrameTimes, RecordAndSamplesAgree) {
  E2e::SceneDir scene;
  const struct {
    const char* What;
    const char* Clock;
  } cases[] = {{"host clock", nullptr}, {"scripted clock", "10:00:00.00,10:00:07.00"}};
  for (const auto& c : cases) {
    const fs::path result = scene.Path() / (std::string(c.What) + ".jsonl");
    const fs::path samples = scene.Path() / (std::string(c.What) + ".csv");
    std::map<std::string, std::string> env = {{"VBEBENCH_DISPLAY", "none"},
                                              {"VBEBENCH_SECONDS", "0.35"},
                                              {"VBEBENCH_RESULT", result.string()},
                                              {"VBEBENCH_SAMPLES", samples.string()}};
    if (c.Clock != nullptr) env["VBEBENCH_CLOCK"] = c.Clock;
    const E2e::RunResult run = E2e::RunBench(scene.Path(), env);
    ASSERT_EQ(run.ExitCode, 0) << c.What << run.Out << run.Err;
    EXPECT_EQ(run.Err, "");

    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(E2e::ReadFile(result));
    std::vector<std::string> keys;
    for (const auto& item : record.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(Keys), std::end(Keys))) << c.What;
    const auto figure = [&](const char* key) { return record[key].get<double>(); };
    const double frames = figure("frames");
    EXPECT_GT(figure("frame_us_median"), 0) << c.What;
    EXPECT_LE(figure("frame_us_median"), figure("frame_us_p99")) << c.What;
    EXPECT_LE(figure("frame_us_p99"), figure("frame_us_p99_9")) << c.What;
    EXPECT_LE(figure("frame_us_p99_9"), figure("frame_us_max")) << c.What;
    EXPECT_EQ(figure("monotonic_frames_per_second"), frames / figure("seconds")) << c.What;
    EXPECT_EQ(figure("frames_per_second_1pct_low"), 1e6 / figure("frame_us_p99")) << c.What;
    // Real time, whatever the time of day says: the run took about 0.35 s.
    EXPECT_GT(figure("seconds"), 0.3) << c.What;
    EXPECT_LT(figure("seconds"), 5) << c.What;
    // The frames' times add up to the run's, so the median frame is no
    // longer than the average one and the longest no longer than the run.
    EXPECT_LE(figure("frame_us_max"), figure("seconds") * 1e6) << c.What;
    if (c.Clock != nullptr) {
      EXPECT_EQ(figure("elapsed_hundredths"), 700);
    }

    const std::vector<std::string> lines = Lines(E2e::ReadFile(samples));
    ASSERT_GE(lines.size(), 4u) << c.What;
    EXPECT_EQ(lines[0], "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max");
    double counted = 0;
    double lastSeconds = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      double seconds = 0;
      double framesThen = 0;
      ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lf,%lf,", &seconds, &framesThen), 2) << lines[i];
      if (i + 1 < lines.size()) {
        EXPECT_NEAR(seconds, 0.1 * static_cast<double>(i), 1e-9) << lines[i];
      }
      EXPECT_GT(seconds, lastSeconds) << lines[i];
      lastSeconds = seconds;
      counted += framesThen;
    }
    EXPECT_EQ(counted, frames) << c.What;
    EXPECT_NEAR(lastSeconds, figure("seconds"), 0.05) << c.What;
  }
}

// The samples log's path is judged at start; a log that cannot be written
// at the end is reported, with the report on standard output.
TEST(FrameTimes, SamplesPathJudgedAtStartAndWritesChecked) {
  E2e::SceneDir scene;
  const fs::path fifo = scene.Path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (scene.Path() / "none").string();
  const struct {
    std::string Path;
    std::string Why;
  } refused[] = {{scene.Path().string(), "Is a directory"},
                 {fifo.string(), "a FIFO that no process reads"},
                 {missing + "/s.csv", "its directory \"" + missing + "\": No such file or directory"}};
  for (const auto& c : refused) {
    const E2e::RunResult run = E2e::RunBench(
        scene.Path(), {{"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "3"}, {"VBEBENCH_SAMPLES", c.Path}});
    EXPECT_EQ(run.ExitCode, 64) << c.Path;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "vbebench: VBEBENCH_SAMPLES: cannot open \"" + c.Path + "\": " + c.Why + "\n");
  }
  // A run that ends before its first interval leaves a log that was there
  // as it was.
  E2e::WriteFile(scene.Path() / "kept.csv", "an earlier log\n");
  const E2e::RunResult noVbe = E2e::RunBench(
      scene.Path(), {{"VBEBENCH_VBE", "absent"}, {"VBEBENCH_SAMPLES", (scene.Path() / "kept.csv").string()}});
  EXPECT_EQ(noVbe.ExitCode, 1);
  EXPECT_EQ(E2e::ReadFile(scene.Path() / "kept.csv"), "an earlier log\n");
  const E2e::RunResult full = E2e::RunBench(scene.Path(), {{"VBEBENCH_DISPLAY", "none"},
                                                           {"VBEBENCH_FRAMES", "3"},
                                                           {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"},
                                                           {"VBEBENCH_SAMPLES", "/dev/full"}});
  EXPECT_EQ(full.ExitCode, 74);
  EXPECT_NE(full.Out.find("3.00 Frames per second\n"), std::string::npos) << full.Out;
  EXPECT_EQ(full.Err, "vbebench: VBEBENCH_SAMPLES: cannot write \"/dev/full\": No space left on device\n");
}

}  // namespace
