// SPDX-License-Identifier: MIT
#include "platform/keyboard/KeyBuffer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <deque>

namespace Platform {

namespace {

constexpr int NoLineSleepMs = 10;  // how long a sleep lasts without a wake-up line

struct KeyBufferState {
  std::deque<uint8_t> Codes;
};

KeyBufferState keys;
KeyLine windowLine;

std::atomic<bool> breakRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The wake-up line: a producer and the break request write a byte into it; a
// sleep waits on it.
int wakeRead = -1;
std::atomic<int> wakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void MakeWakeLine() {
  if (wakeRead >= 0) return;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = ends[0];
  wakeWrite.store(ends[1]);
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
  keys = KeyBufferState{};
  windowLine.Consumed.store(windowLine.Produced.load());
  breakRequested.store(false);
}

void KeyBufferPush(uint8_t code) { keys.Codes.push_back(code); }

bool KeyBufferPop(uint8_t& code) {
  KeyBufferTakeLine(windowLine);
  if (keys.Codes.empty()) return false;
  code = keys.Codes.front();
  keys.Codes.pop_front();
  return true;
}

bool KeyBufferWaiting() { return !keys.Codes.empty() || KeyLineWaiting(windowLine); }

void KeyBufferClear() {
  KeyBufferTakeLine(windowLine);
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
  if (KeyLinePut(windowLine, code)) KeyBufferWake();
}

void KeyBufferRequestBreak() {
  breakRequested.store(true);
  KeyBufferWake();
}

bool KeyBufferBreakRequested() { return breakRequested.load(std::memory_order_relaxed); }

void KeyBufferForgetBreak() { breakRequested.store(false); }

// A full pipe already wakes the sleeper, so a failed write loses nothing.
void KeyBufferWake() {
  const int fd = wakeWrite.load();
  const char byte = 1;
  if (fd >= 0 && write(fd, &byte, 1) < 0) {
  }
}

void KeyBufferSleep(int timeoutMs) {
  if (wakeRead < 0) {
    poll(nullptr, 0, timeoutMs < 0 || timeoutMs > NoLineSleepMs ? NoLineSleepMs : timeoutMs);
    return;
  }
  pollfd wake{wakeRead, POLLIN, 0};
  poll(&wake, 1, timeoutMs);
  char bytes[64];
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace Platform
