// The SDL2 window: the picture scaled to fit with its aspect kept, and the
// window's keys into the keyboard.
#pragma once
#include "platform/Display.h"

namespace Platform::DisplayWindow {

extern const Display::Driver Driver;

}  // namespace Platform::DisplayWindow
