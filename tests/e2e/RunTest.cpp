// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// The refusal of a bad setting ends with exit code 64 even when standard
// error is a pipe that nobody reads any more.
TEST(Run, BadSettingWithStandardErrorClosedStillExits64) {
  E2e::ScratchDir dir;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(ends[1], 2);
    signal(SIGPIPE, SIG_DFL);
    if (chdir(dir.Path().c_str()) != 0) _exit(126);
    char* argv[] = {const_cast<char*>(VBEBENCH_EXE), nullptr};
    char setting[] = "VBEBENCH_FRAMES=0";
    char* envp[] = {setting, nullptr};
    execve(VBEBENCH_EXE, argv, envp);
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 64);
}

}  // namespace
