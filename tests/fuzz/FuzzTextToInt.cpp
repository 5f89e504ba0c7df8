// SPDX-License-Identifier: MIT
// The runtime's text-to-integer conversion on any text, checked against a
// plain second reading of the same rules: leading blanks, an optional sign,
// decimal digits or "$" and hexadecimal digits, the whole text used, the
// signed 32-bit range. A failure names the offending character (1-based): the
// first that does not fit the form, or the digit that takes the value out of
// range, whichever comes first; one past the end when the text stops too
// early, so 1 for an empty text.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/base/TextToInt.h"

namespace {

struct Reading {
  bool Good = false;
  int64_t Value = 0;
  std::size_t ErrorPos = 0;
};

int Digit(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

Reading Read(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return Reading{false, 0, text.size() + 1};
  const bool negative = text[i] == '-';
  if (text[i] == '+' || text[i] == '-') ++i;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return Reading{false, 0, i + 1};
  const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = Digit(text[i], base);
    if (digit < 0) return Reading{false, 0, i + 1};
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return Reading{false, 0, i + 1};
  }
  return Reading{true, negative ? -magnitude : magnitude, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 60000) return 0;  // positions are 16-bit
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Platform::ValResult result = Platform::TextToInt(text);
  const Reading expected = Read(text);
  if (expected.Good) {
    if (result.ErrorPos != 0) FuzzSupport::Finding("a good number was refused");
    if (result.Value != expected.Value) FuzzSupport::Finding("a good number converted to another value");
  } else if (result.ErrorPos != expected.ErrorPos) {
    FuzzSupport::Finding("a bad text failed at another position");
  }
  return 0;
}
