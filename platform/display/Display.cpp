// SPDX-License-Identifier: MIT
#include "platform/display/Display.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayNull.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/Screenshot.h"
#include "platform/host/OutputFailure.h"
#include "platform/host/Posix.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/AdapterWiring.h"

namespace Platform {

namespace {

static_assert(Display::Width == GraphicsWidth && Display::Height == GraphicsHeight);

constexpr int64_t Second = 1000000000;
constexpr int64_t RefreshInterval = Second / 70;
constexpr timespec IdleSleep{0, 4000000};  // the display thread's nap when nothing is new
// The display's thread yields to the program's when both want the same core:
// the picture may then come late, but the frame loop keeps its pace.
constexpr int DisplayNice = 10;

// One picture handed from the program's thread to the display's: video memory
// as shown, the DAC, and the polls counted since the graphics mode was set.
struct Frame {
  std::array<uint8_t, Display::PixelCount> Pixels;
  std::array<DacColour, 256> Dac;
  uint64_t Polls;
  int64_t Time;
  bool Restart;  // the first frame of a graphics mode
};

// Three frames: the program fills its own, then swaps it with the middle one;
// the display swaps the middle one with its own when a fresh one is there.
// Neither ever waits for the other.
constexpr uint8_t Fresh = 4;

struct HandOff {
  std::array<Frame, 3> Frames;
  std::atomic<uint8_t> Middle{1};
  uint8_t Back = 0;   // the program's
  uint8_t Front = 2;  // the display's
};
static_assert(std::atomic<uint8_t>::is_always_lock_free);

// The display thread's side, set before it starts or through atomics.
struct DisplayThread {
  std::thread Thread;
  std::atomic<int> Opened{0};  // 0 while opening, 1 open, -1 failed
  std::string Why;
  std::atomic<bool> Shown{false};
  std::atomic<bool> Stop{false};
  // 0 while the thread runs; Ended once it closed the driver; Lost when the
  // driver's display went away and the thread stays in the driver for good.
  std::atomic<int> Finish{0};
};

constexpr int Ended = 1;
constexpr int Lost = 2;

// The drivers, by the VBEBENCH_DISPLAY value that picks them, in the order
// that auto tries them. A driver with a window runs on the display's thread;
// the null driver shows nothing, so it needs no thread and is never called:
// the headless path costs nothing.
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
  OutputFile Screenshot;  // its path judged at boot; no path: no screenshot
  Display::Input Input;
  bool Shown = false;  // a graphics mode is set and a window shows it
  int64_t NextRefresh = 0;
  uint64_t Polls = 0;
};

DisplayState display;
// The display's threads: the one that runs a driver, if any, and the hand-off
// it shares with the program's thread.
struct DisplayThreads {
  HandOff* Shared = nullptr;         // made with the first window, kept for the process
  DisplayThread* Running = nullptr;  // the thread of the window shown, if any
  DisplayThread* Stuck = nullptr;    // a thread that stays in a dead driver, kept for the process
};

DisplayThreads threads;

// The display's thread: the window's display went away. The program sees it as
// the window's closing (Escape); the thread stays in the driver.
void WindowLost() {
  DisplayThread& self = *threads.Running;  // read before the program's thread may let go of it
  if (self.Opened.load() == 0) {
    // Lost while the window was being opened: that window cannot be opened.
    self.Why = "its display went away while the window was being opened";
    self.Finish.store(Lost);
    self.Opened.store(-1);
    self.Opened.notify_all();
    return;
  }
  if (display.Input.Key != nullptr) display.Input.Key(27);
  self.Finish.store(Lost);
  self.Finish.notify_all();
}

// A thread that stays in a dead driver: neither joined nor freed.
void LetGo() {
  threads.Running->Thread.detach();
  threads.Stuck = threads.Running;
  threads.Running = nullptr;
}

Display::Rgb Scaled(const DacColour& c) {
  return Display::Rgb{Display::Scale6To8(c.Red), Display::Scale6To8(c.Green), Display::Scale6To8(c.Blue)};
}

Display::Picture PictureOf(const uint8_t* pixels, const DacColour* dac) {
  Display::Picture picture{pixels, {}};
  for (std::size_t i = 0; i < picture.Palette.size(); ++i) picture.Palette[i] = Scaled(dac[i]);
  return picture;
}

// A screenshot that cannot be written leaves the earlier picture as it was,
// is told in one line, and the run goes on to its report (exit code 74).
void TakeScreenshot() {
  if (display.Screenshot.Path.empty()) return;
  std::string png, why;
  if (Screenshot::Encode(PictureOf(VideoMemory(), DacEntries()), png, why)) {
    const int error = OutputReplace(display.Screenshot, png);
    if (error == 0) return;
    why = std::strerror(error);
  }
  OutputReportFailure(display.Screenshot, why);
}

// The program's thread: the picture into its frame, then the frame handed off.
void Publish(int64_t now, bool restart) {
  HandOff& shared = *threads.Shared;
  Frame& frame = shared.Frames[shared.Back];
  std::memcpy(frame.Pixels.data(), VideoMemory(), frame.Pixels.size());
  std::memcpy(frame.Dac.data(), DacEntries(), sizeof frame.Dac);
  frame.Polls = display.Polls;
  frame.Time = now;
  frame.Restart = restart;
  shared.Back = shared.Middle.exchange(static_cast<uint8_t>(shared.Back | Fresh), std::memory_order_acq_rel) & 3;
}

// The display's thread: the fresh frame, or nullptr.
const Frame* TakeFresh() {
  HandOff& shared = *threads.Shared;
  if ((shared.Middle.load(std::memory_order_relaxed) & Fresh) == 0) return nullptr;
  shared.Front = shared.Middle.exchange(shared.Front, std::memory_order_acq_rel) & 3;
  return &shared.Frames[shared.Front];
}

// The display's thread: opens the driver, then refreshes from each fresh frame
// and takes the window's events until told to stop; closes the driver. Every
// call into the driver is made here.
void DisplayMain(const Display::Driver* driver, Display::Input input) {
  DisplayThread& self = *threads.Running;
  // Linux takes a thread's id for its own nice value; threads that the driver
  // starts (a software renderer's) inherit it.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), DisplayNice);
  std::string why;
  if (!driver->Open(input, why)) {
    self.Why = why;
    self.Opened.store(-1);
    self.Opened.notify_all();
    return;
  }
  self.Opened.store(1);
  self.Opened.notify_all();
  bool visible = false;
  uint64_t countPolls = 0;
  int64_t countStart = 0;
  while (!self.Stop.load()) {
    driver->Poll();
    const bool shown = self.Shown.load();
    if (!shown && visible) {
      driver->Hide();
      visible = false;
    }
    const Frame* frame = TakeFresh();
    if (frame != nullptr && shown) {
      driver->Show(PictureOf(frame->Pixels.data(), frame->Dac.data()));
      visible = true;
      if (frame->Restart) {
        countPolls = frame->Polls;
        countStart = frame->Time;
      } else if (frame->Time - countStart >= Second) {
        const double perSecond =
            static_cast<double>(frame->Polls - countPolls) * Second / static_cast<double>(frame->Time - countStart);
        char title[64];
        std::snprintf(title, sizeof title, "vbebench - %.1f frames per second", perSecond);
        driver->Title(title);
        countPolls = frame->Polls;
        countStart = frame->Time;
      }
    }
    if (frame == nullptr) nanosleep(&IdleSleep, nullptr);
  }
  driver->Close();
  self.Finish.store(Ended);
  self.Finish.notify_all();
}

// Starts the display's thread on the driver and waits until it has opened.
bool StartThread(const Display::Driver* driver, std::string& why) {
  if (threads.Shared == nullptr) threads.Shared = new HandOff;
  threads.Running = new DisplayThread;
  // The display's thread takes no signals: the program's thread handles them.
  try {
    threads.Running->Thread = StartThreadWithoutSignals(DisplayMain, driver, display.Input);
  } catch (const std::system_error& error) {
    why = error.what();
    delete threads.Running;
    threads.Running = nullptr;
    return false;
  }
  threads.Running->Opened.wait(0);
  if (threads.Running->Opened.load() > 0) return true;
  why = threads.Running->Why;
  if (threads.Running->Finish.load() == Lost) {
    LetGo();
    return false;
  }
  threads.Running->Thread.join();
  delete threads.Running;
  threads.Running = nullptr;
  return false;
}

void StopThread() {
  if (threads.Running == nullptr) return;
  // A library that ends the process from the display's own thread (exit()
  // there runs the shut-down) must not have it wait for itself.
  if (std::this_thread::get_id() == threads.Running->Thread.get_id()) return;
  threads.Running->Stop.store(true);
  threads.Running->Finish.wait(0);
  if (threads.Running->Finish.load() == Lost) {
    LetGo();
    return;
  }
  threads.Running->Thread.join();
  delete threads.Running;
  threads.Running = nullptr;
}

}  // namespace

