// SPDX-License-Identifier: MIT
// The screenshot: the picture as an 8-bit palette-indexed PNG file, made on
// the program's thread when the graphics mode ends and written by OutputFile.
// Not a display driver: it shows nothing.
#pragma once
#include <string>

#include "platform/display/DisplayDriver.h"
#include "platform/host/OutputFile.h"

namespace Platform::Screenshot {

// The picture as a PNG file's bytes, in png; false, with libpng's reason,
// when it cannot be made.
bool Encode(const Display::Picture& picture, std::string& png, std::string& why);

// The adapter's picture now into the screenshot's file, when it has a path.
// A screenshot that cannot be written leaves the earlier picture as it was,
// and is told in one line (the run goes on to its report, exit code 74).
void Take(const OutputFile& file);

}  // namespace Platform::Screenshot
