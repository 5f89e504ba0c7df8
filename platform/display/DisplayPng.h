// SPDX-License-Identifier: MIT
// The screenshot: the picture as an 8-bit palette-indexed PNG.
#pragma once
#include <string>

#include "platform/display/DisplayDriver.h"

namespace Platform::DisplayPng {

// Writes the picture to path; false, with the reason, when it cannot.
bool Write(const std::string& path, const Display::Picture& picture, std::string& why);

// Whether a screenshot can be written to path later: its directory exists and
// can be written. False, with the reason, when not.
bool CanWriteTo(const std::string& path, std::string& why);

}  // namespace Platform::DisplayPng
