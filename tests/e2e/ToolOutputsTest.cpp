// SPDX-License-Identifier: MIT
// The tools' outputs held to the program's standard: vbebench-report's
// chart and vbebench-scene's files judged before any work, written whole
// through a temporary that never stays, the mode of a replaced file kept,
// and standard output checked at exit. Also the report's reading of files
// that are not what they seem.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Every entry below dir: its type and mode, and a regular file's bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const fs::file_status status = entry.symlink_status();
    std::string what =
        std::to_string(static_cast<int>(status.type())) + ":" + std::to_string(static_cast<int>(status.permissions()));
    if (status.type() == fs::file_type::regular) what += ":" + E2e::ReadFile(entry.path());
    entries[fs::relative(entry.path(), dir).string()] = what;
  }
  return entries;
}

const char Record[] =
    R"({"frames":100,"frames_per_second":100,"seconds":1,"row_transfer":"sse2","display":"none","cpu":"A","version":"1","monotonic_frames_per_second":1000,"frame_us_p99":1200})"
    "\n";

enum class Target { Fifo, ReadOnly, Directory };

// Makes the target at path.
void Make(Target target, const fs::path& path) {
  fs::create_directories(path.parent_path());
  switch (target) {
    case Target::Fifo: mkfifo(path.c_str(), 0644); break;
    case Target::ReadOnly:
      E2e::WriteFile(path, "earlier\n");
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case Target::Directory: fs::create_directory(path); break;
  }
}

const struct {
  Target To;
  const char* Why;
} Targets[] = {{Target::Fifo, "not a regular file"},
               {Target::ReadOnly, "the file is read-only"},
               {Target::Directory, "Is a directory"}};

// A chart's place that cannot take it: refused before anything is read,
// nothing made or changed. A device in its place is refused as the FIFO is
// (not a regular file); the tests never write to a real device.
TEST(ToolOutputs, TheReportJudgesTheChartsPlaceAtStart) {
  if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot";
  for (const auto& c : Targets) {
    SCOPED_TRACE(c.Why);
    E2e::ScratchDir dir;
    E2e::WriteFile(dir.Path() / "runs.jsonl", Record);
    Make(c.To, dir.Path() / "out.svg");
    const auto before = Snapshot(dir.Path());
    const E2e::RunResult run = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "out.svg", "runs.jsonl"}, dir.Path());
    EXPECT_EQ(run.ExitCode, 73);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, std::string("vbebench-report: --svg: cannot write \"out.svg\": ") + c.Why + "\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
  // Neither a file read nor standard output's file is drawn over.
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Record);
  fs::create_symlink("runs.jsonl", dir.Path() / "link.svg");
  E2e::WriteFile(dir.Path() / "out.svg", "earlier");
  const auto before = Snapshot(dir.Path());
  E2e::RunResult run = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "link.svg", "runs.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 73);
  EXPECT_EQ(run.Err, "vbebench-report: --svg: \"link.svg\" is the file read as \"runs.jsonl\"\n");
  run = E2e::Run("/bin/sh", {"-c", "exec \"$0\" --svg out.svg runs.jsonl >>out.svg", VBEBENCH_REPORT_EXE}, dir.Path());
  EXPECT_EQ(run.ExitCode, 73);
  EXPECT_EQ(run.Err, "vbebench-report: --svg names the file that standard output writes to: \"out.svg\"\n");
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Drawing that fails leaves no temporary; a chart replaced keeps its mode.
TEST(ToolOutputs, TheReportsChartIsWholeAndLeavesNoTemporary) {
  if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot";
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Record);
  E2e::WriteFile(dir.Path() / "header.csv",
                 "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max\n");
  E2e::WriteFile(dir.Path() / "out.svg", "earlier");
  fs::permissions(dir.Path() / "out.svg", fs::perms::owner_read | fs::perms::owner_write);
  auto before = Snapshot(dir.Path());
  // A gnuplot that fails, and a samples log too short to draw.
  const E2e::ScratchDir bin;
  E2e::WriteFile(bin.Path() / "gnuplot", "#!/bin/sh\ncat >/dev/null\necho '<svg' \nexit 1\n");
  fs::permissions(bin.Path() / "gnuplot", fs::perms::owner_all);
  const std::map<std::string, std::string> failing{{"PATH", bin.Path().string() + ":/usr/bin:/bin"}};
  E2e::RunResult run = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "out.svg", "runs.jsonl"}, dir.Path(), failing);
  EXPECT_EQ(run.ExitCode, 70);
  EXPECT_EQ(run.Err, "vbebench-report: --svg: gnuplot failed\n");
  EXPECT_EQ(Snapshot(dir.Path()), before);
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "out.svg", "header.csv"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 65);
  EXPECT_EQ(Snapshot(dir.Path()), before);
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "out.svg", "runs.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(E2e::ReadFile(dir.Path() / "out.svg").find("<svg"), std::string::npos);
  EXPECT_EQ(fs::status(dir.Path() / "out.svg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  before.erase("out.svg");
  auto after = Snapshot(dir.Path());
  after.erase("out.svg");
  EXPECT_EQ(after, before);
}

// A report ended by a signal while gnuplot draws removes the temporaries.
TEST(ToolOutputs, TheReportEndedBySignalLeavesNoTemporary) {
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Record);
  E2e::WriteFile(dir.Path() / "bin" / "gnuplot", "#!/bin/sh\nexec sleep 3\n");
  fs::permissions(dir.Path() / "bin" / "gnuplot", fs::perms::owner_all);
  const auto before = Snapshot(dir.Path());
  const E2e::RunResult run = E2e::Run(
      "/bin/sh",
      {"-c", "\"$0\" --svg out.svg runs.jsonl >/dev/null & sleep 1; kill $!; wait $!; echo $?", VBEBENCH_REPORT_EXE},
      dir.Path(), {{"PATH", (dir.Path() / "bin").string() + ":/usr/bin:/bin"}});
  EXPECT_EQ(run.Out, "143\n");
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

// The scene's places judged before any file is written.
TEST(ToolOutputs, TheSceneToolJudgesEveryPlaceAtStart) {
  for (const auto& c : Targets) {
    SCOPED_TRACE(c.Why);
    E2e::ScratchDir dir;
    Make(c.To, dir.Path() / "s" / "TITLE" / "TITLE2.CLB");
    const auto before = Snapshot(dir.Path());
    const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, {"s"}, dir.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, std::string("vbebench-scene: cannot write the scene: s/TITLE/TITLE2.CLB: ") + c.Why + "\n");
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "s", "a file");
  const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, {"s/deeper"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "vbebench-scene: cannot write the scene: s: Not a directory\n");
  EXPECT_EQ(E2e::ReadFile(dir.Path() / "s"), "a file");
}

