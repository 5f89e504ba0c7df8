// The null display: shows nothing, costs nothing. The headless path.
#pragma once
#include "platform/Display.h"

namespace Platform::DisplayNull {

extern const Display::Driver Driver;

}  // namespace Platform::DisplayNull
