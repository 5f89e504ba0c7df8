#include "platform/base/Printable.h"

#include <cstdio>

namespace Platform {

std::string Printable(std::string_view value) {
  constexpr std::size_t Shown = 64;
  std::string text;
  for (std::size_t i = 0; i < value.size() && i < Shown; ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
      text += escaped;
    } else {
      text += static_cast<char>(c);
    }
  }
  if (value.size() > Shown) text += "...";
  return text;
}

}  // namespace Platform
