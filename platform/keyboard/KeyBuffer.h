// SPDX-License-Identifier: MIT
// The BIOS keyboard buffer: the key codes waiting to be read, the break
// request, and the line on which a wait for a key sleeps.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace Platform {

// Key codes from another thread to the program's: one producer, one consumer,
// no lock. The producer waits (or drops) while it is full.
struct KeyLine {
  static constexpr uint32_t Size = 256;
  std::array<uint8_t, Size> Ring{};
  std::atomic<uint32_t> Produced{0};
  std::atomic<uint32_t> Consumed{0};
};

// The producer's side: false, nothing put, when the line is full.
bool KeyLinePut(KeyLine& line, uint8_t code);
// The consumer's side: true when a code is in the line.
bool KeyLineWaiting(const KeyLine& line);

// Power-on: the buffer empty, no break requested. The wake-up line is made
// once for the process, at the first power-on.
void KeyBufferPowerOn();

// The program's thread.
void KeyBufferPush(uint8_t code);
bool KeyBufferPop(uint8_t& code);
bool KeyBufferWaiting();
void KeyBufferClear();
// Moves the codes of a line into the buffer, in order.
void KeyBufferTakeLine(KeyLine& line);

// A key from the window's thread: lock-free; dropped when 256 are waiting.
void KeyBufferWindowKey(uint8_t code);

// The break request (Ctrl-Break): async-signal-safe, any thread.
void KeyBufferRequestBreak();
// One relaxed atomic load.
bool KeyBufferBreakRequested();
void KeyBufferForgetBreak();

// Wakes a Sleep: async-signal-safe, any thread.
void KeyBufferWake();
// Sleeps until woken or timeoutMs passed (-1: until woken).
void KeyBufferSleep(int timeoutMs);

}  // namespace Platform
