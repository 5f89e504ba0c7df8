// SPDX-License-Identifier: MIT
// The wiring's side of Console.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <string>
#include <string_view>

#include "platform/dos/Console.h"

namespace Platform {

// Called before each write by the program: where a pending break takes
// effect (and anything else that must happen before text appears).
using ConsoleWriteHook = void (*)();

struct ConsoleConfig {
  // Text kept in memory (ConsoleTakeCaptured), nothing to standard output.
  bool Capture = false;
  ConsoleWriteHook BeforeWrite = nullptr;
};

void ConsolePowerOn(const ConsoleConfig& config);

// Text without the hook (the "^C" of a break goes this way).
void ConsoleOut(std::string_view text);

// Sends buffered text to standard output: before the program waits for a key
// and before it ends.
void ConsoleFlush();

// The same from a signal handler that ends the program: async-signal-safe.
void ConsoleFlushFromSignal();

// 0 while every byte sent to standard output went out; else the errno of the
// first write that failed (the text is then dropped).
int ConsoleFailure();

// The captured text since the last call.
std::string ConsoleTakeCaptured();

}  // namespace Platform
