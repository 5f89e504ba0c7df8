// The machine as a whole: power-on from the environment, and the test bench.
#pragma once
#include <string>

#include "platform/Settings.h"

namespace Platform {

// The program's own check of the settings it reads itself (the row
// transfer): an empty text when they are good, else the refusal's line.
using SettingsCheck = std::string (*)(const Settings& settings);

// Takes the command line (see CommandLine.h), then powers the machine on from
// the process environment. A bad setting, one that check refuses, or a path
// that cannot be used is refused with one line on standard error and exit
// code 64, before anything else runs.
void Boot(int argc, const char* const* argv, SettingsCheck check = nullptr);

// For tests: powers the machine on with these settings, in-process. The
// program's end becomes a ProgramEnd exception, console text is captured
// (TakeConsole), the trace is kept in memory (TakeTrace) unless a trace path
// is set, and the display is none. Every device starts as at power-on.
void BootForTest(const Settings& settings = Settings{});

// For tests: the console text written since the last call.
std::string TakeConsole();

// For tests: the trace lines written since the last call.
std::string TakeTrace();

}  // namespace Platform
