// SPDX-License-Identifier: MIT
// The runtime's text-to-integer conversion.
#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

// Leading blanks, an optional sign, decimal digits or "$" and hexadecimal
// digits, the whole text used, signed 32-bit range. ErrorPos is 0 on success,
// else the 1-based position of the offending character (1 for an empty text).
struct ValResult {
  int32_t Value = 0;
  uint16_t ErrorPos = 0;
};
ValResult TextToInt(std::string_view text);

}  // namespace Platform
