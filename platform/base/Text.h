// SPDX-License-Identifier: MIT
// The program's texts are counted strings: at most 255 characters, and a
// longer text is cut to its first 255.
#pragma once
#include <cstddef>
#include <string_view>

namespace Platform {

constexpr std::size_t TextLimit = 255;

inline std::string_view AsText(std::string_view characters) { return characters.substr(0, TextLimit); }

}  // namespace Platform
