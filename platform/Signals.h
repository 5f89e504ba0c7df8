// Inside the machine: the break request as the console and the keyboard see
// it, and the console's own outlet. Not for use above the platform.
#pragma once
#include <string_view>

namespace Platform::Devices {

// True while a break request waits to take effect. One atomic load.
bool BreakRequested();

// Makes a pending break take effect: the keyboard buffer is emptied, "^C" and
// a line break are written and the program ends with exit code 255.
[[noreturn]] void BreakTakesEffect();

// Console text without the break check (the "^C" itself goes this way).
void ConsoleOut(std::string_view text);

// Sends buffered console text on its way: before the program waits for a key
// and before it ends.
void ConsoleFlush();

}  // namespace Platform::Devices
