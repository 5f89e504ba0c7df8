// SPDX-License-Identifier: MIT
// vbebench on a terminal of its own (a pseudo-terminal): standard input is
// switched to unbuffered, unechoed input for the run and put back on every
// way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/RunProgram.h"

extern char** environ;

namespace {

class OnATerminal : public testing::Test {
 protected:
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Opens a pseudo-terminal's master side into master_ and gives the name of
  // its slave side.
  void OpenTerminal(char (&name)[128]) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    ASSERT_EQ(ptsname_r(master_, name, sizeof name), 0);
  }

  // Starts vbebench on the terminal. With closedOutput, standard output is
  // instead a pipe whose reading end is closed before the program starts, so
  // every write to it fails (EPIPE, and SIGPIPE unless it is ignored).
  void Start(const std::map<std::string, std::string>& env = {}, bool closedOutput = false) {
    char name[128];
    OpenTerminal(name);
    if (HasFatalFailure()) return;
    slave_ = open(name, O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    if (columns_ > 0) Resize(columns_);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    // The terminal is an xterm unless the test says otherwise.
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "VBEBENCH_", 9) != 0 && std::strncmp(*e, "TERM=", 5) != 0) entries.emplace_back(*e);
    }
    if (env.count("TERM") == 0) entries.emplace_back("TERM=xterm");
    entries.emplace_back("VBEBENCH_DISPLAY=none");
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = VBEBENCH_EXE;
    char* argv[] = {program.data(), nullptr};

    int output[2] = {-1, -1};
    if (closedOutput) {
      ASSERT_EQ(pipe(output), 0);
      close(output[0]);
    }

    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) dup2(slave_, fd);
      if (closedOutput) {
        dup2(output[1], 1);
        close(output[1]);
      }
      if (!outputFile_.empty()) {
        const int file = open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, 1);
        close(file);
      }
      if (errorToNull_) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
      }
      close(slave_);
      close(master_);
      for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (chdir(scene_.Path().c_str()) != 0) _exit(126);
      execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
    if (closedOutput) close(output[1]);
  }

  // The terminal's width, as a terminal window's resizing sets it (the
  // program's process group gets SIGWINCH).
  void Resize(int columns) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }

  void Drain() {
    char bytes[4096];
    ssize_t count;
    while ((count = read(master_, bytes, sizeof bytes)) > 0) out_.append(bytes, static_cast<std::size_t>(count));
  }

  // Waits up to 20 seconds for the condition, reading the program's output meanwhile.
  bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      Drain();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  termios Now() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }

  bool Raw() const {
    const termios mode = Now();
    return (mode.c_lflag & (ICANON | ECHO | ISIG)) == 0;
  }

  // Lets the run go on long enough for its clock to advance, so that the
  // report can be made.
  static void LetItRun() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // The exit code, or 128 + the signal that ended the program.
  int Finish() {
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) return -1;
    pid_ = -1;
    Drain();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void ExpectRestored() const {
    const termios after = Now();
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc), 0);
  }

  E2e::SceneDir scene_;
  std::string outputFile_;    // standard output goes there when set
  bool errorToNull_ = false;  // standard error is /dev/null
  int columns_ = 0;           // the terminal's width at the start, when set
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  termios before_{};
  std::string out_;
};

