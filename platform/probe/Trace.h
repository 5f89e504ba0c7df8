// SPDX-License-Identifier: MIT
// The hardware trace: one line per event, nothing when it is off. Every line's
// format is written here and nowhere else.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Platform {

// True while events are recorded.
bool TraceOn();

// "int NN ax=.... bx=.... cx=.... dx=.... es=.... di=...." with " refused=CODE"
// when the DPMI host refused the call.
void TraceInterrupt(uint8_t number, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t es, uint16_t di,
                    std::optional<uint16_t> refused = std::nullopt);

// "out PPPP VV"
void TracePortOut(uint16_t port, uint8_t value);

// "mode MMMM"
void TraceModeSet(uint16_t mode);

// --- the machine's side ---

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
