// SPDX-License-Identifier: MIT
// The null display: shows nothing, costs nothing. The headless path: it is
// opened and closed on the program's thread, and handed no pictures.
#pragma once
#include "platform/display/DisplayDriver.h"

namespace Platform::DisplayNull {

extern const Display::Driver Driver;

}  // namespace Platform::DisplayNull