TEST_F(OnATerminal, AKeyEndsTheRunAndTheTerminalIsPutBack) {
  Start();
  ASSERT_TRUE(WaitFor([&] { return Raw(); })) << out_;
  LetItRun();
  Type("x");
  EXPECT_EQ(Finish(), 0) << out_;
  ExpectRestored();
  EXPECT_NE(out_.find(" Frames per second\r\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find('x'), std::string::npos) << "the key is not echoed: " << out_;
}

TEST_F(OnATerminal, CtrlCIsAnOrdinaryKey) {
  Start();
  ASSERT_TRUE(WaitFor([&] { return Raw(); })) << out_;
  LetItRun();
  Type("\x03");
  EXPECT_EQ(Finish(), 0) << out_;
  ExpectRestored();
}

TEST_F(OnATerminal, CtrlBackslashIsTheBreak) {
  Start();
  ASSERT_TRUE(WaitFor([&] { return Raw(); })) << out_;
  Type("\x1C");
  EXPECT_EQ(Finish(), 255) << out_;
  ExpectRestored();
  EXPECT_NE(out_.find("^C\r\n"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("Frames per second"), std::string::npos) << out_;
}

TEST_F(OnATerminal, TermAndHangUpPutTheTerminalBackAndEndAsTheSignalDoes) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    Start();
    ASSERT_TRUE(WaitFor([&] { return Raw(); })) << out_;
    kill(pid_, signal);
    EXPECT_EQ(Finish(), 128 + signal) << out_;
    ExpectRestored();
    TearDown();
    master_ = slave_ = -1;
    out_.clear();
  }
}

TEST_F(OnATerminal, ARunTimeErrorPutsTheTerminalBack) {
  Start({{"VBEBENCH_HEAP", "1000"}});
  EXPECT_EQ(Finish(), 203) << out_;
  ExpectRestored();
  EXPECT_NE(out_.find("Runtime error 203 at 0000:0000.\r\n"), std::string::npos) << out_;
}

TEST_F(OnATerminal, AScriptLeavesTheTerminalAloneAndCtrlCThereIsTheBreak) {
  Start({{"VBEBENCH_FRAMES", "2000000000"}});
  ASSERT_TRUE(WaitFor([&] { return out_.find("SegA") != std::string::npos; })) << out_;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ExpectRestored();
  Type("\x03");
  EXPECT_EQ(Finish(), 255) << out_;
  ExpectRestored();
  EXPECT_NE(out_.find("^C\r\n"), std::string::npos) << out_;
}

// Job control as a shell does it: the program in a process group of its own in
// the terminal's foreground; a stop hands the terminal back to the shell, a
// continue hands it to the program again. The shell here is a child process
// that leads the terminal's session and reports each step on a pipe: "R" the
// terminal is back as it was while the program is stopped, "A" it is raw
// again after the continue (for SIGTSTP, then for SIGSTOP, which no program
// can catch, after the shell set the terminal back itself), then the exit code.
TEST_F(OnATerminal, AStopPutsTheTerminalBackAndAContinueMakesItRawAgain) {
  char name[128];
  OpenTerminal(name);
  if (HasFatalFailure()) return;
  std::string program = VBEBENCH_EXE;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_ = fork();
  ASSERT_GE(pid_, 0);
  if (pid_ == 0) {
    close(report[0]);
    const auto say = [&](const std::string& what) { (void)!write(report[1], what.data(), what.size()); };
    setsid();
    const int tty = open(name, O_RDWR);  // the session's controlling terminal
    ioctl(tty, TIOCSCTTY, 0);
    signal(SIGTTOU, SIG_IGN);  // the shell sets the foreground from the background
    termios before{};
    tcgetattr(tty, &before);
    const auto same = [&] {
      termios now{};
      tcgetattr(tty, &now);
      return now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag &&
             std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) == 0;
    };
    const auto raw = [&] {
      termios now{};
      tcgetattr(tty, &now);
      return (now.c_lflag & (ICANON | ECHO | ISIG)) == 0;
    };
    const auto waitFor = [](const std::function<bool()>& condition) {
      for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        usleep(5000);
      }
      return false;
    };
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(tty, getpid());
      signal(SIGTTOU, SIG_DFL);
      for (int fd = 0; fd < 3; ++fd) dup2(tty, fd);
      if (chdir(scene_.Path().c_str()) != 0) _exit(126);
      setenv("VBEBENCH_DISPLAY", "none", 1);
      char* argv[] = {program.data(), nullptr};
      execv(program.c_str(), argv);
      _exit(127);
    }
    setpgid(job, job);
    if (!waitFor(raw)) _exit(3);
    for (const int stop : {SIGTSTP, SIGSTOP}) {
      kill(job, stop);
      int status = 0;
      waitpid(job, &status, WUNTRACED);
      if (!WIFSTOPPED(status)) _exit(4);
      tcsetpgrp(tty, getpgrp());
      if (stop == SIGSTOP) tcsetattr(tty, TCSANOW, &before);  // as a shell puts its terminal back
      say(same() ? "R" : "r");
      tcsetpgrp(tty, job);
      kill(job, SIGCONT);
      say(waitFor(raw) ? "A" : "a");
    }
    usleep(100000);  // lets the clock advance, for the report
    (void)!write(master_, "x", 1);
    int status = 0;
    waitpid(job, &status, 0);
    say(same() ? "R" : "r");
    say(WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal");
    _exit(0);
  }
  close(report[1]);
  std::string reported;
  ASSERT_TRUE(WaitFor([&] {
    char bytes[64];
    pollfd ready{report[0], POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) {
      const ssize_t n = read(report[0], bytes, sizeof bytes);
      if (n > 0) reported.append(bytes, static_cast<std::size_t>(n));
      if (n == 0) return true;
    }
    return false;
  })) << reported;
  close(report[0]);
  EXPECT_EQ(reported, "RARAR0") << out_;
  EXPECT_NE(out_.find(" Frames per second\r\n"), std::string::npos) << out_;
}

