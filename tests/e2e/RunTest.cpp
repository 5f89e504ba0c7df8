#include <gtest/gtest.h>

#include "e2e/RunProgram.h"

namespace {

TEST(Run, BadSettingIsRefusedWithExit64) {
  E2e::SceneDir scene;
  const E2e::RunResult run = E2e::RunBench(scene.Path(), {{"VBEBENCH_FRAMES", "zero"}});
  EXPECT_EQ(run.ExitCode, 64);
  EXPECT_NE(run.Err.find("VBEBENCH_FRAMES"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
}

}  // namespace