// A scene file replaced keeps its mode; nothing else is left beside it.
TEST(ToolOutputs, TheSceneToolKeepsTheModeOfAFileItReplaces) {
  E2e::ScratchDir dir;
  ASSERT_EQ(E2e::Run(VBEBENCH_SCENE_EXE, {"s"}, dir.Path()).ExitCode, 0);
  const fs::path palette = dir.Path() / "s" / "PAL" / "QUILX.PAL";
  fs::permissions(palette, fs::perms::owner_read | fs::perms::owner_write);
  const auto before = Snapshot(dir.Path());
  const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, {"s"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(Snapshot(dir.Path()), before);
}

// Standard output that takes nothing (/dev/full as standard output only):
// one line, exit code 74, for every text each tool writes there.
TEST(ToolOutputs, AStandardOutputThatFailsIsToldWithExit74) {
  E2e::ScratchDir dir;
  E2e::WriteFile(dir.Path() / "runs.jsonl", Record);
  const struct {
    const char* Program;
    const char* Name;
    const char* Args;
  } cases[] = {{VBEBENCH_REPORT_EXE, "vbebench-report", "--help"},
               {VBEBENCH_REPORT_EXE, "vbebench-report", "--version"},
               {VBEBENCH_REPORT_EXE, "vbebench-report", "runs.jsonl"},
               {VBEBENCH_REPORT_EXE, "vbebench-report", "--json runs.jsonl"},
               {VBEBENCH_SCENE_EXE, "vbebench-scene", "--help"},
               {VBEBENCH_SCENE_EXE, "vbebench-scene", "--version"},
               {VBEBENCH_SCENE_EXE, "vbebench-scene", "s"}};
  for (const auto& c : cases) {
    const E2e::RunResult run =
        E2e::Run("/bin/sh", {"-c", std::string("exec \"$0\" ") + c.Args + " >/dev/full", c.Program}, dir.Path());
    EXPECT_EQ(run.ExitCode, 74) << c.Name << " " << c.Args;
    EXPECT_EQ(run.Err, std::string(c.Name) + ": cannot write standard output: No space left on device\n") << c.Args;
  }
}

// A file that never ends a line, and one whose read fails: each is named
// in one line, and the report ends at once.
TEST(ToolOutputs, TheReportReadsWithABound) {
  E2e::ScratchDir dir;
  E2e::RunResult run = E2e::Run(VBEBENCH_REPORT_EXE, {"/dev/zero"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 65);
  EXPECT_EQ(run.Err,
            "vbebench-report: /dev/zero:1: line longer than 1048576 bytes; the rest of the file is not read\n"
            "vbebench-report: no result record read\n");
  // The records before such a line count.
  E2e::WriteFile(dir.Path() / "long.jsonl", std::string(Record) + std::string(2 << 20, 'x') + "\n" + Record);
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"long.jsonl"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err,
            "vbebench-report: long.jsonl:2: line longer than 1048576 bytes; the rest of the file is not read\n");
  EXPECT_NE(run.Out.find("    1 "), std::string::npos) << run.Out;
  // Reading a process's own memory at address 0 fails.
  run = E2e::Run(VBEBENCH_REPORT_EXE, {"/proc/self/mem"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 66);
  EXPECT_EQ(run.Err, "vbebench-report: /proc/self/mem: cannot read: Input/output error\n");
}

}  // namespace
