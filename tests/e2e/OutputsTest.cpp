// SPDX-License-Identifier: MIT
// The machine's outputs (the result file, the trace, the screenshot, standard
// output) on targets that cannot take them: judged at start without blocking,
// written whole or not at all, and every failure told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;

const Env Scripted = {
    {"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "3"}, {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"}};

Env With(Env env, const Env& more) {
  for (const auto& [name, value] : more) env[name] = value;
  return env;
}

bool Ran(const E2e::RunResult& run) { return run.Out.find(" Frames per second\n") != std::string::npos; }

// Every entry below dir: its type, and a regular file's bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::regular) what += ":" + E2e::ReadFile(entry.path());
    if (status.type() == fs::file_type::symlink) what += ":" + fs::read_symlink(entry.path()).string();
    entries[fs::relative(entry.path(), dir).string()] = what;
  }
  return entries;
}

// Reads a FIFO on a thread of its own for as long as it lives.
class FifoReader {
 public:
  explicit FifoReader(const fs::path& fifo) : fd_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {
    thread_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        pollfd p{fd_, POLLIN, 0};
        poll(&p, 1, 20);
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) text_.append(buffer, static_cast<std::size_t>(n));
        if (n <= 0 && stop_) return;
      }
    });
  }
  ~FifoReader() { Take(); }
  std::string Take() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
      close(fd_);
    }
    return text_;
  }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};

enum class Target { FifoWithoutReader, FifoWithReader, DevNull, DevFull, Directory, ReadOnlyFile, MissingDirectory };

std::ostream& operator<<(std::ostream& out, Target target) {
  constexpr const char* names[] = {
      "a FIFO without a reader", "a FIFO with a reader", "/dev/null", "/dev/full", "a directory",
      "a read-only file",        "a missing directory"};
  return out << names[static_cast<int>(target)];
}

// Makes the target as out.png in dir; the path to give the setting.
std::string Make(Target target, const fs::path& dir) {
  const fs::path path = dir / "out.png";
  switch (target) {
    case Target::FifoWithoutReader:
    case Target::FifoWithReader: mkfifo(path.c_str(), 0644); break;
    case Target::DevNull: fs::create_symlink("/dev/null", path); break;
    case Target::DevFull: fs::create_symlink("/dev/full", path); break;
    case Target::Directory: fs::create_directory(path); break;
    case Target::ReadOnlyFile:
      E2e::WriteFile(path, "earlier\n");
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case Target::MissingDirectory: return "missing/out.png";
  }
  return "out.png";
}

struct OutputCase {
  const char* Setting;
  Target To;
  int Code;
  const char* Why;  // the end of the one line on standard error; nullptr: none
};

constexpr const char* NoReader = "a FIFO that no process reads";
constexpr const char* NotRegular = "not a regular file";
constexpr const char* IsDirectory = "Is a directory";
constexpr const char* ReadOnly = "the file is read-only";
constexpr const char* NoDirectory = "its directory \"missing\": No such file or directory";
constexpr const char* Full = "No space left on device";

const OutputCase OutputCases[] = {
    {"VBEBENCH_RESULT", Target::FifoWithoutReader, 64, NoReader},
    {"VBEBENCH_RESULT", Target::FifoWithReader, 0, nullptr},
    {"VBEBENCH_RESULT", Target::DevNull, 0, nullptr},
    {"VBEBENCH_RESULT", Target::DevFull, 74, Full},
    {"VBEBENCH_RESULT", Target::Directory, 64, IsDirectory},
    {"VBEBENCH_RESULT", Target::ReadOnlyFile, 64, ReadOnly},
    {"VBEBENCH_RESULT", Target::MissingDirectory, 64, NoDirectory},
    {"VBEBENCH_TRACE", Target::FifoWithoutReader, 64, NoReader},
    {"VBEBENCH_TRACE", Target::FifoWithReader, 0, nullptr},
    {"VBEBENCH_TRACE", Target::DevNull, 0, nullptr},
    {"VBEBENCH_TRACE", Target::DevFull, 74, Full},
    {"VBEBENCH_TRACE", Target::Directory, 64, IsDirectory},
    {"VBEBENCH_TRACE", Target::ReadOnlyFile, 64, ReadOnly},
    {"VBEBENCH_TRACE", Target::MissingDirectory, 64, NoDirectory},
    {"VBEBENCH_SCREENSHOT", Target::FifoWithoutReader, 64, NotRegular},
    {"VBEBENCH_SCREENSHOT", Target::FifoWithReader, 64, NotRegular},
    {"VBEBENCH_SCREENSHOT", Target::DevNull, 64, NotRegular},
    {"VBEBENCH_SCREENSHOT", Target::DevFull, 64, NotRegular},
    {"VBEBENCH_SCREENSHOT", Target::Directory, 64, IsDirectory},
    {"VBEBENCH_SCREENSHOT", Target::ReadOnlyFile, 64, ReadOnly},
    {"VBEBENCH_SCREENSHOT", Target::MissingDirectory, 64, NoDirectory},
};

