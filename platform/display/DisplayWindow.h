// SPDX-License-Identifier: MIT
// The window: the picture scaled to fit with its aspect kept, and the
// window's keys handed on. Built with SDL2 when its development files are
// there; without them, a driver that cannot open and says so.
#pragma once
#include "platform/display/DisplayDriver.h"

namespace Platform::DisplayWindow {

extern const Display::Driver Driver;

}  // namespace Platform::DisplayWindow
