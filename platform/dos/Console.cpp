// SPDX-License-Identifier: MIT
// The console: text on standard output through a buffer of its own, sent
// with write() when it fills, at each line break when standard output is a
// terminal, before the program waits for a key and on every way out (a
// signal's included: the buffer is sent from the handler, which stdio's could
// not be). A write that fails (a full disk, a closed pipe) is dropped, as the
// program tests none, and remembered: the program's end tells it.
#include "platform/dos/Console.h"
#include "platform/dos/ConsoleBoard.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/host/Posix.h"

namespace Platform {

namespace {

constexpr int Output = 1;
constexpr std::size_t BufferSize = 4096;

// Filled is how far the buffer holds text, Sent how far of it has gone out.
// Both are atomics of the program's thread, so that a handler interrupting it
// sees text that is whole up to Filled.
struct ConsoleState {
  bool Capture = false;
  bool LineByLine = false;
  ConsoleWriteHook BeforeWrite = nullptr;
  std::string Captured;
};

ConsoleState console;
char buffer[BufferSize];
std::atomic<std::size_t> filled{0};
std::atomic<std::size_t> sent{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free);
std::atomic<int> failure{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Failed(int error) {
  int none = 0;
  failure.compare_exchange_strong(none, error);
}

// Async-signal-safe.
void Send(const char* text, std::size_t length) {
  if (const int error = WriteAll(Output, text, length); error != 0) Failed(error);
}

// The buffer's text; sent follows each write, so that a signal handler
// sends only the rest.
void SendBuffered() {
  const std::size_t end = filled.load();
  const std::size_t from = sent.load();
  if (from < end) {
    if (const int error = WriteAll(Output, buffer + from, end - from, &sent); error != 0) Failed(error);
  }
  sent.store(0);
  filled.store(0);
}

void Hook() {
  if (console.BeforeWrite != nullptr) console.BeforeWrite();
}

}  // namespace

void ConsolePowerOn(const ConsoleConfig& config) {
  console = ConsoleState{config.Capture, !config.Capture && isatty(Output) != 0, config.BeforeWrite, {}};
  filled.store(0);
  sent.store(0);
  failure.store(0);
}

void ConsoleOut(std::string_view text) {
  if (text.empty()) return;  // an empty view may have no data to copy from
  if (console.Capture) {
    console.Captured.append(text);
    return;
  }
  if (text.size() > BufferSize - filled.load()) SendBuffered();
  if (text.size() > BufferSize) {
    Send(text.data(), text.size());
    return;
  }
  const std::size_t at = filled.load();
  std::memcpy(buffer + at, text.data(), text.size());
  filled.store(at + text.size());
  if (console.LineByLine && text.find('\n') != std::string_view::npos) SendBuffered();
}

void ConsoleFlush() {
  if (!console.Capture) SendBuffered();
}

void ConsoleFlushFromSignal() {
  const std::size_t end = filled.load();
  const std::size_t from = sent.load();
  if (from < end) Send(buffer + from, end - from);
  sent.store(end);
}

void ConsoleWrite(std::string_view text) {
  Hook();
  ConsoleOut(text);
}

void ConsoleWriteLine(std::string_view text) {
  Hook();
  ConsoleOut(text);
  ConsoleOut("\n");
}

void ConsoleWriteNumber(int64_t value) { ConsoleWrite(std::to_string(value)); }

int ConsoleFailure() { return failure.load(); }

std::string ConsoleTakeCaptured() {
  std::string text;
  text.swap(console.Captured);
  return text;
}

}  // namespace Platform
