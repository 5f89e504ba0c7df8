// SPDX-License-Identifier: MIT
#include "platform/pc/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host/Posix.h"

namespace Platform {

namespace {

// Each line goes to the file at once, in one write(): the trace is complete
// on every way out, a signal that ends the program included.
struct TraceState {
  bool On = false;
  int Fd = -1;
  std::string Kept;  // the lines of a test run without a trace file
};

TraceState trace;

// With no file the line joins Kept with a newline; otherwise it is cut to 127 bytes so the newline
// fits the 128-byte buffer, and both go out in one WriteAll. For example, a 200-byte line writes
// its first 127 bytes and then '\n'.
void WriteLine(const char* line, std::size_t length) {
  if (!trace.On) return;
  if (trace.Fd < 0) {
    trace.Kept.append(line, length);
    trace.Kept += '\n';
    return;
  }
  char text[128];
  if (length >= sizeof text) length = sizeof text - 1;
  std::memcpy(text, line, length);
  text[length++] = '\n';
  WriteAll(trace.Fd, text, length);
}

// snprintf returns a negative length on failure; such lines, and empty ones, are dropped.
void Emit(const char* line, int length) {
  if (length > 0) WriteLine(line, static_cast<std::size_t>(length));
}

}  // namespace

bool TracePowerOn(const std::string& path, bool keep, std::string& why) {
  // Closing first means a second power-on does not keep the earlier file open.
  TraceShutdown();
  trace = TraceState{};
  // With no path, lines are only kept in memory, and only when keep is set.
  if (path.empty()) {
    trace.On = keep;
    return true;
  }
  // Each run's trace starts empty.
  trace.Fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (trace.Fd < 0) {
    // Tracing stays off and why holds the errno text.
    why = std::strerror(errno);
    return false;
  }
  trace.On = true;
  return true;
}

// Kept is left as it is, for TraceTakeKept.
void TraceShutdown() {
  if (trace.Fd >= 0) ::close(trace.Fd);
  trace.Fd = -1;
  trace.On = false;
}

bool TraceOn() { return trace.On; }

void TraceInterrupt(uint8_t number, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t es, uint16_t di,
                    std::optional<uint16_t> refused) {
  if (!trace.On) return;
  char line[96];
  // The longest line, with refused, is 67 characters, so the second snprintf always has room in
  // 96.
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
  Emit(line, std::snprintf(line, sizeof line, "out %04X %02X", static_cast<unsigned>(port), static_cast<unsigned>(value)));
}

void TraceModeSet(uint16_t mode) {
  if (!trace.On) return;
  char line[16];
  Emit(line, std::snprintf(line, sizeof line, "mode %04X", static_cast<unsigned>(mode)));
}

// The swap empties Kept, so each line is handed over once.
std::string TraceTakeKept() {
  std::string lines;
  lines.swap(trace.Kept);
  return lines;
}

}  // namespace Platform