// The status line: on the terminal while the run goes, at most twice a
// second from the first second on, erased before the report.
const std::string StatusStart = "\rvbebench: ";
const std::string StatusErase = "\r\033[K";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(OnATerminal, StatusLineShowsTheRateAndIsErasedBeforeTheReport) {
  outputFile_ = (scene_.Path() / "report.txt").string();
  const auto started = std::chrono::steady_clock::now();
  Start();
  ASSERT_TRUE(WaitFor([&] { return out_.find(" us); press any key to stop\033[K") != std::string::npos; })) << out_;
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));
  Type("x");
  const auto ran = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(Finish(), 0) << out_;
  ExpectRestored();
  // Shown from about 1 s on, every 0.5 s: no more than the time allows.
  const std::size_t shown = Count(out_, StatusStart);
  const double seconds = std::chrono::duration<double>(ran).count();
  EXPECT_GE(shown, 2u) << out_;
  EXPECT_LE(static_cast<double>(shown), (seconds - 1) * 2 + 1) << out_;
  // The terminal ends with the line erased: nothing is left after the erasure.
  EXPECT_TRUE(out_.ends_with(StatusErase)) << out_;
  // Standard output holds the report alone.
  const std::string report = E2e::ReadFile(outputFile_);
  EXPECT_NE(report.find("\nplus 250 KByte/Frame for copying virtual page to VideoMemory\n"), std::string::npos);
  EXPECT_EQ(report.find("vbebench:"), std::string::npos) << report;
  EXPECT_EQ(report.find('\033'), std::string::npos) << report;
}

TEST_F(OnATerminal, StatusLineOfATimedRunSaysTheTimeLeftAndGoesBeforeTheReport) {
  Start({{"VBEBENCH_SECONDS", "2.5"}});
  EXPECT_EQ(Finish(), 0) << out_;
  EXPECT_NE(out_.find(" us); 2 s left\033[K"), std::string::npos) << out_;
  EXPECT_NE(out_.find(" frames per second (p99 frame "), std::string::npos) << out_;
  const std::size_t report = out_.find(" Frames per second\r\n");
  ASSERT_NE(report, std::string::npos) << out_;
  // The last line shown is erased before the report, and none comes after.
  const std::size_t erased = out_.rfind(StatusErase, report);
  ASSERT_NE(erased, std::string::npos) << out_;
  EXPECT_EQ(out_.find(StatusStart, erased), std::string::npos) << out_;
}

TEST_F(OnATerminal, StatusLineIsErasedWhenASignalEndsTheRun) {
  for (const int signal : {SIGTERM, SIGINT}) {
    Start();
    ASSERT_TRUE(WaitFor([&] { return out_.find(StatusStart) != std::string::npos; })) << out_;
    kill(pid_, signal);
    EXPECT_EQ(Finish(), signal == SIGINT ? 255 : 128 + signal) << out_;
    ExpectRestored();
    const std::size_t last = out_.rfind(StatusStart);
    EXPECT_NE(out_.find(StatusErase, last + 1), std::string::npos) << out_;
    TearDown();
    master_ = slave_ = -1;
    out_.clear();
  }
}

// No status line where it could not be erased: standard error not a
// terminal, or a terminal that cannot erase a line.
TEST_F(OnATerminal, NoStatusLineWhereItCannotBeErased) {
  const struct {
    const char* What;
    bool ErrorToNull;
    std::map<std::string, std::string> Env;
  } cases[] = {
      {"standard error no terminal", true, {}},
      {"TERM=dumb", false, {{"TERM", "dumb"}}},
      {"TERM empty", false, {{"TERM", ""}}},
  };
  for (const auto& c : cases) {
    errorToNull_ = c.ErrorToNull;
    outputFile_ = (scene_.Path() / "report.txt").string();
    Start(c.Env);
    ASSERT_TRUE(WaitFor([&] { return Raw(); })) << out_;
    std::this_thread::sleep_for(std::chrono::milliseconds(1700));
    Type("x");
    EXPECT_EQ(Finish(), 0) << c.What << out_;
    EXPECT_EQ(out_, "") << c.What;
    TearDown();
    master_ = slave_ = -1;
    out_.clear();
  }
}

