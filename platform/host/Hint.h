// SPDX-License-Identifier: MIT
// Hints: a line on standard error that tells the user what went wrong and
// what to do, beside what the program itself writes. Never on standard output.
#pragma once
#include <string>
#include <string_view>

namespace Platform {

// Writes "vbebench: " and text as one line on standard error.
void Hint(std::string_view text);

// The current directory as a hint names it ("the current directory" when the
// host cannot say), shown as Printable shows a value.
std::string CurrentDirectoryName();

}  // namespace Platform
