/*
 * Shows the adapter's picture through a driver chosen at power-on: the SDL window when one opens,
 * otherwise the null driver. Entering mode 100h with a real driver starts refreshes, and leaving
 * it writes the screenshot and hides the window. Each keyboard poll refreshes at most once per
 * interval and retitles the window with the poll rate about once a second.
 */
#include "platform/Display.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Adapter.h"
#include "platform/Devices.h"
#include "platform/DisplayNull.h"
#include "platform/DisplayPng.h"
#include "platform/DisplayWindow.h"
#include "platform/Settings.h"

namespace Platform {

namespace {

constexpr uint16_t GraphicsMode = 0x100;
constexpr int64_t Second = 1000000000;
// 1000000000 / 70 truncates to 14285714 ns between refreshes.
constexpr int64_t RefreshInterval = Second / 70;

bool poweredOn = false;
const Display::Driver* driver = &DisplayNull::Driver;
bool shown = false;  // a graphics mode is set and a window shows it

// Reset when the graphics mode is entered; polls counts the calls since countStart, and both
// restart at each title update.
int64_t nextRefresh = 0;
int64_t countStart = 0;
uint32_t polls = 0;

// The coarse monotonic clock: read from the vDSO, no system call.
int64_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<int64_t>(t.tv_sec) * Second + t.tv_nsec;
}

void Refresh() {
  driver->Show(Display::CurrentPicture());
  driver->Poll();
}

void TakeScreenshot() {
  const std::string& path = CurrentSettings().Screenshot;
  // An empty path means no screenshot was asked for; a failed write is only reported and never
  // ends the run.
  if (path.empty()) return;
  std::string why;
  if (!DisplayPng::Write(path, Display::CurrentPicture(), why)) {
    std::fprintf(stderr, "vbebench: VBEBENCH_SCREENSHOT: cannot write \"%s\": %s\n", Printable(path).c_str(),
                 why.c_str());
  }
}

}  // namespace

Display::Picture Display::CurrentPicture() {
  Picture picture{VideoMemory(), {}};
  for (int i = 0; i < 256; ++i) {
    const DacColour c = DacEntry(static_cast<uint8_t>(i));
    // The DAC's 6-bit values are scaled to 8 bits: 63 becomes (63*255+31)/63 = 255, and 32 becomes
    // 130.
    picture.Palette[static_cast<std::size_t>(i)] = Rgb{Scale6To8(c.Red), Scale6To8(c.Green), Scale6To8(c.Blue)};
  }
  return picture;
}

void Devices::DisplayPowerOn(bool test) {
  poweredOn = true;
  shown = false;
  driver = &DisplayNull::Driver;
  const DisplayKind kind = CurrentSettings().Display;
  // Under test or with display None the null driver stays. A window that cannot open is fatal only
  // when the window was demanded; otherwise the null driver stays.
  if (test || kind == DisplayKind::None) return;
  std::string why;
  if (DisplayWindow::Driver.Open(why)) {
    driver = &DisplayWindow::Driver;
  } else if (kind == DisplayKind::Window) {
    std::fprintf(stderr, "VBEBENCH_DISPLAY=window: no window can be opened (%s)\n", why.c_str());
    std::exit(64);
  }
}

void Devices::DisplayShutdown() {
  if (!poweredOn) return;
  poweredOn = false;
  if (DisplayMode() == GraphicsMode) TakeScreenshot();
  driver->Close();
  driver = &DisplayNull::Driver;
  shown = false;
}

void Devices::DisplayModeChanged(uint16_t oldMode, uint16_t newMode) {
  if (oldMode == GraphicsMode && newMode != GraphicsMode) {
    TakeScreenshot();
    if (shown) driver->Hide();
    shown = false;
  } else if (newMode == GraphicsMode && oldMode != GraphicsMode && driver != &DisplayNull::Driver) {
    shown = true;
    polls = 0;
    countStart = Now();
    nextRefresh = countStart + RefreshInterval;
    Refresh();
  }
}

// Called by every keyboard poll, once a frame: between refreshes it costs a
// counter and a clock read.
void Devices::DisplayPoll() {
  if (!shown) return;
  ++polls;
  const int64_t now = Now();
  if (now < nextRefresh) return;
  nextRefresh = now + RefreshInterval;
  Refresh();
  if (now - countStart >= Second) {
    // For example, 75 polls over 1050000000 ns give 75 * 1e9 / 1.05e9, which prints as 71.4.
    const double perSecond = static_cast<double>(polls) * Second / static_cast<double>(now - countStart);
    char title[64];
    std::snprintf(title, sizeof title, "vbebench - %.1f frames per second", perSecond);
    driver->Title(title);
    polls = 0;
    countStart = now;
  }
}

bool Devices::DisplayWindowShown() { return shown; }

bool Devices::DisplayHasWindow() { return driver == &DisplayWindow::Driver; }

}  // namespace Platform
