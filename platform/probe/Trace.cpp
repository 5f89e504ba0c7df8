// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstring>

#include "platform/host/OutputFailure.h"
#include "platform/probe/TraceWiring.h"

namespace Platform {

namespace {

// Each line goes to the file at once, in one write(): the trace is complete
// on every way out, a signal that ends the program included. A line that
// cannot be written is taken back whole, told on standard error, and ends the
// trace: the file holds whole lines only.
struct TraceState {
  bool On = false;
  bool ToFile = false;
  std::string Kept;  // the lines of a test run without a trace file
  OutputFile File;
};

TraceState trace;

void WriteLine(const char* line, std::size_t length) {
  if (!trace.On) return;
  if (!trace.ToFile) {
    trace.Kept.append(line, length);
    trace.Kept += '\n';
    return;
  }
  char text[128];
  if (length >= sizeof text) length = sizeof text - 1;
  std::memcpy(text, line, length);
  text[length++] = '\n';
  if (const int error = OutputRecord(trace.File, std::string_view(text, length)); error != 0) {
    trace.On = false;
    OutputReportFailure(trace.File, std::strerror(error));
  }
}

void Emit(const char* line, int length) {
  if (length > 0) WriteLine(line, static_cast<std::size_t>(length));
}

}  // namespace

std::string TracePowerOn(const TraceConfig& config) {
  TraceShutdown();
  trace = TraceState{};  // the file closed by the shutdown
  if (config.Path.empty()) {
    trace.On = config.Keep;
    return "";
  }
  // Each run's trace starts empty, from its first line on.
  std::string refusal = OutputOpen(trace.File, "VBEBENCH_TRACE", config.Path, OutputUse::StartEmpty);
  if (!refusal.empty()) return refusal;
  trace.On = true;
  trace.ToFile = true;
  return "";
}

void TraceShutdown() {
  OutputClose(trace.File);
  trace.On = false;
  trace.ToFile = false;
}

bool TraceOn() { return trace.On; }

void TraceInterrupt(uint8_t number, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t es, uint16_t di,
                    std::optional<uint16_t> refused) {
  if (!trace.On) return;
  char line[96];
  int length = std::snprintf(line, sizeof line, "int %02X ax=%04X bx=%04X cx=%04X dx=%04X es=%04X di=%04X",
                             static_cast<unsigned>(number), ax, bx, cx, dx, es, di);
  if (refused) {
    length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), " refused=%04X",
                            static_cast<unsigned>(*refused));
  }
  Emit(line, length);
}

void TracePortOut(uint16_t port, uint8_t value) {
  if (!trace.On) return;
  char line[16];
  Emit(line,
       std::snprintf(line, sizeof line, "out %04X %02X", static_cast<unsigned>(port), static_cast<unsigned>(value)));
}

void TraceModeSet(uint16_t mode) {
  if (!trace.On) return;
  char line[16];
  Emit(line, std::snprintf(line, sizeof line, "mode %04X", static_cast<unsigned>(mode)));
}

std::string TraceTakeKept() {
  std::string lines;
  lines.swap(trace.Kept);
  return lines;
}

}  // namespace Platform
