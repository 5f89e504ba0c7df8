// The BIOS keyboard: one key buffer, fed by the script, or else by the window
// and standard input.
#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

// True when a key is waiting. Never waits.
bool KeyWaiting();

// Returns one character code of a waiting key (waits for one when none is).
// An extended key gives 0, and its scan code at the next read.
// A pending break request takes effect first: the buffer is emptied, "^C" and
// a line break are written and the program ends with exit code 255.
uint8_t ReadKeyChar();

// The break request (Ctrl-Break). Safe to call from a signal handler.
void RequestBreak();

// Puts key codes into the buffer, as a test types them. Ignored under a script.
void PushKeys(std::string_view codes);

// --- the machine's side ---

struct KeyboardHooks {
  // Each poll, before anything else: the display's refresh (at most about 70
  // times a second) and anything else that runs once a frame.
  void (*Poll)() = nullptr;
  // Makes a pending break take effect; does not return.
  void (*Break)() = nullptr;
};

// Power-on. The sources are set up by their own power-ons (KeyScriptPowerOn,
// InputReaderPowerOn, KeyBufferPowerOn).
void KeyboardPowerOn(const KeyboardHooks& hooks);

// While a window is shown, the end of standard input is not a key: the
// person at the window ends the run there.
void KeyboardWindowShown(bool shown);

// Empties the buffer of every source's keys (for a break).
void KeyboardEmpty();

// Whether the first poll found a key of the window's or standard input's
// already waiting (keys typed ahead, an empty or ended input); never for a
// script's key.
bool KeyboardKeyAtFirstPoll();

}  // namespace Platform
