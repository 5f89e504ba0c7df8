// SPDX-License-Identifier: MIT
// The console: text on standard output through a buffer of its own, sent
// with write() when it fills, at each line break when standard output is a
// terminal, before the program waits for a key and on every way out (a
// signal's included: the buffer is sent from the handler, which stdio's could
// not be). A write that fails (a full disk, a closed pipe) is dropped, as the
// program tests none, and remembered: the program's end tells it.
#include "platform/dos/Console.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/dos/ConsoleWiring.h"
#include "platform/host/Posix.h"

namespace Platform {

namespace {

constexpr int Output = 1;
constexpr std::size_t BufferSize = 4096;

// Filled is how far the buffer holds text, Sent how far of it has gone out.
// Both are atomics of the program's thread, so that a handler interrupting it
// sees text that is whole up to Filled.
// Failure is the errno of the first write that failed, 0 while none has.
struct ConsoleState {
  bool Capture = false;
  bool LineByLine = false;
  ConsoleWriteHook BeforeWrite = nullptr;
  std::string Captured;
  char Buffer[BufferSize];
  std::atomic<std::size_t> Filled{0};
  std::atomic<std::size_t> Sent{0};
  std::atomic<int> Failure{0};
};
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

ConsoleState console;

void Failed(int error) {
  int none = 0;
  console.Failure.compare_exchange_strong(none, error);
}

// Async-signal-safe.
void Send(const char* text, std::size_t length) {
  if (const int error = WriteAll(Output, text, length); error != 0) Failed(error);
}

// The buffer's text; Sent follows each write, so that a signal handler
// sends only the rest.
void SendBuffered() {
  const std::size_t end = console.Filled.load();
  const std::size_t from = console.Sent.load();
  if (from < end) {
    if (const int error = WriteAll(Output, console.Buffer + from, end - from, &console.Sent); error != 0) Failed(error);
  }
  console.Sent.store(0);
  console.Filled.store(0);
}

void Hook() {
  if (console.BeforeWrite != nullptr) console.BeforeWrite();
}

}  // namespace

void ConsolePowerOn(const ConsoleConfig& config) {
  console.Capture = config.Capture;
  console.LineByLine = !config.Capture && isatty(Output) != 0;
  console.BeforeWrite = config.BeforeWrite;
  console.Captured.clear();
  console.Filled.store(0);
  console.Sent.store(0);
  console.Failure.store(0);
}

void ConsoleOut(std::string_view text) {
  if (text.empty()) return;  // an empty view may have no data to copy from
  if (console.Capture) {
    console.Captured.append(text);
    return;
  }
  if (text.size() > BufferSize - console.Filled.load()) SendBuffered();
  if (text.size() > BufferSize) {
    Send(text.data(), text.size());
    return;
  }
  const std::size_t at = console.Filled.load();
  std::memcpy(console.Buffer + at, text.data(), text.size());
  console.Filled.store(at + text.size());
  if (console.LineByLine && text.find('\n') != std::string_view::npos) SendBuffered();
}

void ConsoleFlush() {
  if (!console.Capture) SendBuffered();
}

void ConsoleFlushFromSignal() {
  const std::size_t end = console.Filled.load();
  const std::size_t from = console.Sent.load();
  if (from < end) Send(console.Buffer + from, end - from);
  console.Sent.store(end);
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

int ConsoleFailure() { return console.Failure.load(); }

std::string ConsoleTakeCaptured() {
  std::string text;
  text.swap(console.Captured);
  return text;
}

}  // namespace Platform
