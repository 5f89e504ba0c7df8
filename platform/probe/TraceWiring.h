// SPDX-License-Identifier: MIT
// The wiring's side of Trace.h: the trace's power-on, shut-down and the lines
// a test run keeps. Only platform/, the tests and the benchmarks include it.
#pragma once
#include <string>

#include "platform/probe/Trace.h"

namespace Platform {

struct TraceConfig {
  std::string Path;
  bool Keep = false;
};

// Power-on. With a path, lines go to that file, started empty at the first
// line (the refusal's line is returned when the path cannot take them: see
// OutputFile.h; else an empty text); a line that cannot be written is told on
// standard error, ends the trace, and a normal end then gives exit code 74.
// Without a path, lines are kept in memory when Keep is set (a test run),
// else the trace is off.
std::string TracePowerOn(const TraceConfig& config);

// Closes the file; later events are not recorded. Safe to call more than once.
void TraceShutdown();

// The lines kept in memory since the last call.
std::string TraceTakeKept();

}  // namespace Platform
