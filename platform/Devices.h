// Inside the machine: how the devices are powered on and shut down, and the
// few notices that pass between them. Not for use above the platform.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Settings.h"

namespace Platform::Devices {

// Machine.cpp powers the devices on in this order, each from the settings.
// Test is true under BootForTest.
void SettingsPowerOn(const Settings& settings);
void RuntimePowerOn(bool test);
void TracePowerOn(bool test);
void ConsolePowerOn(bool test);
void KeyboardPowerOn(bool test);
void ClockPowerOn();
void FilesPowerOn();
void RealMemoryPowerOn();
void AdapterPowerOn();
void DisplayPowerOn(bool test);
// Opens the result file after the trace, before the terminal is touched.
void ResultPowerOn();
void ResultShutdown();

// Refuses the machine's settings: the line on standard error, exit code 64
// (under a test, a ProgramEnd with code 64). Nothing else runs.
[[noreturn]] void Refuse(const std::string& line);

// Shutdown on every way out, in this order: the screenshot when a graphics
// mode is still set, the display, the trace, the terminal. Safe to call more
// than once.
void ShutdownAll();
void DisplayShutdown();
void TraceShutdown();
void KeyboardShutdown();

// The adapter tells the display when the mode changes.
void DisplayModeChanged(uint16_t oldMode, uint16_t newMode);

// The video BIOS drives the adapter: a mode set (mode 3 or 100h; video memory
// is cleared on a graphics mode set unless keepMemory), and window A's
// position in bytes (false, nothing moved, when it lies beyond video memory).
void AdapterSetMode(uint16_t mode, bool keepMemory);
bool AdapterMoveWindow(uint32_t position);
uint32_t AdapterWindowPosition();

// The registers of a real-mode int 10h call, as the DPMI host hands them to
// the video BIOS and takes them back.
struct BiosRegisters {
  uint16_t AX, BX, CX, DX, ES, DI;
};
void VideoBiosInt10(BiosRegisters& regs);

// The keyboard poll lets the display refresh (at most about 70 times a second)
// and hands it the window's key presses.
void DisplayPoll();
bool DisplayWindowShown();
// Whether the display has a window (shown or not): "window" in the result.
bool DisplayHasWindow();

// When the program read the clock: the monotonic time of its first and last
// readings, and the first one's time as seconds since 1970 (UTC). All zero
// before the first reading.
struct ClockMarks {
  int64_t FirstMonotonicNs = 0;
  int64_t LastMonotonicNs = 0;
  int64_t FirstRealtimeSeconds = 0;
};
ClockMarks ClockReadingMarks();

}  // namespace Platform::Devices
