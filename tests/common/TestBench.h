// SPDX-License-Identifier: MIT
// The test bench: the machine powered on in-process, and what a test reads
// back from it. For tests only; the program never includes this header.
#pragma once
#include <string>
#include <string_view>

#include "platform/Settings.h"

namespace Platform {

// Powers the machine on with these settings, in-process (see
// PowerOnForTest in Machine.h): the program's end becomes a ProgramEnd
// exception, console text is captured, the trace is kept in memory unless a
// trace path is set, and the display is none.
void BootForTest(const Settings& settings = Settings{});

// The console text written since the last call.
std::string TakeConsole();

// The trace lines written since the last call.
std::string TakeTrace();

// Reads keys from fd, as standard input is read on a real run (terminal: as a
// terminal's), from the next poll on.
void KeyboardReadFrom(int fd, bool terminal);

// The break request (Ctrl-Break), as a signal handler makes it.
void RequestBreak();

// Puts key codes into the buffer, as a test types them. Ignored under a script.
void PushKeys(std::string_view codes);

}  // namespace Platform
