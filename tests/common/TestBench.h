// SPDX-License-Identifier: MIT
// The test bench: the machine powered on in-process, and what a test reads
// back from it. For tests only; the program never includes this header.
//
// The board's own verbs serve a test as they stand, and come with this header:
// PowerOnForTest (Machine.h) powers the machine on in-process,
// ConsoleTakeCaptured (ConsoleWiring.h) and TraceTakeKept (TraceWiring.h) read back
// the console text and the trace lines, and KeyBufferRequestBreak
// (KeyBuffer.h) makes the break request as a signal handler does.
#pragma once
#include <string_view>

#include "platform/Machine.h"
#include "platform/Settings.h"
#include "platform/dos/ConsoleWiring.h"
#include "platform/keyboard/KeyBuffer.h"
#include "platform/probe/TraceWiring.h"

namespace Platform {

// Reads keys from fd, as standard input is read on a real run (terminal: as a
// terminal's), from the next poll on.
void KeyboardReadFrom(int fd, bool terminal);

// Puts key codes into the buffer, as a test types them. Ignored under a script.
void PushKeys(std::string_view codes);

}  // namespace Platform
