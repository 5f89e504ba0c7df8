// SPDX-License-Identifier: MIT
// The program's side of the display: the driver chosen from the table at
// power-on, the pictures handed to the display's thread at the frame ticks,
// and the screenshot when the graphics mode ends.
#include "platform/display/Display.h"

#include <array>

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayNull.h"
#include "platform/display/DisplayThread.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/HandOff.h"
#include "platform/display/Screenshot.h"
#include "platform/host/Posix.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/AdapterWiring.h"

namespace Platform {

namespace {

constexpr int64_t RefreshInterval = Second / 70;

// The drivers, by the VBEBENCH_DISPLAY value that picks them, in the order
// that auto tries them. A driver with a window runs on the display's thread;
// one without runs on the program's, is opened and closed there, and is
// handed no pictures: the headless path costs nothing.
struct DriverEntry {
  DisplayKind Kind;
  const Display::Driver* Driver;
  bool Window;
};

constexpr std::array<DriverEntry, 2> Drivers{{
    {DisplayKind::Window, &DisplayWindow::Driver, true},
    {DisplayKind::None, &DisplayNull::Driver, false},
}};

struct DisplayState {
  bool PoweredOn = false;
  const DriverEntry* Open = nullptr;  // the driver opened
  OutputFile Screenshot;              // its path judged at boot; no path: no screenshot
  bool Shown = false;                 // a graphics mode is set and a window shows it
  int64_t NextRefresh = 0;
};

DisplayState display;

// Opens the entry's driver: on the display's thread for a window, else here.
bool OpenDriver(const DriverEntry& entry, const Display::Input& input, std::string& why) {
  if (entry.Window ? !DisplayThread::Start(entry.Driver, input, why) : !entry.Driver->Open(input, why)) return false;
  display.Open = &entry;
  return true;
}

void CloseDriver() {
  if (display.Open == nullptr) return;
  if (display.Open->Window) {
    DisplayThread::Stop();
  } else {
    display.Open->Driver->Close();
  }
  display.Open = nullptr;
}

void Publish(const FrameTick& tick, bool restart) {
  HandOff::Publish(DisplayThread::Pictures(), VideoMemory(), DacEntries(), tick, restart);
}

}  // namespace

std::string DisplayPowerOn(const DisplayConfig& config) {
  std::string why;
  DisplayShutdown();
  display = DisplayState{};
  display.PoweredOn = true;
  display.Screenshot.Setting = "VBEBENCH_SCREENSHOT";
  display.Screenshot.Path = config.Screenshot;
  display.Screenshot.Use = OutputUse::Replace;
  const Display::Input input{config.Key, config.Break, nullptr};
  for (const DriverEntry& entry : Drivers) {
    if (config.Kind != DisplayKind::Auto && config.Kind != entry.Kind) continue;
    if (OpenDriver(entry, input, why)) return "";
    if (config.Kind != DisplayKind::Auto) return why;
  }
  return why.empty() ? "no driver for this display" : why;
}

void DisplayShutdown() {
  if (!display.PoweredOn) return;
  display.PoweredOn = false;
  if (AdapterMode() == GraphicsMode) Screenshot::Take(display.Screenshot);
  CloseDriver();
  display.Shown = false;
}

void DisplayModeSet(uint16_t oldMode, uint16_t newMode) {
  if (oldMode == GraphicsMode && newMode != GraphicsMode) {
    Screenshot::Take(display.Screenshot);
    display.Shown = false;
    DisplayThread::Show(false);
  } else if (newMode == GraphicsMode && oldMode != GraphicsMode && DisplayThread::Running()) {
    display.Shown = true;
    // The mode's first picture: its time the mode set's, its frame the last
    // one ticked.
    const FrameTick tick{MonotonicNs(), FrameProbeLast().Frame};
    display.NextRefresh = tick.Time + RefreshInterval;
    DisplayThread::Show(true);
    Publish(tick, true);
  }
}

void DisplayTick(const FrameTick& tick) {
  if (!display.Shown || tick.Time < display.NextRefresh) return;
  display.NextRefresh = tick.Time + RefreshInterval;
  Publish(tick, false);
}

bool DisplayWindowShown() { return display.Shown; }

bool DisplayHasWindow() { return DisplayThread::Running(); }

}  // namespace Platform