// The line a refusal at start gives, or a failed write after the run.
std::string ExpectedLine(const OutputCase& c, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  const std::string setting = c.Setting;
  if (c.Code == 74) return "vbebench: " + setting + ": cannot write " + quoted + ": " + c.Why + "\n";
  const std::string what = setting == "VBEBENCH_RESULT"  ? "cannot open " + quoted + " for appending"
                           : setting == "VBEBENCH_TRACE" ? "cannot open " + quoted
                                                         : "cannot write " + quoted;
  return "vbebench: " + setting + ": " + what + ": " + c.Why + "\n";
}

// Each run is limited by the test's timeout: an open that blocks fails it.
// No target changes: nothing appears, nothing is cut or replaced.
TEST(Outputs, EachTargetIsJudgedAtStart) {
  for (const OutputCase& c : OutputCases) {
    SCOPED_TRACE(testing::Message() << c.Setting << " naming " << c.To);
    E2e::SceneDir scene;
    const std::string path = Make(c.To, scene.Path());
    const auto before = Snapshot(scene.Path());
    std::unique_ptr<FifoReader> reader;
    if (c.To == Target::FifoWithReader) reader = std::make_unique<FifoReader>(scene.Path() / path);
    const E2e::RunResult run = E2e::RunBench(scene.Path(), With(Scripted, {{c.Setting, path}}));
    EXPECT_EQ(run.ExitCode, c.Code) << run.Err;
    EXPECT_EQ(run.Err, c.Why == nullptr ? "" : ExpectedLine(c, path));
    EXPECT_EQ(Ran(run), c.Code != 64) << run.Out;
    if (reader != nullptr && c.Code == 0) {
      const std::string read = reader->Take();
      const std::string first = std::string(c.Setting) == "VBEBENCH_RESULT" ? "{\"frames\":3," : "int 10 ax=4F00 ";
      EXPECT_EQ(read.rfind(first, 0), 0u) << read.substr(0, 80);
      EXPECT_EQ(read.back(), '\n');
    }
    EXPECT_EQ(Snapshot(scene.Path()), before);
  }
}

// A run that ends before its output is due leaves no file made and every
// file that was there as it was.
TEST(Outputs, NothingIsMadeOrChangedWithoutOutput) {
  E2e::SceneDir scene;
  E2e::WriteFile(scene.Path() / "old-trace.txt", "earlier trace\n");
  E2e::WriteFile(scene.Path() / "old-runs.jsonl", "{\"frames\":1}\n");
  const auto before = Snapshot(scene.Path());
  const struct {
    const char* What;
    Env Settings;
    int Code;
  } cases[] = {
      {"the result refused after the trace was judged",
       {{"VBEBENCH_TRACE", "old-trace.txt"}, {"VBEBENCH_RESULT", "GFX"}},
       64},
      {"a new trace, the result refused", {{"VBEBENCH_TRACE", "new-trace.txt"}, {"VBEBENCH_RESULT", "GFX"}}, 64},
      {"the screenshot refused",
       {{"VBEBENCH_TRACE", "new-trace.txt"},
        {"VBEBENCH_RESULT", "new.jsonl"},
        {"VBEBENCH_SCREENSHOT", "GFX/QUILX1-1.CLB/s.png"}},
       64},
      {"a run-time error", {{"VBEBENCH_RESULT", "new.jsonl"}, {"VBEBENCH_HEAP", "1000"}}, 203},
      {"no VBE", {{"VBEBENCH_RESULT", "old-runs.jsonl"}, {"VBEBENCH_VBE", "absent"}}, 1},
  };
  for (const auto& c : cases) {
    const E2e::RunResult run = E2e::RunBench(scene.Path(), With(Scripted, c.Settings));
    EXPECT_EQ(run.ExitCode, c.Code) << c.What << ": " << run.Err;
    EXPECT_EQ(Snapshot(scene.Path()), before) << c.What;
  }
}