// A terminal's screen as xterm keeps it, enough for the status line: text at
// the cursor, a line break at the right margin (taken when the next character
// comes), carriage return, line feed, and ESC [ K erasing to the end of the
// line. A resize cuts what lies beyond the new width.
struct Screen {
  explicit Screen(int width) : Width(width) {}
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r') {
        Column = 0;
        Wrap = false;
      } else if (c == '\n') {
        NewRow();
      } else if (c == '\033' && bytes.compare(i, 3, "\033[K") == 0) {
        Rows[Row].resize(static_cast<std::size_t>(Column));
        i += 2;
      } else {
        if (Wrap) {
          ++Wraps;
          Column = 0;
          Wrap = false;
          NewRow();
        }
        std::string& row = Rows[Row];
        if (row.size() <= static_cast<std::size_t>(Column)) row.resize(static_cast<std::size_t>(Column) + 1, ' ');
        row[static_cast<std::size_t>(Column)] = c;
        if (Column + 1 < Width) {
          ++Column;
        } else {
          Wrap = true;
        }
      }
    }
  }
  void Resize(int width) {
    Width = width;
    for (std::string& row : Rows) {
      if (row.size() > static_cast<std::size_t>(width)) row.resize(static_cast<std::size_t>(width));
    }
    Column = std::min(Column, width - 1);
    Wrap = false;
  }
  void NewRow() {
    ++Row;
    if (Rows.size() <= static_cast<std::size_t>(Row)) Rows.emplace_back();
  }
  // What the screen shows, trailing blanks left out, rows joined by "|".
  std::string Text() const {
    std::string text;
    for (std::string row : Rows) {
      while (!row.empty() && row.back() == ' ') row.pop_back();
      text += row + "|";
    }
    return text;
  }
  int Width;
  std::vector<std::string> Rows{""};
  int Row = 0;
  int Column = 0;
  bool Wrap = false;
  int Wraps = 0;
};

// The status line in a narrow terminal, and in one made narrower while it is
// shown: it never wraps, and the screen is blank once it is erased.
TEST_F(OnATerminal, StatusLineFitsItsTerminalWhateverTheResizing) {
  const struct {
    int Columns;
    int ResizedTo;  // 0: not resized
  } cases[] = {{20, 0}, {120, 40}, {40, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Columns << " columns, resized to " << c.ResizedTo);
    columns_ = c.Columns;
    outputFile_ = (scene_.Path() / "report.txt").string();
    Start();
    Screen screen(c.Columns);
    ASSERT_TRUE(WaitFor([&] { return out_.find("\033[K") != std::string::npos; })) << out_;
    if (c.ResizedTo != 0) {
      // Right after a rewrite: the next is half a second away.
      Drain();
      screen.Feed(out_);
      out_.clear();
      screen.Resize(c.ResizedTo);
      Resize(c.ResizedTo);
      ASSERT_TRUE(WaitFor([&] { return Count(out_, "\033[K") >= 2; })) << out_;
    }
    Type("x");
    EXPECT_EQ(Finish(), 0) << out_;
    screen.Feed(out_);
    EXPECT_EQ(screen.Wraps, 0) << screen.Text();
    EXPECT_EQ(screen.Text(), "|") << "leftovers on the screen";
    // In a narrow terminal, the last line shown fills its width but the last
    // column.
    const int narrowest = c.ResizedTo != 0 ? c.ResizedTo : c.Columns;
    const std::size_t last = out_.rfind(StatusStart);
    ASSERT_NE(last, std::string::npos) << out_;
    if (narrowest <= 40) {
      EXPECT_EQ(out_.find("\033[K", last) - last - 1, static_cast<std::size_t>(narrowest - 1)) << out_;
    }
    TearDown();
    master_ = slave_ = -1;
    out_.clear();
  }
}

// Every other way out of the program, one row each. Each run starts on the
// terminal (unless said otherwise), is ended the row's way, and must leave the
// terminal exactly as it found it.
//
// Ways that cannot be reached from outside the program, and so are not here:
// run-time error 103 (a fatal file operation on a file that is not open: the
// loaders make fatal calls only on a file they opened), 204 (a release of a
// block that is not held: every release gives back what was taken) and the
// heap imbalance (exit code 2: the run releases all it allocated). The
// runtime's own tests end the program those ways in-process.
enum class Then { Nothing, Key, Signal };

struct WayOut {
  const char* Name;
  std::map<std::string, std::string> Env;
  std::function<void(const std::filesystem::path&)> Scene;  // a change to the scene, or none
  Then Action = Then::Nothing;
  int Signal = 0;
  bool ClosedOutput = false;  // standard output a pipe that nobody reads
  int Code = 0;
  const char* Line = nullptr;  // a line the terminal shows, when there is one to look for
  bool Fault = false;          // a sanitizer, when built in, may report it instead
};

std::ostream& operator<<(std::ostream& out, const WayOut& way) { return out << way.Name; }

void RemoveFrame1(const std::filesystem::path& dir) { std::filesystem::remove(dir / "GFX" / "QUILX1-1.CLB"); }

