// SPDX-License-Identifier: MIT
#include "platform/host/StatusLine.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/host/Posix.h"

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
  if (WriteAll(2, line.data(), line.size()) != 0) {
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
  const int64_t now = CoarseMonotonicNs();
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
  WriteAll(2, Erase, sizeof Erase - 1);
  errno = savedErrno;
}

}  // namespace Platform