// A result file spoiled by a line without its line break: the next record
// starts on a line of its own, and every earlier line reads as it did.
TEST(Outputs, AResultFileEndingMidLineGetsItsLineBreakFirst) {
  E2e::SceneDir scene;
  const fs::path path = scene.Path() / "runs.jsonl";
  const std::string earlier = "{\"frames\":1}\n{\"frames\":2,\"elapsed_hu";
  E2e::WriteFile(path, earlier);
  const E2e::RunResult run = E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_RESULT", path.string()}}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string text = E2e::ReadFile(path);
  ASSERT_EQ(text.rfind(earlier + "\n{\"frames\":3,", 0), 0u) << text;
  EXPECT_EQ(text.find('\n', earlier.size() + 1), text.size() - 1) << text;
  // A file that ends in its line break gets none more.
  ASSERT_EQ(E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_RESULT", path.string()}})).ExitCode, 0);
  const std::string again = E2e::ReadFile(path);
  EXPECT_EQ(again.find("\n\n"), std::string::npos) << again;
}

// Standard output that takes nothing: the report, --help and --version.
TEST(Outputs, AStandardOutputThatFailsIsToldWithExit74) {
  E2e::SceneDir scene;
  for (const char* args : {"", " --help", " --version"}) {
    const E2e::RunResult run = E2e::Run(
        "/bin/sh", {"-c", std::string("exec \"$0\"") + args + " >/dev/full", VBEBENCH_EXE}, scene.Path(), Scripted);
    EXPECT_EQ(run.ExitCode, 74) << args;
    EXPECT_EQ(run.Err, "vbebench: cannot write standard output: No space left on device\n") << args;
  }
}

// Two outputs that are one file would spoil each other: refused at start,
// whether named by the same path, a hard link or a symbolic link, and
// standard output counts when it is a regular file (appended to here, so
// that the shell leaves it as it was).
TEST(Outputs, NoTwoOutputsAreOneFile) {
  const char* const pairs[][2] = {{"VBEBENCH_RESULT", "VBEBENCH_SAMPLES"},
                                  {"VBEBENCH_RESULT", "VBEBENCH_TRACE"},
                                  {"VBEBENCH_TRACE", "VBEBENCH_SAMPLES"},
                                  {"VBEBENCH_RESULT", "VBEBENCH_SCREENSHOT"},
                                  {"VBEBENCH_RESULT", "standard output"}};
  for (const auto& pair : pairs) {
    for (const char* second : {"one.png", "hard.png", "soft.png"}) {
      SCOPED_TRACE(testing::Message() << pair[0] << " and " << pair[1] << " as " << second);
      E2e::SceneDir scene;
      E2e::WriteFile(scene.Path() / "one.png", "{\"frames\":1}\n{\"frames\":2}\n");
      fs::create_hard_link(scene.Path() / "one.png", scene.Path() / "hard.png");
      fs::create_symlink("one.png", scene.Path() / "soft.png");
      const auto before = Snapshot(scene.Path());
      const std::string setting = pair[1];
      E2e::RunResult run;
      std::string line;
      if (setting == "standard output") {
        run = E2e::Run("/bin/sh", {"-c", std::string("exec \"$0\" >>") + second, VBEBENCH_EXE}, scene.Path(),
                       With(Scripted, {{pair[0], "one.png"}}));
        line = std::string("vbebench: ") + pair[0] + " names the file that standard output writes to: \"one.png\"\n";
      } else {
        run = E2e::RunBench(scene.Path(), With(Scripted, {{pair[0], "one.png"}, {setting, second}}));
        line = std::string("vbebench: ") + pair[0] + " and " + setting + " name the same file: \"one.png\" and \"" +
               second + "\"\n";
      }
      EXPECT_EQ(run.ExitCode, 64);
      EXPECT_EQ(run.Err, line);
      EXPECT_FALSE(Ran(run));
      EXPECT_EQ(Snapshot(scene.Path()), before);
    }
  }
  // Two names still to be made are one file too; two devices are not.
  E2e::SceneDir scene;
  const E2e::RunResult twice =
      E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_TRACE", "new.txt"}, {"VBEBENCH_RESULT", "./new.txt"}}));
  EXPECT_EQ(twice.ExitCode, 64);
  EXPECT_EQ(twice.Err,
            "vbebench: VBEBENCH_RESULT and VBEBENCH_TRACE name the same file: \"./new.txt\" and \"new.txt\"\n");
  EXPECT_FALSE(fs::exists(scene.Path() / "new.txt"));
  const E2e::RunResult devices =
      E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_TRACE", "/dev/null"}, {"VBEBENCH_RESULT", "/dev/null"}}));
  EXPECT_EQ(devices.ExitCode, 0) << devices.Err;
}

// The temporary beside a screenshot has a short name of its own, so a
// name as long as a file name may be (255 bytes) is written.
TEST(Outputs, AScreenshotOfTheLongestNameIsWritten) {
  E2e::SceneDir scene;
  const std::string name = std::string(251, 's') + ".png";
  const E2e::RunResult run = E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_SCREENSHOT", name}}));
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(E2e::ReadFile(scene.Path() / name).rfind("\x89PNG", 0), 0u);
}

// The entries of dir whose name is one of the machine's temporaries.
std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".vbebench-", 0) == 0) found.push_back(name);
  }
  return found;
}

