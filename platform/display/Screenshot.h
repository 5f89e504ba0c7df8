// SPDX-License-Identifier: MIT
// The screenshot writer: the picture as an 8-bit palette-indexed PNG file,
// written on the program's thread when the graphics mode ends. Not a driver:
// it shows nothing.
#pragma once
#include <string>

#include "platform/display/DisplayDriver.h"

namespace Platform::Screenshot {

// Writes the picture to path; false, with the reason, when it cannot.
bool Write(const std::string& path, const Display::Picture& picture, std::string& why);

// Whether a screenshot can be written to path later: its directory exists and
// can be written. False, with the reason, when not.
bool CanWriteTo(const std::string& path, std::string& why);

}  // namespace Platform::Screenshot
