// SPDX-License-Identifier: MIT
// The keyboard's sources as a run meets them: the frame script, and standard
// input that is not a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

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

// Processes that keep every core busy for the life of the object, so that a
// reader thread of the program's is slow to be scheduled.
class BusyNeighbours {
 public:
  BusyNeighbours() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < (cores > 0 ? cores : 2); ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        for (;;) {
          asm volatile("" ::: "memory");
        }
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyNeighbours() {
    for (const pid_t pid : pids_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

 private:
  std::vector<pid_t> pids_;
};

// A key already waiting when the frame loop starts is seen by its first poll:
// one frame, every time, however busy the machine is.
TEST(Keys, AKeyWaitingAtTheStartGivesExactlyOneFrame) {
  E2e::SceneDir scene;
  BusyNeighbours busy;
  const struct {
    E2e::Input Input;
    const char* Text;
  } ways[] = {
      {E2e::Input::FilledPipe, "x"}, {E2e::Input::FilledPipe, ""}, {E2e::Input::File, "x"},
      {E2e::Input::File, ""},        {E2e::Input::Null, ""},
  };
  for (const auto& way : ways) {
    for (int run = 0; run < 12; ++run) {
      const E2e::RunResult result = E2e::RunWith(VBEBENCH_EXE, {}, scene.Path(), OneSecond, way.Text, way.Input);
      ASSERT_EQ(result.ExitCode, 0) << result.Err;
      ASSERT_NE(result.Out.find("\n 1.00 Frames per second\n"), std::string::npos)
          << "input " << static_cast<int>(way.Input) << " \"" << way.Text << "\", run " << run << ":\n"
          << result.Out;
    }
  }
}

// Closed standard descriptors get /dev/null: a closed input is an ended one,
// and the run's own files (the trace here) take no standard descriptor.
TEST(Keys, ClosedStandardDescriptorsEndNormally) {
  E2e::SceneDir scene;
  auto env = OneSecond;
  env["VBEBENCH_TRACE"] = "trace.txt";
  for (const bool closedOutputs : {false, true}) {
    const E2e::RunResult run = E2e::RunWith(VBEBENCH_EXE, {}, scene.Path(), env, "", E2e::Input::Closed, closedOutputs);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    if (!closedOutputs) {
      EXPECT_NE(run.Out.find("\n 1.00 Frames per second\n"), std::string::npos) << run.Out;
    }
    const std::string trace = E2e::ReadFile(scene.Path() / "trace.txt");
    EXPECT_TRUE(trace.ends_with("mode 0003\n")) << trace;
    std::filesystem::remove(scene.Path() / "trace.txt");
  }
}

// Console text written before SIGTERM reaches a file on standard output.
TEST(Keys, ConsoleLinesSurviveSigtermIntoAFile) {
  E2e::SceneDir scene;
  const std::filesystem::path out = scene.Path() / "out.txt";
  const std::filesystem::path trace = scene.Path() / "trace.txt";
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    if (!freopen(out.c_str(), "w", stdout) || chdir(scene.Path().c_str()) != 0) _exit(126);
    setenv("VBEBENCH_DISPLAY", "none", 1);
    setenv("VBEBENCH_TRACE", trace.c_str(), 1);
    signal(SIGTERM, SIG_DFL);
    execl(VBEBENCH_EXE, VBEBENCH_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  // The frame loop runs once the graphics mode is set; the lines come before.
  for (int i = 0; i < 400 && E2e::ReadFile(trace).find("mode 0100") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(input[1]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  const std::string text = E2e::ReadFile(out);
  EXPECT_TRUE(text.starts_with("VESA VBE      : found!\n")) << text;
  EXPECT_TRUE(text.ends_with("SegA          : 40960\n")) << text;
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