// A signal that ends the program mid-run (from outside, or a fault) still
// puts the samples log in place: its header and whole lines, the run's so
// far, in place of an earlier log; the program ends as the signal ends it.
TEST(Outputs, EverySignalThatEndsTheRunKeepsTheSamplesLog) {
  for (const int signal : {SIGTERM, SIGHUP, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(testing::Message() << "signal " << signal);
    E2e::SceneDir scene;
    const fs::path log = scene.Path() / "samples.csv";
    E2e::WriteFile(log, "an earlier log\n");
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      if (chdir(scene.Path().c_str()) != 0) _exit(127);
      for (const char* name : {"VBEBENCH_FRAMES", "VBEBENCH_CLOCK", "VBEBENCH_SCREENSHOT", "VBEBENCH_RESULT"}) {
        unsetenv(name);
      }
      setenv("VBEBENCH_DISPLAY", "none", 1);
      setenv("VBEBENCH_SECONDS", "60", 1);
      setenv("VBEBENCH_TRACE", "trace.txt", 1);
      setenv("VBEBENCH_SAMPLES", log.c_str(), 1);
      execl(VBEBENCH_EXE, VBEBENCH_EXE, static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 600 && E2e::ReadFile(scene.Path() / "trace.txt").find("\nmode 0100\n") == std::string::npos;
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A few intervals gathered.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    // A sanitizer, when built in, reports a fault itself (exit code 1).
    const bool sanitizer = WIFEXITED(status) && WEXITSTATUS(status) == 1 && (signal == SIGSEGV || signal == SIGABRT);
    if (!sanitizer) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), signal);
    }
    const std::string text = E2e::ReadFile(log);
    const std::string header = "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max\n";
    ASSERT_EQ(text.rfind(header, 0), 0u) << text.substr(0, 200);
    ASSERT_GT(text.size(), header.size());
    EXPECT_EQ(text.back(), '\n');
    std::size_t lines = 0;
    for (std::size_t at = header.size(); at < text.size(); at = text.find('\n', at) + 1) {
      const std::string line = text.substr(at, text.find('\n', at) - at);
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), 5) << line;
      ++lines;
    }
    EXPECT_GE(lines, 2u);
    EXPECT_EQ(Temporaries(scene.Path()), std::vector<std::string>{});
  }
}

