// SPDX-License-Identifier: MIT
// What the programs do with their arguments, and the settings refused before
// anything runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// The line count of a text that ends with a line break.
std::size_t Lines(const std::string& text) {
  // A final line without a break is not counted; empty text gives 0.
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(Start, HelpAndVersionPrintAndEndWithoutRunning) {
  E2e::ScratchDir dir;
  // Trace and result files are asked for, so any real start would leave a file in the otherwise
  // empty directory.
  const std::map<std::string, std::string> env = {{"VBEBENCH_TRACE", "trace.txt"}, {"VBEBENCH_RESULT", "r.jsonl"}};
  // The long and short help options must behave alike.
  for (const char* help : {"--help", "-h"}) {
    const E2e::RunResult run = E2e::Run(VBEBENCH_EXE, {help}, dir.Path(), env);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("usage: vbebench", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("VBEBENCH_RESULT="), std::string::npos);
    EXPECT_EQ(run.Err, "");
  }
  const E2e::RunResult version = E2e::Run(VBEBENCH_EXE, {"--version"}, dir.Path(), env);
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out.rfind("vbebench 0.", 0), 0u) << version.Out;
  EXPECT_EQ(Lines(version.Out), 1u);
  EXPECT_EQ(version.Err, "");
  // Nothing of the machine was powered on: no trace, no result file.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(Start, AnyOtherArgumentIsRefusedAndNothingRuns) {
  // A full scene and settings for a one-frame run, so the run could succeed if an argument were
  // wrongly accepted. Only with these do the absent trace and result files show that nothing ran.
  E2e::SceneDir scene;
  const std::map<std::string, std::string> env = {{"VBEBENCH_TRACE", "trace.txt"},
                                                  {"VBEBENCH_RESULT", "r.jsonl"},
                                                  {"VBEBENCH_DISPLAY", "none"},
                                                  {"VBEBENCH_FRAMES", "1"}};
  // An unknown word, an unknown short option, help followed by an extra argument, and an empty
  // argument.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"foo"}, {"-v"}, {"--help", "x"}, {""}}) {
    const E2e::RunResult run = E2e::Run(VBEBENCH_EXE, args, scene.Path(), env);
    EXPECT_EQ(run.ExitCode, 64) << args[0];
    EXPECT_EQ(run.Out, "");
    // The refusal is a single line on standard error, with the program's prefix.
    EXPECT_EQ(run.Err.rfind("vbebench: ", 0), 0u) << run.Err;
    EXPECT_EQ(Lines(run.Err), 1u) << run.Err;
    EXPECT_FALSE(fs::exists(scene.Path() / "trace.txt"));
    EXPECT_FALSE(fs::exists(scene.Path() / "r.jsonl"));
  }
}