std::string DisplayPowerOn(const DisplayConfig& config) {
  std::string why;
  DisplayShutdown();
  display = DisplayState{};
  display.PoweredOn = true;
  display.Screenshot = OutputFile{};
  display.Screenshot.Setting = "VBEBENCH_SCREENSHOT";
  display.Screenshot.Path = config.Screenshot;
  display.Screenshot.Use = OutputUse::Replace;
  display.Input = Display::Input{config.Key, config.Break, WindowLost};
  for (const DriverEntry& entry : Drivers) {
    if (config.Kind != DisplayKind::Auto && config.Kind != entry.Kind) continue;
    if (!entry.Window || StartThread(entry.Driver, why)) return "";
    if (config.Kind != DisplayKind::Auto) return why;
  }
  return why.empty() ? "no driver for this display" : why;
}

void DisplayShutdown() {
  if (!display.PoweredOn) return;
  display.PoweredOn = false;
  if (AdapterMode() == GraphicsMode) TakeScreenshot();
  StopThread();
  display.Shown = false;
}

void DisplayModeSet(uint16_t oldMode, uint16_t newMode) {
  if (oldMode == GraphicsMode && newMode != GraphicsMode) {
    TakeScreenshot();
    display.Shown = false;
    if (threads.Running != nullptr) threads.Running->Shown.store(false);
  } else if (newMode == GraphicsMode && oldMode != GraphicsMode && threads.Running != nullptr) {
    display.Shown = true;
    display.Polls = 0;
    const int64_t now = CoarseMonotonicNs();
    display.NextRefresh = now + RefreshInterval;
    threads.Running->Shown.store(true);
    Publish(now, true);
  }
}

void DisplayPoll() {
  if (!display.Shown) return;
  ++display.Polls;
  const int64_t now = CoarseMonotonicNs();
  if (now < display.NextRefresh) return;
  display.NextRefresh = now + RefreshInterval;
  Publish(now, false);
}

bool DisplayWindowShown() { return display.Shown; }

bool DisplayHasWindow() { return threads.Running != nullptr; }

}  // namespace Platform