// A file system of 64 KB of its own (a tmpfs), to be filled up.
class FullFileSystem : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(mount_);
    if (mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "a tmpfs cannot be mounted here (" << std::strerror(errno)
                   << "); it takes root, or CAP_SYS_ADMIN";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(mount_.c_str(), MNT_DETACH);
  }
  // Fills the file system with files of a page each; then frees pages of them.
  void Fill(int freePages = 0) {
    const std::string page(4096, 'f');
    for (int i = 0;; ++i) {
      const fs::path filler = mount_ / ("filler" + std::to_string(i));
      const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
      const bool full = fd < 0 || write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size());
      if (fd >= 0) close(fd);
      if (full) {
        fs::remove(filler);
        for (int j = 1; j <= freePages; ++j) fs::remove(mount_ / ("filler" + std::to_string(i - j)));
        return;
      }
    }
  }
  std::map<std::string, std::string> Files() { return Snapshot(mount_); }

  E2e::SceneDir scene_;
  fs::path mount_ = scene_.Path() / "small";
  bool mounted_ = false;
};

// The record that does not fit is taken back: the file holds exactly what it
// held, its last page filled up to the last bytes so that the record starts
// in it and comes up short.
TEST_F(FullFileSystem, AResultRecordThatFailsLeavesTheFileAsItWas) {
  const fs::path path = mount_ / "runs.jsonl";
  const std::string line = "{\"frames\":1}\n";
  E2e::WriteFile(path, line + std::string(4096 - 40 - line.size() - 1, 'x') + "\n");
  Fill();
  const std::string earlier = E2e::ReadFile(path);
  const E2e::RunResult run = E2e::RunBench(scene_.Path(), With(Scripted, {{"VBEBENCH_RESULT", path.string()}}));
  EXPECT_EQ(run.ExitCode, 74);
  EXPECT_TRUE(Ran(run));
  EXPECT_EQ(run.Err, "vbebench: VBEBENCH_RESULT: cannot write \"" + path.string() + "\": No space left on device\n");
  EXPECT_TRUE(E2e::ReadFile(path) == earlier) << "the file changed";
}

TEST_F(FullFileSystem, AScreenshotThatFailsLeavesTheEarlierPicture) {
  const fs::path path = mount_ / "shot.png";
  E2e::WriteFile(path, "the earlier picture");
  Fill();
  const auto before = Files();
  const E2e::RunResult run = E2e::RunBench(scene_.Path(), With(Scripted, {{"VBEBENCH_SCREENSHOT", path.string()}}));
  EXPECT_EQ(run.ExitCode, 74);
  EXPECT_TRUE(Ran(run));
  EXPECT_EQ(run.Err,
            "vbebench: VBEBENCH_SCREENSHOT: cannot write \"" + path.string() + "\": No space left on device\n");
  EXPECT_EQ(Files(), before) << "no temporary file is left";
}

// The trace is cut where the file system filled up, at a line's end: what it
// holds is the start of the whole trace.
TEST_F(FullFileSystem, ATraceThatFailsHoldsWholeLinesOnly) {
  const fs::path whole = scene_.Path() / "whole.txt";
  ASSERT_EQ(E2e::RunBench(scene_.Path(), With(Scripted, {{"VBEBENCH_TRACE", whole.string()}})).ExitCode, 0);
  const std::string all = E2e::ReadFile(whole);
  ASSERT_GT(all.size(), 2 * 4096u);
  const fs::path path = mount_ / "trace.txt";
  Fill(1);
  const E2e::RunResult run = E2e::RunBench(scene_.Path(), With(Scripted, {{"VBEBENCH_TRACE", path.string()}}));
  EXPECT_EQ(run.ExitCode, 74);
  EXPECT_TRUE(Ran(run));
  EXPECT_EQ(run.Err, "vbebench: VBEBENCH_TRACE: cannot write \"" + path.string() + "\": No space left on device\n");
  const std::string cut = E2e::ReadFile(path);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.back(), '\n');
  EXPECT_EQ(all.rfind(cut, 0), 0u);
}

