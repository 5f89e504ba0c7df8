// SPDX-License-Identifier: MIT
// The scripted keyboard: Enter after a number of polls, or once a number of
// seconds have passed since the first poll.
#pragma once
#include <cstdint>

namespace Platform {

struct KeyScriptConfig {
  uint32_t Frames = 0;  // 0: not set
  double Seconds = 0;   // 0: not set
};

void KeyScriptPowerOn(const KeyScriptConfig& config);

// True when a script is set: nothing else feeds the keyboard.
bool KeyScriptSet();

// One poll: true once the script's key is due.
bool KeyScriptPoll();

// For a read: true when the key is due or nothing could ever come sooner
// (the frame script); else the milliseconds left (at least 1) in waitMs.
bool KeyScriptReadDue(int& waitMs);

}  // namespace Platform
