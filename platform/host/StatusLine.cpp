// SPDX-License-Identifier: MIT
#include "platform/host/StatusLine.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

constexpr int64_t Second = 1000000000;
constexpr int64_t FirstShown = Second;      // from the first second on
constexpr int64_t Rewrite = Second / 2;     // at most twice a second
constexpr char Erase[] = "\r\033[K";

constexpr int AssumedColumns = 80;  // a terminal that does not tell its width

bool enabled = false;
std::atomic<bool> shown{false};
std::atomic<bool> resized{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int columns = AssumedColumns;

StatusEnd::Kind how = StatusEnd::AnyKey;
double secondsWanted = 0;
uint32_t framesWanted = 0;
uint32_t frames = 0;
int64_t firstPoll = -1;
int64_t nextRewrite = 0;
uint64_t (*frameP99Ns)() = nullptr;

// The coarse monotonic clock: read from the vDSO, no system call.
int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<int64_t>(t.tv_sec) * Second + t.tv_nsec;
}

// The terminal's width on standard error.
int Columns() {
  winsize size{};
  if (::ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return AssumedColumns;
}

bool WriteAll(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(2, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void Show(int64_t now) {
  StatusEnd end;
  end.How = how;
  const double elapsed = static_cast<double>(now - firstPoll) / Second;
  end.SecondsLeft = secondsWanted - elapsed;
  end.FramesLeft = framesWanted > frames ? framesWanted - frames : 0;
  // The frames finished since the first poll, over the time since then.
  const double perSecond = static_cast<double>(frames - 1) / elapsed;
  if (resized.exchange(false)) columns = Columns();
  // Short of the last column, so that the line never wraps: a wrapped line
  // could not be erased.
  const double p99Us = frameP99Ns != nullptr ? static_cast<double>(frameP99Ns()) / 1000 : 0;
  std::string text = StatusText(perSecond, end, p99Us);
  const std::size_t room = static_cast<std::size_t>(columns - 1);
  if (text.size() > room) text.resize(room);
  const std::string line = "\r" + text + "\033[K";
  const int savedErrno = errno;
  shown.store(true);
  // A standard error that stops taking text keeps no status line.
  if (!WriteAll(line.data(), line.size())) {
    enabled = false;
    shown.store(false);
  }
  errno = savedErrno;
}

}  // namespace

std::string StatusText(double framesPerSecond, const StatusEnd& end, double frameUsP99) {
  char text[128];
  const int used = std::snprintf(text, sizeof text, "vbebench: %.1f frames per second", framesPerSecond);
  std::string line(text, static_cast<std::size_t>(used));
  if (frameUsP99 > 0) {
    std::snprintf(text, sizeof text, " (p99 frame %.1f us)", frameUsP99);
    line += text;
  }
  switch (end.How) {
    case StatusEnd::AnyKey:
      line += "; press any key to stop";
      break;
    case StatusEnd::Seconds:
      std::snprintf(text, sizeof text, "; %.0f s left", std::ceil(end.SecondsLeft > 0 ? end.SecondsLeft : 0));
      line += text;
      break;
    case StatusEnd::Frames:
      line += "; " + std::to_string(end.FramesLeft) + " frames left";
      break;
    case StatusEnd::Input:
      line += "; until the end of input";
      break;
  }
  return line;
}

bool StatusLineCanErase(const char* term) { return term != nullptr && *term != 0 && std::strcmp(term, "dumb") != 0; }

void StatusLinePowerOn(bool keep, StatusEnd::Kind ends, uint32_t frameScript, double secondScript) {
  StatusLineErase();
  enabled = keep && StatusLineCanErase(std::getenv("TERM"));
  resized.store(false);
  columns = enabled ? Columns() : AssumedColumns;
  framesWanted = frameScript;
  secondsWanted = secondScript;
  how = ends;
  frames = 0;
  firstPoll = -1;
}

void StatusLineFrameP99(uint64_t (*p99Ns)()) { frameP99Ns = p99Ns; }

void StatusLinePoll() {
  if (!enabled) return;
  ++frames;
  const int64_t now = Now();
  if (firstPoll < 0) {
    firstPoll = now;
    nextRewrite = now + FirstShown;
    return;
  }
  if (now < nextRewrite) return;
  nextRewrite = now + Rewrite;
  Show(now);
}

void StatusLineResized() { resized.store(true); }

void StatusLineErase() {
  if (!shown.exchange(false)) return;
  const int savedErrno = errno;
  WriteAll(Erase, sizeof Erase - 1);
  errno = savedErrno;
}

}  // namespace Platform
