#include "platform/Console.h"

#include <cstdio>
#include <string>

#include "platform/Devices.h"
#include "platform/Machine.h"

namespace Platform {

namespace {
bool capture = false;
std::string captured;
}  // namespace

void Devices::ConsolePowerOn(bool test) {
  capture = test;
  captured.clear();
}

void ConsoleWrite(std::string_view text) {
  if (capture) {
    captured.append(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\n");
}

void ConsoleWriteNumber(int64_t value) { ConsoleWrite(std::to_string(value)); }

std::string TakeConsole() {
  std::string text;
  text.swap(captured);
  return text;
}

}  // namespace Platform
