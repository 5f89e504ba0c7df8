// SPDX-License-Identifier: MIT
// Text as a line on standard error shows it.
#pragma once
#include <string>
#include <string_view>

namespace Platform {

// A value as a refusal shows it: control bytes, quotes and backslashes
// escaped (\xHH), so that the refusal stays one line; a long text cut. In a
// UTF-8 locale well-formed UTF-8 characters are shown as they are (C1
// controls and the line separators escaped); elsewhere, and for bytes that
// are no such character, every byte from 0x7F up is escaped.
std::string Printable(std::string_view value);
std::string Printable(std::string_view value, bool utf8);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) has the UTF-8 character
// set. The program's own locale is left as it is.
bool LocaleIsUtf8();

}  // namespace Platform
