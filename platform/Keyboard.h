// The BIOS keyboard: one key buffer, fed by the script, the window or
// standard input (in that order of precedence).
#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

// True when a key is waiting. Never waits.
bool KeyWaiting();

// Returns one character code of a waiting key (waits for one when none is).
// An extended key gives 0, and its scan code at the next read.
// A pending break request takes effect first: the buffer is emptied, "^C" and
// a line break are written and the program ends with exit code 255.
uint8_t ReadKeyChar();

// The break request (Ctrl-Break). Safe to call from a signal handler.
void RequestBreak();

// Puts key codes into the buffer, as the window or a test types them.
void PushKeys(std::string_view codes);

}  // namespace Platform
