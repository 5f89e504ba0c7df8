// SPDX-License-Identifier: MIT
// Inside the machine: the status line on a terminal. While no window shows
// the run and standard error is a terminal that can erase a line (TERM set,
// and not "dumb"), one line there tells the frames per second so far and how
// the run ends; it is rewritten in place at most twice a second from the
// first second on, cut short of the terminal's width (measured again after
// the terminal is resized) so that it never wraps, and erased before any
// console output and on every way out. Not for use above the platform.
#pragma once
#include <cstdint>
#include <string>

namespace Platform {

// How the run ends, as the line says it.
struct StatusEnd {
  enum Kind : uint8_t { AnyKey, Seconds, Frames, Input } How = AnyKey;
  double SecondsLeft = 0;
  uint32_t FramesLeft = 0;
};

// The run's figures since its first frame, as the line shows them.
struct StatusFigures {
  double FramesPerSecond = 0;
  double Seconds = 0;     // the time since the first frame
  uint64_t Frames = 0;    // the frames so far, the first included
  double FrameUsP99 = 0;  // the p99 frame time so far; 0: the rate alone
};

struct StatusLineConfig {
  // The line is kept on standard error (the machine keeps it when standard
  // error is a terminal, no window is shown and no test runs).
  bool Keep = false;
  // How the run ends, with the frames or seconds of a script.
  StatusEnd::Kind Ends = StatusEnd::AnyKey;
  uint32_t Frames = 0;
  double Seconds = 0;
  // Where the line reads the run's figures so far (the frame probe's); none:
  // the line is never shown.
  StatusFigures (*Figures)() = nullptr;
};

void StatusLinePowerOn(const StatusLineConfig& config);

// Once a frame, with the frame's time (monotonic, ns): the line is first
// shown a second after the first frame, then rewritten at most twice a
// second. Between rewrites it costs a comparison.
void StatusLineTick(int64_t now);

// Erases the line when it is shown. Async-signal-safe.
void StatusLineErase();

// The terminal was resized (SIGWINCH): its width is measured again before the
// next rewrite. Async-signal-safe.
void StatusLineResized();

// Whether a terminal of this TERM can erase a line: not when TERM is unset
// (nullptr), empty or "dumb".
bool StatusLineCanErase(const char* term);

// The line's text, without the carriage return and erasure around it; a
// frameUsP99 above 0 is shown beside the rate.
std::string StatusText(double framesPerSecond, const StatusEnd& end, double frameUsP99 = 0);

}  // namespace Platform
