// The BIOS keyboard. One key buffer, fed by the script, or else by the window
// and standard input. Standard input is read by a background thread, like a
// keyboard interrupt, so that the poll made once per frame costs no more than
// a few memory reads and never a system call.
//
// Window keys and standard input share the buffer in the order they come. The
// end of standard input counts as a waiting key (Enter) only while no window
// is shown: with a window, the person at it ends the run there.
#include "platform/Keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/Devices.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/Signals.h"
#include "platform/StatusLine.h"
#include "platform/Terminal.h"

namespace Platform {

namespace {

constexpr uint8_t Enter = 13;
constexpr uint8_t BreakByte = 0x1C;  // Ctrl-\ on a terminal
constexpr int WindowPollMs = 10;      // how often a wait lets the window take keys

enum class Script { None, Frames, Seconds };

// Bytes from a reader thread to the keyboard: one producer (the reader), one
// consumer (the program's thread). The reader holds its own reference, so a
// detached line lives until its reader is done with it.
struct InputLine {
  static constexpr uint32_t Size = 256;
  int Fd = -1;
  bool Terminal = false;
  std::array<uint8_t, Size> Ring{};
  std::atomic<uint32_t> Produced{0};
  std::atomic<uint32_t> Consumed{0};
  std::atomic<bool> Ended{false};
  std::atomic<bool> Detached{false};
};

Script script = Script::None;
uint32_t framesWanted = 0;
uint32_t polls = 0;
int64_t secondsWanted = 0;  // nanoseconds
int64_t firstPoll = -1;     // monotonic nanoseconds; -1 before the first poll
bool timeUp = false;
std::deque<uint8_t> buffer;
std::shared_ptr<InputLine> input;  // null while no reader runs

std::atomic<bool> breakRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The wake-up line: a reader and the break request write a byte into it; a
// ReadKeyChar with nothing to read sleeps on it. Made once for the process.
int wakeRead = -1;
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void MakeWakeLine() {
  if (wakeRead >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = ends[0];
  wakeWrite.store(ends[1]);
}

// Async-signal-safe. A full pipe already wakes the sleeper, so a failed write
// loses nothing.
void Wake() {
  const int fd = wakeWrite.load();
  const char byte = 1;
  if (fd >= 0 && write(fd, &byte, 1) < 0) {
  }
}

// Sleeps until woken or timeoutMs passed (-1: no limit).
void Sleep(int timeoutMs) {
  if (wakeRead < 0) {
    poll(nullptr, 0, timeoutMs < 0 ? WindowPollMs : timeoutMs);
    return;
  }
  pollfd wake{wakeRead, POLLIN, 0};
  poll(&wake, 1, timeoutMs);
  char bytes[64];
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The timed script: true once the time has passed since the first poll.
bool TimeUp() {
  if (timeUp) return true;
  const int64_t now = MonotonicNow();
  if (firstPoll < 0) firstPoll = now;
  timeUp = now - firstPoll >= secondsWanted;
  return timeUp;
}

int MillisecondsLeft() {
  const int64_t left = secondsWanted - (MonotonicNow() - firstPoll);
  if (left <= 0) return 0;
  const int64_t ms = (left + 999999) / 1000000;
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// Moves the bytes that the reader has delivered into the key buffer.
void TakeInput() {
  InputLine* in = input.get();
  if (in == nullptr) return;
  uint32_t consumed = in->Consumed.load(std::memory_order_relaxed);
  const uint32_t produced = in->Produced.load(std::memory_order_acquire);
  if (consumed == produced) return;
  for (; consumed != produced; ++consumed) buffer.push_back(in->Ring[consumed % InputLine::Size]);
  in->Consumed.store(consumed, std::memory_order_release);
  in->Consumed.notify_one();
}

// The reader's side: waits while the ring is full. False once detached.
bool Deliver(InputLine& in, uint8_t byte) {
  const uint32_t produced = in.Produced.load(std::memory_order_relaxed);
  for (;;) {
    const uint32_t consumed = in.Consumed.load(std::memory_order_acquire);
    if (in.Detached.load()) return false;
    if (produced - consumed < InputLine::Size) break;
    in.Consumed.wait(consumed);
  }
  in.Ring[produced % InputLine::Size] = byte;
  in.Produced.store(produced + 1, std::memory_order_release);
  return true;
}

void ReaderMain(std::shared_ptr<InputLine> in) {
  uint8_t bytes[64];
  for (;;) {
    const ssize_t count = read(in->Fd, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{in->Fd, POLLIN, 0};
      poll(&ready, 1, -1);
      continue;
    }
    if (count <= 0) break;  // end of input, or an input that cannot be read
    for (ssize_t i = 0; i < count; ++i) {
      if (in->Detached.load()) return;
      if (in->Terminal && bytes[i] == BreakByte) {
        RequestBreak();
      } else if (!Deliver(*in, bytes[i])) {
        return;
      }
    }
    if (in->Detached.load()) return;
    Wake();
  }
  in->Ended.store(true, std::memory_order_release);
  if (!in->Detached.load()) Wake();
}

void DetachInput() {
  if (!input) return;
  input->Detached.store(true);
  // A reader waiting for room wakes when the consumed count changes.
  input->Consumed.store(input->Produced.load());
  input->Consumed.notify_all();
  input.reset();
}

}  // namespace

void Devices::KeyboardReadFrom(int fd, bool terminal) {
  DetachInput();
  auto in = std::make_shared<InputLine>();
  in->Fd = fd;
  in->Terminal = terminal;
  // The reader takes none of the signals that the program's thread handles.
  sigset_t handled, previous;
  sigemptyset(&handled);
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&handled, signal);
  pthread_sigmask(SIG_BLOCK, &handled, &previous);
  try {
    std::thread(ReaderMain, in).detach();
  } catch (const std::system_error&) {
    in->Ended.store(true);  // no reader: standard input counts as ended
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  input = std::move(in);
}

void Devices::KeyboardPowerOn(bool test) {
  const Settings& settings = CurrentSettings();
  script = settings.Frames != 0 ? Script::Frames : settings.Seconds > 0 ? Script::Seconds : Script::None;
  framesWanted = settings.Frames;
  const double ns = std::ceil(settings.Seconds * 1e9);
  secondsWanted = ns >= 9e18 ? INT64_MAX : static_cast<int64_t>(ns);
  polls = 0;
  firstPoll = -1;
  timeUp = false;
  buffer.clear();
  breakRequested.store(false);
  MakeWakeLine();
  DetachInput();
  if (test) return;
  SignalsInstall();
  if (script != Script::None) return;
  const bool terminal = isatty(0) != 0;
  if (terminal) TerminalMakeRaw(0);
  KeyboardReadFrom(0, terminal);
}

void Devices::KeyboardShutdown() { TerminalRestore(); }

bool Devices::BreakRequested() { return breakRequested.load(std::memory_order_relaxed); }

[[noreturn]] void Devices::BreakTakesEffect() {
  breakRequested.store(false);
  TakeInput();
  buffer.clear();
  ConsoleOut("^C\n");
  Halt(255);
}

bool KeyWaiting() {
  Devices::DisplayPoll();
  Devices::StatusLinePoll();
  if (breakRequested.load(std::memory_order_relaxed)) return true;
  switch (script) {
    case Script::Frames:
      if (polls < framesWanted) ++polls;
      return polls >= framesWanted;
    case Script::Seconds:
      return TimeUp();
    case Script::None:
      break;
  }
  if (!buffer.empty()) return true;
  const InputLine* in = input.get();
  if (in == nullptr) return false;
  if (in->Produced.load(std::memory_order_acquire) != in->Consumed.load(std::memory_order_relaxed)) return true;
  return in->Ended.load(std::memory_order_acquire) && !Devices::DisplayWindowShown();
}

uint8_t ReadKeyChar() {
  for (;;) {
    if (breakRequested.load()) Devices::BreakTakesEffect();
    // A script's key is Enter; a read before the frame script's key is due
    // does not wait for it, as nothing else could ever come.
    if (script == Script::Frames) return Enter;
    if (script == Script::Seconds) {
      if (TimeUp()) return Enter;
      Devices::ConsoleFlush();
      const bool window = Devices::DisplayWindowShown();
      const int left = MillisecondsLeft();
      Sleep(window && left > WindowPollMs ? WindowPollMs : left);
      if (window) Devices::DisplayPoll();
      continue;
    }
    TakeInput();
    if (!buffer.empty()) {
      const uint8_t code = buffer.front();
      buffer.pop_front();
      return code;
    }
    // Under test nothing is read unless a test attached a reader: an empty
    // buffer reads as Enter, as at the end of input.
    const bool window = Devices::DisplayWindowShown();
    const InputLine* in = input.get();
    if (in == nullptr) return Enter;
    if (in->Ended.load(std::memory_order_acquire) && !window) {
      TakeInput();  // the last bytes came before the end
      if (buffer.empty()) return Enter;
      continue;
    }
    Devices::ConsoleFlush();
    Sleep(window ? WindowPollMs : -1);
    if (window) Devices::DisplayPoll();
  }
}

void RequestBreak() {
  breakRequested.store(true);
  Wake();
}

void PushKeys(std::string_view codes) {
  if (script != Script::None) return;
  TakeInput();
  for (char c : codes) buffer.push_back(static_cast<uint8_t>(c));
}

}  // namespace Platform
