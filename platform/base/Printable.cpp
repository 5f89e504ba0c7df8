// SPDX-License-Identifier: MIT
#include "platform/base/Printable.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong forms, no surrogates, nothing above U+10FFFF), with its code point;
// 0 when there is none.
std::size_t Utf8Sequence(std::string_view text, uint32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  uint32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// Characters that would break or hide the line: the C1 controls, the line and
// paragraph separators.
bool ControlCodePoint(uint32_t codePoint) {
  return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029;
}

}  // namespace

bool LocaleIsUtf8() {
  static const bool utf8 = [] {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool result = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(locale);
    return result;
  }();
  return utf8;
}

std::string Printable(std::string_view value) { return Printable(value, LocaleIsUtf8()); }

std::string Printable(std::string_view value, bool utf8) {
  constexpr std::size_t Shown = 64;
  std::string text;
  std::size_t i = 0;
  while (i < value.size() && i < Shown) {
    const auto c = static_cast<unsigned char>(value[i]);
    uint32_t codePoint = 0;
    const std::size_t sequence = utf8 && c >= 0x80 ? Utf8Sequence(value.substr(i), codePoint) : 0;
    if (sequence > 0 && !ControlCodePoint(codePoint)) {
      // A character is shown whole or not at all.
      if (i + sequence > Shown) break;
      text.append(value.substr(i, sequence));
      i += sequence;
    } else if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
      text += escaped;
      ++i;
    } else {
      text += static_cast<char>(c);
      ++i;
    }
  }
  if (i < value.size()) text += "...";
  return text;
}

}  // namespace Platform
