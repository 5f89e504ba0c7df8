// SPDX-License-Identifier: MIT
#include "platform/keyboard/KeyBuffer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <deque>

namespace Platform {

namespace {

constexpr int NoLineSleepMs = 10;  // how long a sleep lasts without a wake-up line

// The device's state. Power-on empties the buffer and the window's line and
// forgets a break; the wake-up line is the process's, made at the first
// power-on and kept. The break request and the wake-up line's writing end
// are read from signal handlers and other threads: lock-free atomics.
struct KeyBufferState {
  std::deque<uint8_t> Codes;
  KeyLine WindowLine;
  std::atomic<bool> BreakRequested{false};
  // The wake-up line: a producer and the break request write a byte into it;
  // a sleep waits on it.
  int WakeRead = -1;
  std::atomic<int> WakeWrite{-1};
};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

KeyBufferState keys;

void MakeWakeLine() {
  if (keys.WakeRead >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  keys.WakeRead = ends[0];
  keys.WakeWrite.store(ends[1]);
}

}  // namespace

bool KeyLinePut(KeyLine& line, uint8_t code) {
  const uint32_t produced = line.Produced.load(std::memory_order_relaxed);
  if (produced - line.Consumed.load(std::memory_order_acquire) >= KeyLine::Size) return false;
  line.Ring[produced % KeyLine::Size] = code;
  line.Produced.store(produced + 1, std::memory_order_release);
  return true;
}

bool KeyLineWaiting(const KeyLine& line) {
  return line.Produced.load(std::memory_order_acquire) != line.Consumed.load(std::memory_order_relaxed);
}

void KeyBufferPowerOn() {
  MakeWakeLine();
  keys.Codes.clear();
  keys.WindowLine.Consumed.store(keys.WindowLine.Produced.load());
  keys.BreakRequested.store(false);
}

void KeyBufferPush(uint8_t code) { keys.Codes.push_back(code); }

bool KeyBufferPop(uint8_t& code) {
  KeyBufferTakeLine(keys.WindowLine);
  if (keys.Codes.empty()) return false;
  code = keys.Codes.front();
  keys.Codes.pop_front();
  return true;
}

bool KeyBufferWaiting() { return !keys.Codes.empty() || KeyLineWaiting(keys.WindowLine); }

void KeyBufferClear() {
  KeyBufferTakeLine(keys.WindowLine);
  keys.Codes.clear();
}

void KeyBufferTakeLine(KeyLine& line) {
  uint32_t consumed = line.Consumed.load(std::memory_order_relaxed);
  const uint32_t produced = line.Produced.load(std::memory_order_acquire);
  if (consumed == produced) return;
  for (; consumed != produced; ++consumed) keys.Codes.push_back(line.Ring[consumed % KeyLine::Size]);
  line.Consumed.store(consumed, std::memory_order_release);
  line.Consumed.notify_all();
}

void KeyBufferWindowKey(uint8_t code) {
  if (KeyLinePut(keys.WindowLine, code)) KeyBufferWake();
}

void KeyBufferRequestBreak() {
  keys.BreakRequested.store(true);
  KeyBufferWake();
}

bool KeyBufferBreakRequested() { return keys.BreakRequested.load(std::memory_order_relaxed); }

void KeyBufferForgetBreak() { keys.BreakRequested.store(false); }

// A full pipe already wakes the sleeper, so a failed write loses nothing.
void KeyBufferWake() {
  const int fd = keys.WakeWrite.load();
  const char byte = 1;
  if (fd >= 0 && write(fd, &byte, 1) < 0) {
  }
}

void KeyBufferSleep(int timeoutMs) {
  if (keys.WakeRead < 0) {
    poll(nullptr, 0, timeoutMs < 0 || timeoutMs > NoLineSleepMs ? NoLineSleepMs : timeoutMs);
    return;
  }
  pollfd wake{keys.WakeRead, POLLIN, 0};
  poll(&wake, 1, timeoutMs);
  char bytes[64];
  while (read(keys.WakeRead, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace Platform
