// SPDX-License-Identifier: MIT
#include "platform/host/StatusLine.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace Platform {

namespace {

constexpr int64_t Second = 1000000000;
constexpr int64_t FirstShown = Second;      // from the first second on
constexpr int64_t Rewrite = Second / 2;     // at most twice a second
constexpr char Erase[] = "\r\033[K";

bool enabled = false;
std::atomic<bool> shown{false};
static_assert(std::atomic<bool>::is_always_lock_free);

StatusEnd::Kind how = StatusEnd::AnyKey;
double secondsWanted = 0;
uint32_t framesWanted = 0;
uint32_t frames = 0;
int64_t firstPoll = -1;
int64_t nextRewrite = 0;

// The coarse monotonic clock: read from the vDSO, no system call.
int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<int64_t>(t.tv_sec) * Second + t.tv_nsec;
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
  const std::string line = "\r" + StatusText(perSecond, end) + "\033[K";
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

std::string StatusText(double framesPerSecond, const StatusEnd& end) {
  char text[128];
  const int used = std::snprintf(text, sizeof text, "vbebench: %.1f frames per second", framesPerSecond);
  std::string line(text, static_cast<std::size_t>(used));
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

void StatusLinePowerOn(const StatusLineConfig& config) {
  StatusLineErase();
  enabled = config.Keep;
  framesWanted = config.Frames;
  secondsWanted = config.Seconds;
  how = config.Ends;
  frames = 0;
  firstPoll = -1;
}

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

void StatusLineErase() {
  if (!shown.exchange(false)) return;
  const int savedErrno = errno;
  WriteAll(Erase, sizeof Erase - 1);
  errno = savedErrno;
}

}  // namespace Platform
