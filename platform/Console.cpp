// The console: text on standard output through stdio's buffer, flushed before
// the program waits for a key and when it ends. A write that fails (a closed
// pipe) is ignored, as the program tests none.
#include "platform/Console.h"

#include <cstdio>
#include <string>

#include "platform/Devices.h"
#include "platform/Machine.h"
#include "platform/Signals.h"
#include "platform/StatusLine.h"

namespace Platform {

namespace {
bool capture = false;
std::string captured;
}  // namespace

void Devices::ConsolePowerOn(bool test) {
  capture = test;
  captured.clear();
}

void Devices::ConsoleOut(std::string_view text) {
  if (capture) {
    captured.append(text);
  } else if (!text.empty()) {
    StatusLineErase();
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

void Devices::ConsoleFlush() {
  if (!capture) std::fflush(stdout);
}

void ConsoleWrite(std::string_view text) {
  if (Devices::BreakRequested()) Devices::BreakTakesEffect();
  Devices::ConsoleOut(text);
}

void ConsoleWriteLine(std::string_view text) {
  if (Devices::BreakRequested()) Devices::BreakTakesEffect();
  Devices::ConsoleOut(text);
  Devices::ConsoleOut("\n");
}

void ConsoleWriteNumber(int64_t value) { ConsoleWrite(std::to_string(value)); }

std::string TakeConsole() {
  std::string text;
  text.swap(captured);
  return text;
}

}  // namespace Platform
