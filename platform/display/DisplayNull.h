// SPDX-License-Identifier: MIT
// The null display: shows nothing, costs nothing. The headless path: the
// display runs no thread for it.
#pragma once
#include "platform/display/DisplayDriver.h"

namespace Platform::DisplayNull {

extern const Display::Driver Driver;

}  // namespace Platform::DisplayNull
