// SPDX-License-Identifier: MIT
// The wiring's side of Keyboard.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once

#include "platform/keyboard/Keyboard.h"

namespace Platform {

struct KeyboardHooks {
  // Each poll, before anything else: the machine's frame tick (the frame loop
  // polls once a frame). The keyboard itself only polls keys.
  void (*FrameTick)() = nullptr;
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
