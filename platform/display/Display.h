// SPDX-License-Identifier: MIT
// The display: what a person sees. Like a CRT controller it runs on its own:
// the window is drawn on a thread of the display's, and the program's share
// is a copy of the picture into the hand-off (HandOff.h) at most about 70
// times a second, made at the frame's tick. The screenshot is written from
// video memory on the program's thread. The program has no verb of the
// display's: all of this header is the machine's wiring's.
#pragma once
#include <cstdint>
#include <string>

#include "platform/probe/FrameProbe.h"

namespace Platform {

enum class DisplayKind { Auto, Window, None };

struct DisplayConfig {
  DisplayKind Kind = DisplayKind::None;
  std::string Screenshot;  // empty: no screenshot
  // Handed the window's keys and its break, on the display's thread.
  void (*Key)(uint8_t code) = nullptr;
  void (*Break)() = nullptr;
};

// Power-on. A window is opened for Window and Auto; when none can be, Window
// returns the reason, and Auto goes on without one (an empty text).
std::string DisplayPowerOn(const DisplayConfig& config);

// A mode set took effect: leaving the graphics mode writes the screenshot and
// hides the window; entering it shows the window.
void DisplayModeSet(uint16_t oldMode, uint16_t newMode);

// The program's share, at each frame's tick: between refreshes a comparison;
// at a refresh, the copy into the hand-off.
void DisplayTick(const FrameTick& tick);

// True while a graphics mode is set and a window shows it.
bool DisplayWindowShown();

// True when the display has a window (shown or not).
bool DisplayHasWindow();

// The screenshot when a graphics mode is still set, then the window closed and
// its thread ended. Safe to call more than once.
void DisplayShutdown();

}  // namespace Platform
