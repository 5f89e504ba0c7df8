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

// The device's state. Config.Keep goes false for good when standard error
// stops taking text; Shown is read by the erasure in signal handlers.
struct StatusLineState {
  StatusLineConfig Config;
  std::atomic<bool> Shown{false};
  uint32_t Frames = 0;
  int64_t FirstPoll = -1;
  int64_t NextRewrite = 0;
};
static_assert(std::atomic<bool>::is_always_lock_free);

StatusLineState status;

void Show(int64_t now) {
  StatusEnd end;
  end.How = status.Config.Ends;
  const double elapsed = static_cast<double>(now - status.FirstPoll) / Second;
  end.SecondsLeft = status.Config.Seconds - elapsed;
  end.FramesLeft = status.Config.Frames > status.Frames ? status.Config.Frames - status.Frames : 0;
  // The frames finished since the first poll, over the time since then.
  const double perSecond = static_cast<double>(status.Frames - 1) / elapsed;
  const std::string line = "\r" + StatusText(perSecond, end) + "\033[K";
  const int savedErrno = errno;
  status.Shown.store(true);
  // A standard error that stops taking text keeps no status line.
  if (WriteAll(2, line.data(), line.size()) != 0) {
    status.Config.Keep = false;
    status.Shown.store(false);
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
  status.Config = config;
  status.Frames = 0;
  status.FirstPoll = -1;
}

void StatusLinePoll() {
  if (!status.Config.Keep) return;
  ++status.Frames;
  const int64_t now = CoarseMonotonicNs();
  if (status.FirstPoll < 0) {
    status.FirstPoll = now;
    status.NextRewrite = now + FirstShown;
    return;
  }
  if (now < status.NextRewrite) return;
  status.NextRewrite = now + Rewrite;
  Show(now);
}

void StatusLineErase() {
  if (!status.Shown.exchange(false)) return;
  const int savedErrno = errno;
  WriteAll(2, Erase, sizeof Erase - 1);
  errno = savedErrno;
}

}  // namespace Platform
