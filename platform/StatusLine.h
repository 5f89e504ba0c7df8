// Inside the machine: the status line on a terminal. While no window shows
// the run and standard error is a terminal, one line there tells the frames
// per second so far and how the run ends; it is rewritten in place at most
// twice a second from the first second on, and erased before any console
// output and on every way out. Not for use above the platform.
#pragma once
#include <cstdint>
#include <string>

namespace Platform::Devices {

// Decides whether the line is kept: not under a test, not with a window, and
// only when standard error is a terminal. After the display's power-on.
void StatusLinePowerOn(bool test);

// Counts a frame; called by every keyboard poll. Between rewrites it costs a
// counter and a read of the coarse clock (no system call).
void StatusLinePoll();

// Erases the line when it is shown. Async-signal-safe.
void StatusLineErase();

// How the run ends, as the line says it.
struct StatusEnd {
  enum Kind : uint8_t { AnyKey, Seconds, Frames, Input } How = AnyKey;
  double SecondsLeft = 0;
  uint32_t FramesLeft = 0;
};

// The line's text, without the carriage return and erasure around it.
std::string StatusText(double framesPerSecond, const StatusEnd& end);

}  // namespace Platform::Devices
