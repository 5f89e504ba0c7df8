// SPDX-License-Identifier: MIT
// The display on a page: the canvas is its window, and the page's thread is
// the display's thread. The program's share is the copy of the picture into
// the hand-off when the page wants one, at most once per animation frame;
// the page's thread takes it (PageScreen.h). When the graphics mode is left,
// or the program ends in it, the last picture is handed over whatever the
// page wanted, so the canvas keeps the picture that the native screenshot
// shows. A page writes no screenshot file (its query refuses one).
#include <emscripten.h>

#include <atomic>
#include <cmath>

#include "platform/display/Display.h"
#include "platform/display/DisplayDriver.h"
#include "platform/display/HandOff.h"
#include "platform/host/Posix.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/AdapterWiring.h"
#include "platform/web/PageScreen.h"

namespace Platform {

namespace {

// The page's live figure: the rate over each half second.
constexpr int64_t RateWindow = Second / 2;

struct DisplayState {
  bool PoweredOn = false;
  bool Canvas = false;  // false: VBEBENCH_DISPLAY=none, nothing is drawn
  bool Graphics = false;
  FrameTick Restart;  // the last tick before the graphics mode was set
  FrameRateWindow Rate;
};

DisplayState display;
HandOff::Shared screen;
// What the page's thread reads of the program's.
std::atomic<uint32_t> frames{0};
std::atomic<int32_t> rateTenths{-1};
// The page's thread's own: the canvas's colours.
constexpr PageScreen::Layout Layout{GraphicsWidth, GraphicsHeight};
uint32_t canvas[GraphicsWidth * GraphicsHeight];

void HandOver(const FrameTick& tick) { HandOff::Publish(screen, VideoMemory(), DacEntries(), tick, false); }

}  // namespace

std::string DisplayPowerOn(const DisplayConfig& config) {
  DisplayShutdown();
  display = DisplayState{.PoweredOn = true, .Canvas = config.Kind != DisplayKind::None};
  HandOff::Reset(screen);
  frames.store(0);
  rateTenths.store(-1);
  return "";
}

void DisplayModeSet(uint16_t oldMode, uint16_t newMode) {
  if (oldMode == GraphicsMode && newMode != GraphicsMode) {
    if (display.Canvas) HandOver(FrameProbeLast());
    display.Graphics = false;
  } else if (newMode == GraphicsMode && oldMode != GraphicsMode) {
    display.Graphics = true;
    display.Restart = FrameProbeLast();
    display.Restart.Time = MonotonicNs();
    display.Rate = FrameRateWindow{.Length = RateWindow, .Start = display.Restart};
    frames.store(0);
  }
}

void DisplayTick(const FrameTick& tick) {
  if (!display.Graphics) return;
  frames.store(static_cast<uint32_t>(tick.Frame - display.Restart.Frame), std::memory_order_relaxed);
  if (double perSecond = 0; FrameRateTake(display.Rate, tick, perSecond)) {
    rateTenths.store(static_cast<int32_t>(std::lround(perSecond * 10)), std::memory_order_relaxed);
  }
  if (!display.Canvas || !HandOff::TakeWanted(screen)) return;
  HandOver(tick);
}

bool DisplayWindowShown() { return display.Graphics && display.Canvas; }

bool DisplayHasWindow() { return display.Canvas; }

void DisplayShutdown() {
  if (!display.PoweredOn) return;
  display.PoweredOn = false;
  if (display.Graphics && display.Canvas) HandOver(FrameProbeLast());
  display.Graphics = false;
}

}  // namespace Platform

// The page's thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE const Platform::PageScreen::Layout* VbebenchPageLayout() { return &Platform::Layout; }

EMSCRIPTEN_KEEPALIVE void VbebenchPageWant() { Platform::HandOff::Want(Platform::screen); }

EMSCRIPTEN_KEEPALIVE const uint8_t* VbebenchPageTake() {
  using namespace Platform;
  const HandOff::Picture* picture = HandOff::TakeFresh(screen);
  if (picture == nullptr) return nullptr;
  const Display::Picture colours = Display::PictureOf(picture->Pixels.data(), picture->Dac.data());
  uint32_t rgba[256];
  for (int i = 0; i < 256; ++i) {
    const Display::Rgb& c = colours.Palette[i];
    rgba[i] = 0xFF000000u | (static_cast<uint32_t>(c.B) << 16) | (static_cast<uint32_t>(c.G) << 8) | c.R;
  }
  for (std::size_t i = 0; i < picture->Pixels.size(); ++i) canvas[i] = rgba[picture->Pixels[i]];
  return reinterpret_cast<const uint8_t*>(canvas);
}

EMSCRIPTEN_KEEPALIVE uint32_t VbebenchPageFrames() { return Platform::frames.load(std::memory_order_relaxed); }

EMSCRIPTEN_KEEPALIVE int32_t VbebenchPageRate() { return Platform::rateTenths.load(std::memory_order_relaxed); }
}
