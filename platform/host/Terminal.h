// SPDX-License-Identifier: MIT
// The host's terminal on standard input: switched to unbuffered, unechoed
// input for the run, and put back on every way out and for a stop.
#pragma once

namespace Platform {

// Switches the terminal on fd to unbuffered, unechoed input: no line editing,
// no echo, no signal keys (Ctrl-C arrives as character 3), no flow control
// keys, Enter as carriage return (13). Output processing is left alone, so a
// line break still starts a new line. Returns false when fd is no terminal or
// cannot be switched; the terminal is then left as it is.
bool TerminalMakeRaw(int fd);

// Puts the terminal back as it was, for good. Async-signal-safe; does nothing
// when it was not switched or is already back.
void TerminalRestore();

// For a stop: puts the terminal back as it was, but keeps the switch in mind.
// Async-signal-safe.
void TerminalSuspend();

// After a continue: switches the terminal again when it was switched before
// (also when it still is: whoever ran in between may have changed it) and the
// program is in its foreground. Async-signal-safe.
void TerminalResume();

}  // namespace Platform
