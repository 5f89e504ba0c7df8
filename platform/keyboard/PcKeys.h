// SPDX-License-Identifier: MIT
// The PC scan codes of the keys that have no character code: a BIOS read
// gives 0 and then the scan code.
#pragma once
#include <cstdint>

namespace Platform::PcKeys {

constexpr uint8_t F1 = 0x3B;  // F1..F10 are 3Bh..44h in order
constexpr uint8_t F10 = 0x44;
constexpr uint8_t F11 = 0x85;
constexpr uint8_t F12 = 0x86;
constexpr uint8_t Home = 0x47;
constexpr uint8_t Up = 0x48;
constexpr uint8_t PageUp = 0x49;
constexpr uint8_t Left = 0x4B;
constexpr uint8_t Right = 0x4D;
constexpr uint8_t End = 0x4F;
constexpr uint8_t Down = 0x50;
constexpr uint8_t PageDown = 0x51;
constexpr uint8_t Insert = 0x52;
constexpr uint8_t Delete = 0x53;

// The function key n (1..12).
constexpr uint8_t Function(int n) {
  return n <= 10 ? static_cast<uint8_t>(F1 + n - 1) : static_cast<uint8_t>(F11 + n - 11);
}
static_assert(Function(10) == F10 && Function(12) == F12);

}  // namespace Platform::PcKeys