void ShortFrame1(const std::filesystem::path& dir) {
  E2e::WriteFile(dir / "GFX" / "QUILX1-1.CLB", std::string(100, '\x07') + "DIMS:0 0 33 37");
}

const WayOut WaysOut[] = {
    {"Video13hSystemError",
     {},
     RemoveFrame1,
     Then::Nothing,
     0,
     false,
     1,
     "Video13hSystemError at: Error occurred when trying to load \".\\GFX\\QUILX1-1.CLB\"."},
    {"Video100hSystemError",
     {{"VBEBENCH_DOS_MEMORY", "0"}},
     nullptr,
     Then::Nothing,
     0,
     false,
     1,
     "No conventional memory for the VBE information block!"},
    {"NoVbe",
     {{"VBEBENCH_VBE", "absent"}},
     nullptr,
     Then::Nothing,
     0,
     false,
     1,
     "Please install VBE VESA-driver and run again."},
    {"RefusedDpmiCall",
     {{"VBEBENCH_DPMI_REFUSE", "4F02:8021"}},
     nullptr,
     Then::Nothing,
     0,
     false,
     0,
     "invalid value for numeric or flag parameter"},
    {"RunTimeError100", {}, ShortFrame1, Then::Nothing, 0, false, 100, "Runtime error 100 at 0000:0000."},
    {"RunTimeError200",
     {{"VBEBENCH_CLOCK", "10:00:00.00,10:00:00.00"}},
     nullptr,
     Then::Key,
     0,
     false,
     200,
     "Runtime error 200 at 0000:0000."},
    {"BreakBySigint", {}, nullptr, Then::Signal, SIGINT, false, 255, "^C"},
    {"BreakBySigquit", {}, nullptr, Then::Signal, SIGQUIT, false, 255, "^C"},
    {"FaultSigsegv", {}, nullptr, Then::Signal, SIGSEGV, false, 128 + SIGSEGV, nullptr, true},
    {"FaultSigabrt", {}, nullptr, Then::Signal, SIGABRT, false, 128 + SIGABRT, nullptr, true},
    {"SettingRefusedBeforeTheSwitch",
     {{"VBEBENCH_FRAMES", "0"}},
     nullptr,
     Then::Nothing,
     0,
     false,
     64,
     "vbebench: VBEBENCH_FRAMES: expected a whole number from 1 to 2147483647, got \"0\""},
    // The lost text is told on standard error (the terminal); a normal end
    // becomes exit code 74, any other keeps its code.
    {"ClosedOutputKey", {}, nullptr, Then::Key, 0, true, 74},
    {"ClosedOutputSystemError", {}, RemoveFrame1, Then::Nothing, 0, true, 1},
    {"ClosedOutputRunTimeError", {{"VBEBENCH_HEAP", "1000"}}, nullptr, Then::Nothing, 0, true, 203},
    {"ClosedOutputBreak", {}, nullptr, Then::Signal, SIGINT, true, 255},
    {"ClosedOutputTerm", {}, nullptr, Then::Signal, SIGTERM, true, 128 + SIGTERM},
};

class EveryWayOut : public OnATerminal, public testing::WithParamInterface<WayOut> {};

TEST_P(EveryWayOut, PutsTheTerminalBack) {
  const WayOut& way = GetParam();
  if (way.Scene) way.Scene(scene_.Path());
  Start(way.Env, way.ClosedOutput);
  if (way.Action != Then::Nothing) {
    ASSERT_TRUE(WaitFor([&] { return Raw(); })) << out_;
    if (way.Action == Then::Key) {
      LetItRun();
      Type("x");
    } else {
      kill(pid_, way.Signal);
    }
  }
  const int code = Finish();
  ExpectRestored();
  if (way.Fault && code == 1 && out_.find("Sanitizer") != std::string::npos) return;  // a sanitizer's report
  EXPECT_EQ(code, way.Code) << out_;
  if (way.Line != nullptr) {
    EXPECT_NE(out_.find(std::string(way.Line) + "\r\n"), std::string::npos) << out_;
  }
  if (way.ClosedOutput && way.Signal != SIGTERM) {
    EXPECT_EQ(out_, "vbebench: cannot write standard output: Broken pipe\r\n")
        << "the output went nowhere, the keys are not echoed, and the loss is told once";
  } else if (way.ClosedOutput) {
    EXPECT_EQ(out_, "") << "the output went nowhere, and the keys are not echoed";
  }
}

INSTANTIATE_TEST_SUITE_P(OnATerminal, EveryWayOut, testing::ValuesIn(WaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.Name); });

}  // namespace
