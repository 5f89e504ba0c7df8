// The keyboard's sources as a run meets them: the frame script, and standard
// input that is not a terminal.
#include <gtest/gtest.h>

#include "e2e/RunProgram.h"

namespace {

const std::map<std::string, std::string> OneSecond = {{"VBEBENCH_DISPLAY", "none"},
                                                      {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"}};

TEST(Keys, AFrameScriptMakesExactlyThatManyFramesAndIgnoresStandardInput) {
  E2e::SceneDir scene;
  auto env = OneSecond;
  env["VBEBENCH_FRAMES"] = "7";
  const E2e::RunResult run = E2e::RunBench(scene.Path(), env, "x");
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("\n 7.00 Frames per second\n"), std::string::npos) << run.Out;
}

TEST(Keys, APipedByteIsAKeyAndTheEndOfInputIsOneToo) {
  E2e::SceneDir scene;
  for (const std::string input : {"x", ""}) {
    const E2e::RunResult run = E2e::RunBench(scene.Path(), OneSecond, input);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find(" Frames per second\n"), std::string::npos) << run.Out;
  }
}

TEST(Keys, ARefusedSettingRunsNothing) {
  E2e::SceneDir scene;
  const E2e::RunResult run = E2e::RunBench(scene.Path(), {{"VBEBENCH_CLOCK", "10:00:00.00,"}, {"VBEBENCH_TRACE", "t"}});
  EXPECT_EQ(run.ExitCode, 64);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.rfind("vbebench: VBEBENCH_CLOCK: ", 0), 0u) << run.Err;
  EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(scene.Path() / "t"));
}

}  // namespace
