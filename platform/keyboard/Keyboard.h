// SPDX-License-Identifier: MIT
// The BIOS keyboard: one key buffer, fed by the script, or else by the window
// and standard input.
#pragma once
#include <cstdint>

namespace Platform {

// True when a key is waiting. Never waits.
bool KeyWaiting();

// Returns one character code of a waiting key (waits for one when none is).
// An extended key gives 0, and its scan code at the next read.
// A pending break request takes effect first: the buffer is emptied, "^C" and
// a line break are written and the program ends with exit code 255.
uint8_t ReadKeyChar();

}  // namespace Platform
