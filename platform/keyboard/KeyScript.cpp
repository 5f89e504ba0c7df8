// SPDX-License-Identifier: MIT
#include "platform/keyboard/KeyScript.h"

#include <climits>
#include <cmath>

#include "platform/host/Posix.h"

namespace Platform {

namespace {

enum class Script { None, Frames, Seconds };

struct KeyScriptState {
  Script Kind = Script::None;
  uint32_t FramesWanted = 0;
  uint32_t Polls = 0;
  int64_t SecondsWanted = 0;  // nanoseconds
  int64_t FirstPoll = -1;     // monotonic nanoseconds; -1 before the first poll
  bool TimeUp = false;
};

KeyScriptState script;

bool TimeUp() {
  if (script.TimeUp) return true;
  const int64_t now = MonotonicNs();
  if (script.FirstPoll < 0) script.FirstPoll = now;
  script.TimeUp = now - script.FirstPoll >= script.SecondsWanted;
  return script.TimeUp;
}

}  // namespace

void KeyScriptPowerOn(const KeyScriptConfig& config) {
  const uint32_t frames = config.Frames;
  const double seconds = config.Seconds;
  script = KeyScriptState{};
  // A frame count wins when both are set; a negative or zero time with no frames leaves no script.
  script.Kind = frames != 0 ? Script::Frames : seconds > 0 ? Script::Seconds : Script::None;
  script.FramesWanted = frames;
  // Rounded up to whole nanoseconds, and clamped before the cast so that a huge time cannot
  // overflow int64_t.
  const double ns = std::ceil(seconds * 1e9);
  script.SecondsWanted = ns >= 9e18 ? INT64_MAX : static_cast<int64_t>(ns);
}

bool KeyScriptSet() { return script.Kind != Script::None; }

bool KeyScriptPoll() {
  switch (script.Kind) {
    case Script::Frames:
      // The count stops at FramesWanted so it never wraps: with 3 frames, the first two polls are
      // false and the third and every later one true.
      if (script.Polls < script.FramesWanted) ++script.Polls;
      return script.Polls >= script.FramesWanted;
    case Script::Seconds: return TimeUp();
    case Script::None: break;
  }
  return false;
}

bool KeyScriptReadDue(int& waitMs) {
  // TimeUp also starts the clock on a first call, so FirstPoll is set before the subtraction
  // below.
  if (script.Kind != Script::Seconds || TimeUp()) return true;
  const int64_t left = script.SecondsWanted - (MonotonicNs() - script.FirstPoll);
  // Rounded up to whole milliseconds, at least 1: 1.2 ms left waits 2 ms.
  const int64_t ms = left <= 0 ? 1 : (left + 999999) / 1000000;
  waitMs = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
  return false;
}

}  // namespace Platform
