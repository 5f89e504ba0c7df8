// SPDX-License-Identifier: MIT
// What the page's script calls in the module, on the page's own thread: the
// display's hand-off (display/HandOff.h) taken there as the native display's
// thread takes it, the pictures turned into the canvas's colours, the
// figures the probe gives, and the keys. The page's script (web/page.js)
// knows nothing of the module's memory but the canvas's colours it is given.
#pragma once
#include <cstdint>

namespace Platform::PageScreen {

// The canvas's size, read once at start-up.
struct Layout {
  uint32_t Width;
  uint32_t Height;
};

}  // namespace Platform::PageScreen

extern "C" {

// The canvas's size.
const Platform::PageScreen::Layout* VbebenchPageLayout();

// The page can draw a picture (once per animation frame).
void VbebenchPageWant();

// The fresh picture, if any, as the canvas's colours (Width x Height, four
// bytes a pixel: red, green, blue, opaque); 0 when none is fresh.
const uint8_t* VbebenchPageTake();

// The frames since the graphics mode was set.
uint32_t VbebenchPageFrames();

// The frames per second over the latest half second, in tenths; -1 before
// the first half second.
int32_t VbebenchPageRate();

// A keydown of the page: its key (the DOM's name: "a", "Enter", "ArrowUp")
// and whether Ctrl was down, put on the window's key line as the codes the
// native keyboard gives. The number of codes the key gives (0: none).
int VbebenchPageKey(const char* key, int ctrl);

// Ctrl+Pause on the page, as in the native window: the break request.
void VbebenchPageBreak();

// Where the run's result record is, in the module's file system.
const char* VbebenchPageRecordPath();
}