// Settings that would fail only later are refused at start: one line naming
// the variable, exit 64, nothing on standard output, nothing made.
TEST(Start, PathsThatCannotBeUsedAreRefusedAtStart) {
  E2e::SceneDir scene;
  // Paths under a missing directory, under a regular file, or in an absolute directory that does
  // not exist; trace and result paths that name existing scene directories; and a row-transfer
  // value that is refused.
  const struct {
    const char* Name;
    std::string Value;
  } cases[] = {
      {"VBEBENCH_SCREENSHOT", "missing/shot.png"},
      {"VBEBENCH_SCREENSHOT", "PAL/QUILX.PAL/shot.png"},
      {"VBEBENCH_SCREENSHOT", "/no such directory/shot.png"},
      {"VBEBENCH_TRACE", "missing/trace.txt"},
      {"VBEBENCH_TRACE", "PAL"},
      {"VBEBENCH_RESULT", "missing/r.jsonl"},
      {"VBEBENCH_RESULT", "GFX"},
      {"VBEBENCH_ROW_TRANSFER", "mmx"},
  };
  for (const auto& c : cases) {
    // Each case starts from the same valid settings and changes only one, so the refusal can be
    // tied to that variable, whose name must open the message.
    std::map<std::string, std::string> env = {{"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "1"}};
    env[c.Name] = c.Value;
    const E2e::RunResult run = E2e::RunBench(scene.Path(), env);
    EXPECT_EQ(run.ExitCode, 64) << c.Name << "=" << c.Value;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("vbebench: " + std::string(c.Name), 0), 0u) << run.Err;
    EXPECT_EQ(Lines(run.Err), 1u) << run.Err;
    // The program must not create a missing parent directory while refusing.
    EXPECT_FALSE(fs::exists(scene.Path() / "missing"));
  }
}

TEST(Start, ScreenshotDirectoryThatCannotBeWrittenIsRefused) {
  // Permission bits do not stop root, so the refusal could not be seen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes any directory";
  E2e::SceneDir scene;
  fs::create_directory(scene.Path() / "locked");
  // The owner keeps read and search but has no write; ScratchDir's cleanup adds write back before
  // removal.
  fs::permissions(scene.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const E2e::RunResult run = E2e::RunBench(
      scene.Path(), {{"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "1"}, {"VBEBENCH_SCREENSHOT", "locked/s.png"}});
  EXPECT_EQ(run.ExitCode, 64);
  EXPECT_EQ(run.Err.rfind("vbebench: VBEBENCH_SCREENSHOT", 0), 0u) << run.Err;
}

TEST(Start, TraceStartsEmptyForEachRun) {
  E2e::SceneDir scene;
  const fs::path trace = scene.Path() / "trace.txt";
  // This stale content must be replaced, not added to.
  E2e::WriteFile(trace, "left from before\n");
  const std::map<std::string, std::string> env = {{"VBEBENCH_DISPLAY", "none"},
                                                  {"VBEBENCH_FRAMES", "2"},
                                                  {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"},
                                                  {"VBEBENCH_TRACE", trace.string()}};
  ASSERT_EQ(E2e::RunBench(scene.Path(), env).ExitCode, 0);
  const std::string first = E2e::ReadFile(trace);
  // The trace begins with the run's own entry, not with the stale line.
  EXPECT_EQ(first.rfind("int 10 ax=4F00 ", 0), 0u) << first.substr(0, 40);
  ASSERT_EQ(E2e::RunBench(scene.Path(), env).ExitCode, 0);
  // With the clock fixed, a second run writes the same trace. This shows the file was truncated
  // again rather than extended.
  EXPECT_EQ(E2e::ReadFile(trace), first);
}

TEST(SceneTool, HelpVersionAndOptionsMakeNothing) {
  E2e::ScratchDir dir;
  const E2e::RunResult help = E2e::Run(VBEBENCH_SCENE_EXE, {"--help"}, dir.Path());
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("usage: vbebench-scene", 0), 0u) << help.Out;
  const E2e::RunResult version = E2e::Run(VBEBENCH_SCENE_EXE, {"--version"}, dir.Path());
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out.rfind("vbebench-scene 0.", 0), 0u) << version.Out;
  EXPECT_EQ(Lines(version.Out), 1u);
  // An unknown option, an option before a directory, a trailing "-", no argument, two directories,
  // and "--" with nothing after it: each is a usage error with exit 64.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-x"}, {"--force", "d"}, {"d", "-"}, {}, {"a", "b"}, {"--"}}) {
    const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, args, dir.Path());
    EXPECT_EQ(run.ExitCode, 64) << (args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("usage: vbebench-scene"), std::string::npos) << run.Err;
  }
  // None of the help, version or refused calls made anything in the directory.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(SceneTool, WritesTheSceneAndSaysWhere) {
  E2e::ScratchDir dir;
  // "--" ends the options, so "-scene" is taken as the directory and made relative to the working
  // directory.
  const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, {"--", "-scene"}, dir.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // One line of output names where the scene went.
  EXPECT_EQ(Lines(run.Out), 1u);
  EXPECT_NE(run.Out.find("-scene"), std::string::npos) << run.Out;
  EXPECT_TRUE(fs::is_regular_file(dir.Path() / "-scene" / "PAL" / "QUILX.PAL"));
  EXPECT_TRUE(fs::is_regular_file(dir.Path() / "-scene" / "GFX" / "QUILX1-4.CLB"));
}

}  // namespace
