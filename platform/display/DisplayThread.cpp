// SPDX-License-Identifier: MIT
#include "platform/display/DisplayThread.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/host/Posix.h"

namespace Platform::DisplayThread {

namespace {

constexpr timespec IdleSleep{0, 4000000};  // the display thread's nap when nothing is new
// The display's thread yields to the program's when both want the same core:
// the picture may then come late, but the frame loop keeps its pace.
constexpr int DisplayNice = 10;

// The thread's side, set before it starts or through atomics.
struct Thread {
  std::thread Handle;
  Display::Input Input;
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

struct Threads {
  HandOff::Shared* Shared = nullptr;  // made with the first thread, kept for the process
  Thread* Running = nullptr;          // the thread of the window shown, if any
  Thread* Stuck = nullptr;            // a thread that stays in a dead driver, kept for the process
};

Threads threads;

// The display's thread: the window's display went away. The program sees it as
// the window's closing (Escape); the thread stays in the driver.
void WindowLost() {
  Thread& self = *threads.Running;  // read before the program's thread may let go of it
  if (self.Opened.load() == 0) {
    // Lost while the window was being opened: that window cannot be opened.
    self.Why = "its display went away while the window was being opened";
    self.Finish.store(Lost);
    self.Opened.store(-1);
    self.Opened.notify_all();
    return;
  }
  if (self.Input.Key != nullptr) self.Input.Key(27);
  self.Finish.store(Lost);
  self.Finish.notify_all();
}

// A thread that stays in a dead driver: neither joined nor freed.
void LetGo() {
  threads.Running->Handle.detach();
  threads.Stuck = threads.Running;
  threads.Running = nullptr;
}

// The window's title: the frames per second over each second of the pictures
// shown, from the frame ticks they were taken at.
void Title(const Display::Driver* driver, FrameRateWindow& rate, const HandOff::Picture& picture) {
  if (picture.Restart) {
    FrameRateRestart(rate, picture.Tick);
    return;
  }
  double perSecond = 0;
  if (!FrameRateTake(rate, picture.Tick, perSecond)) return;
  char title[64];
  std::snprintf(title, sizeof title, "vbebench - %.1f frames per second", perSecond);
  driver->Title(title);
}

// The display's thread: opens the driver, then shows each fresh picture and
// takes the window's events until told to stop; closes the driver.
void Main(const Display::Driver* driver) {
  Thread& self = *threads.Running;
  // Linux takes a thread's id for its own nice value; threads that the driver
  // starts (a software renderer's) inherit it.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), DisplayNice);
  std::string why;
  if (!driver->Open(self.Input, why)) {
    self.Why = why;
    self.Opened.store(-1);
    self.Opened.notify_all();
    return;
  }
  self.Opened.store(1);
  self.Opened.notify_all();
  bool visible = false;
  FrameRateWindow rate{.Length = Second, .Start = {}};
  while (!self.Stop.load()) {
    driver->Poll();
    const bool shown = self.Shown.load();
    if (!shown && visible) {
      driver->Hide();
      visible = false;
    }
    const HandOff::Picture* picture = HandOff::TakeFresh(*threads.Shared);
    if (picture != nullptr && shown) {
      driver->Show(Display::PictureOf(picture->Pixels.data(), picture->Dac.data()));
      visible = true;
      Title(driver, rate, *picture);
    }
    if (picture == nullptr) nanosleep(&IdleSleep, nullptr);
  }
  driver->Close();
  self.Finish.store(Ended);
  self.Finish.notify_all();
}

}  // namespace

bool Start(const Display::Driver* driver, const Display::Input& input, std::string& why) {
  if (threads.Shared == nullptr) threads.Shared = new HandOff::Shared;
  threads.Running = new Thread;
  threads.Running->Input = input;
  threads.Running->Input.Lost = WindowLost;
  // The display's thread takes no signals: the program's thread handles them.
  try {
    threads.Running->Handle = StartThreadWithoutSignals(Main, driver);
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
  threads.Running->Handle.join();
  delete threads.Running;
  threads.Running = nullptr;
  return false;
}

void Stop() {
  if (threads.Running == nullptr) return;
  // A library that ends the process from the display's own thread (exit()
  // there runs the shut-down) must not have it wait for itself.
  if (std::this_thread::get_id() == threads.Running->Handle.get_id()) return;
  threads.Running->Stop.store(true);
  threads.Running->Finish.wait(0);
  if (threads.Running->Finish.load() == Lost) {
    LetGo();
    return;
  }
  threads.Running->Handle.join();
  delete threads.Running;
  threads.Running = nullptr;
}

bool Running() { return threads.Running != nullptr; }

void Show(bool shown) {
  if (threads.Running != nullptr) threads.Running->Shown.store(shown);
}

HandOff::Shared& Pictures() { return *threads.Shared; }

}  // namespace Platform::DisplayThread
