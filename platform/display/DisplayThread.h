// SPDX-License-Identifier: MIT
// The display's thread: the life of the thread that runs a driver with a
// window, and the pictures it takes from the hand-off. Every call into such a
// driver is made there. Used by the display alone.
#pragma once
#include <string>

#include "platform/display/DisplayDriver.h"
#include "platform/display/HandOff.h"

namespace Platform::DisplayThread {

// Starts the thread on the driver and waits until the driver has opened:
// false, with its reason, when it cannot. Input.Lost is the thread's own.
bool Start(const Display::Driver* driver, const Display::Input& input, std::string& why);

// Has the driver closed and the thread ended; a thread left in a dead driver
// is let go. Safe when none runs.
void Stop();

// True while a thread runs a driver.
bool Running();

// Whether the pictures are shown; hidden, the window is hidden.
void Show(bool shown);

// The hand-off to the thread; made with the first thread, kept for the process.
HandOff::Shared& Pictures();

}  // namespace Platform::DisplayThread
