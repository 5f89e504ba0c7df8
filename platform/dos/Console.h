// SPDX-License-Identifier: MIT
// The console: text on standard output.
#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

// Writes text at the cursor. A pending break request takes effect first.
void ConsoleWrite(std::string_view text);

// Writes text, then a line break.
void ConsoleWriteLine(std::string_view text = {});

// Writes a number in decimal, no blanks in front.
void ConsoleWriteNumber(int64_t value);

}  // namespace Platform
