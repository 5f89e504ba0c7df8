// SPDX-License-Identifier: MIT
#include "platform/base/TextToInt.h"

#include <cstddef>

namespace Platform {

namespace {

// A character's value as a digit, letters only in hexadecimal and in either case; -1 for anything
// else, which ends the conversion as an error.
int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (hex && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (hex && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Turns a 0-based index into the 1-based ErrorPos, which leaves 0 to mean success.
uint16_t Position(std::size_t index) { return static_cast<uint16_t>(index + 1); }

}  // namespace

ValResult TextToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  // At least one digit must follow.
  if (i >= text.size()) return ValResult{0, Position(i)};

  const uint32_t base = hex ? 16 : 10;
  // The magnitude may reach 2^31 only for a negative value.
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0) return ValResult{0, Position(i)};
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
    // The check after each digit puts the error on the digit that overflows: "2147483648" fails at
    // position 10, while "-2147483648" passes.
    if (magnitude > limit) return ValResult{0, Position(i)};
  }
  // Negating in 64 bits lets -2^31 pass whole before the narrowing cast.
  const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return ValResult{static_cast<int32_t>(value), 0};
}

}  // namespace Platform
