// SPDX-License-Identifier: MIT
#include "platform/host/StatusLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/Posix.h"

namespace Platform {

namespace {

constexpr int64_t FirstShown = Second;   // from the first second on
constexpr int64_t Rewrite = Second / 2;  // at most twice a second
constexpr char Erase[] = "\r\033[K";

constexpr int AssumedColumns = 80;  // a terminal that does not tell its width

// The device's state. Config.Keep goes false for good when standard error
// stops taking text; Shown and Resized are used by signal handlers.
struct StatusLineState {
  StatusLineConfig Config;
  std::atomic<bool> Shown{false};
  std::atomic<bool> Resized{false};
  int Columns = AssumedColumns;
  bool Ticked = false;
  int64_t NextRewrite = 0;
};
static_assert(std::atomic<bool>::is_always_lock_free);

StatusLineState status;

// The terminal's width on standard error.
int Columns() {
  winsize size{};
  if (::ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return AssumedColumns;
}

void Show() {
  const StatusFigures figures = status.Config.Figures();
  StatusEnd end;
  end.How = status.Config.Ends;
  end.SecondsLeft = status.Config.Seconds - figures.Seconds;
  end.FramesLeft =
      status.Config.Frames > figures.Frames ? static_cast<uint32_t>(status.Config.Frames - figures.Frames) : 0;
  if (status.Resized.exchange(false)) status.Columns = Columns();
  // Short of the last column, so that the line never wraps: a wrapped line
  // could not be erased.
  std::string text = StatusText(figures.FramesPerSecond, end, figures.FrameUsP99);
  const std::size_t room = static_cast<std::size_t>(status.Columns - 1);
  if (text.size() > room) text.resize(room);
  const std::string line = "\r" + text + "\033[K";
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

std::string StatusText(double framesPerSecond, const StatusEnd& end, double frameUsP99) {
  char text[128];
  const int used = std::snprintf(text, sizeof text, "vbebench: %.1f frames per second", framesPerSecond);
  std::string line(text, static_cast<std::size_t>(used));
  if (frameUsP99 > 0) {
    std::snprintf(text, sizeof text, " (p99 frame %.1f us)", frameUsP99);
    line += text;
  }
  switch (end.How) {
    case StatusEnd::AnyKey: line += "; press any key to stop"; break;
    case StatusEnd::Seconds:
      std::snprintf(text, sizeof text, "; %.0f s left", std::ceil(end.SecondsLeft > 0 ? end.SecondsLeft : 0));
      line += text;
      break;
    case StatusEnd::Frames: line += "; " + std::to_string(end.FramesLeft) + " frames left"; break;
    case StatusEnd::Input: line += "; until the end of input"; break;
  }
  return line;
}

bool StatusLineCanErase(const char* term) { return term != nullptr && *term != 0 && std::strcmp(term, "dumb") != 0; }

void StatusLinePowerOn(const StatusLineConfig& config) {
  StatusLineErase();
  status.Config = config;
  status.Config.Keep = config.Keep && config.Figures != nullptr && StatusLineCanErase(std::getenv("TERM"));
  status.Resized.store(false);
  status.Columns = status.Config.Keep ? Columns() : AssumedColumns;
  status.Ticked = false;
}

void StatusLineTick(int64_t now) {
  if (!status.Config.Keep) return;
  if (!status.Ticked) {
    status.Ticked = true;
    status.NextRewrite = now + FirstShown;
    return;
  }
  if (now < status.NextRewrite) return;
  status.NextRewrite = now + Rewrite;
  Show();
}

void StatusLineResized() { status.Resized.store(true); }

void StatusLineErase() {
  if (!status.Shown.exchange(false)) return;
  const int savedErrno = errno;
  WriteAll(2, Erase, sizeof Erase - 1);
  errno = savedErrno;
}

}  // namespace Platform