// The samples log is whole or not at all: one that cannot be written leaves
// the earlier log byte for byte, and no temporary.
TEST_F(FullFileSystem, ASamplesLogThatFailsLeavesTheEarlierLog) {
  const fs::path path = mount_ / "samples.csv";
  E2e::WriteFile(path, "seconds,frames\n0.1,7\n");
  Fill();
  const auto before = Files();
  const E2e::RunResult run = E2e::RunBench(
      scene_.Path(), {{"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_SECONDS", "0.35"}, {"VBEBENCH_SAMPLES", path.string()}});
  EXPECT_EQ(run.ExitCode, 74);
  EXPECT_TRUE(Ran(run));
  EXPECT_EQ(run.Err, "vbebench: VBEBENCH_SAMPLES: cannot write \"" + path.string() + "\": No space left on device\n");
  EXPECT_EQ(Files(), before) << "the earlier log as it was, no temporary left";
}

// The tools on a full file system: the chart and the scene's files as they
// were, no temporary left, one line.
TEST_F(FullFileSystem, TheToolsLeaveEveryFileAsItWas) {
  // The scene's first file there before (the whole scene is more than the
  // file system holds).
  E2e::WriteFile(mount_ / "scene" / "PAL" / "QUILX.PAL", "the earlier palette");
  E2e::WriteFile(mount_ / "runs.jsonl", std::string() +
                                            "{\"frames\":100,\"frames_per_second\":100,\"seconds\":1,"
                                            "\"row_transfer\":\"sse2\",\"cpu\":\"A\"}\n");
  E2e::WriteFile(mount_ / "out.svg", "the earlier chart");
  Fill();
  const auto before = Files();
  const E2e::RunResult scene = E2e::Run(VBEBENCH_SCENE_EXE, {(mount_ / "scene").string()}, scene_.Path());
  EXPECT_EQ(scene.ExitCode, 1);
  EXPECT_EQ(scene.Err, "vbebench-scene: cannot write the scene: " + (mount_ / "scene" / "PAL" / "QUILX.PAL").string() +
                           ": No space left on device\n");
  EXPECT_EQ(Files(), before);
  if (!fs::exists("/usr/bin/gnuplot")) return;
  const E2e::RunResult report = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "out.svg", "runs.jsonl"}, mount_);
  EXPECT_EQ(report.ExitCode, 73);
  EXPECT_EQ(report.Err, "vbebench-report: --svg: cannot write \"out.svg\": No space left on device\n");
  EXPECT_EQ(Files(), before);
}

// A chart that fills the file system part way: gnuplot ends well, but the
// picture is cut short; the report knows it and keeps the earlier chart.
TEST_F(FullFileSystem, AChartCutShortLeavesTheEarlierChart) {
  if (!fs::exists("/usr/bin/gnuplot")) GTEST_SKIP() << "no gnuplot";
  E2e::WriteFile(mount_ / "runs.jsonl", "{\"frames\":100,\"frames_per_second\":100,\"seconds\":1,\"cpu\":\"A\"}\n");
  E2e::WriteFile(mount_ / "out.svg", "the earlier chart");
  Fill(3);  // the data, the script, and a page of the picture
  const auto before = Files();
  const E2e::RunResult report = E2e::Run(VBEBENCH_REPORT_EXE, {"--svg", "out.svg", "runs.jsonl"}, mount_);
  EXPECT_EQ(report.ExitCode, 73);
  EXPECT_EQ(report.Err, "vbebench-report: --svg: cannot write \"out.svg\": No space left on device\n");
  EXPECT_EQ(Files(), before);
}

}  // namespace
