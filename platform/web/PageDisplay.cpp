// SPDX-License-Identifier: MIT
// The display on a page: the canvas is its window. The program's share is the
// copy of the picture into the hand-off (PageScreen.h) when the page asks for
// one, at most once per animation frame; the page's script does the rest on
// its own thread. When the graphics mode is left, or the program ends in it,
// the last picture is handed over whatever the page asked, so the canvas
// keeps the picture that the native screenshot shows. A page writes no
// screenshot file (its query refuses one).
#include <emscripten.h>

#include <cstring>

#include "platform/display/Display.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/AdapterWiring.h"
#include "platform/web/PageScreen.h"

namespace Platform {

namespace {

struct DisplayState {
  bool PoweredOn = false;
  bool Canvas = false;  // false: VBEBENCH_DISPLAY=none, nothing is drawn
  bool Graphics = false;
  uint32_t Back = 0;  // the program's picture
  uint32_t Frames = 0;
};

DisplayState display;
PageScreen::Shared screen{};

void HandOver() {
  PageScreen::Picture& picture = screen.Pictures[display.Back];
  std::memcpy(picture.Pixels.data(), VideoMemory(), picture.Pixels.size());
  std::memcpy(picture.Dac.data(), DacEntries(), sizeof picture.Dac);
  display.Back = screen.Middle.exchange(display.Back | PageScreen::Fresh) & 3;
}

}  // namespace

std::string DisplayPowerOn(const DisplayConfig& config) {
  DisplayShutdown();
  display = DisplayState{.PoweredOn = true, .Canvas = config.Kind != DisplayKind::None};
  screen.Middle.store(1);
  screen.Wanted.store(0);
  screen.Frames.store(0);
  screen.Shown.store(0);
  return "";
}

void DisplayModeSet(uint16_t oldMode, uint16_t newMode) {
  if (oldMode == GraphicsMode && newMode != GraphicsMode) {
    if (display.Canvas) HandOver();
    display.Graphics = false;
    screen.Shown.store(0);
  } else if (newMode == GraphicsMode && oldMode != GraphicsMode) {
    display.Graphics = true;
    display.Frames = 0;
    screen.Frames.store(0);
    screen.Shown.store(display.Canvas ? 1 : 0);
  }
}

void DisplayPoll() {
  if (!display.Graphics) return;
  screen.Frames.store(++display.Frames, std::memory_order_relaxed);
  if (!display.Canvas || screen.Wanted.load(std::memory_order_relaxed) == 0) return;
  screen.Wanted.store(0, std::memory_order_relaxed);
  HandOver();
}

bool DisplayWindowShown() { return display.Graphics && display.Canvas; }

bool DisplayHasWindow() { return display.Canvas; }

void DisplayShutdown() {
  if (!display.PoweredOn) return;
  display.PoweredOn = false;
  if (display.Graphics && display.Canvas) HandOver();
  display.Graphics = false;
  screen.Shown.store(0);
}

}  // namespace Platform

// The page's script finds the hand-off here.
extern "C" EMSCRIPTEN_KEEPALIVE Platform::PageScreen::Shared* VbebenchPageScreen() { return &Platform::screen; }
