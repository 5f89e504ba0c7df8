// SPDX-License-Identifier: MIT
// The BIOS keyboard. One key buffer, fed by the script, or else by the window
// and standard input, in the order their keys come.
#include "platform/keyboard/Keyboard.h"

#include "platform/dos/Console.h"
#include "platform/dos/ConsoleWiring.h"
#include "platform/keyboard/InputReader.h"
#include "platform/keyboard/KeyBuffer.h"
#include "platform/keyboard/KeyScript.h"
#include "platform/keyboard/KeyboardWiring.h"

namespace Platform {

namespace {

constexpr uint8_t Enter = 13;

struct KeyboardState {
  KeyboardHooks Hooks;
  bool WindowShown = false;
  bool Polled = false;
  bool KeyAtFirstPoll = false;
};

KeyboardState keyboard;

void BreakTakesEffect() {
  if (keyboard.Hooks.Break != nullptr) keyboard.Hooks.Break();
}

}  // namespace

void KeyboardPowerOn(const KeyboardHooks& hooks) { keyboard = KeyboardState{hooks, false, false, false}; }

void KeyboardWindowShown(bool shown) { keyboard.WindowShown = shown; }

void KeyboardEmpty() {
  InputReaderTake();
  KeyBufferClear();
}

bool KeyWaiting() {
  if (keyboard.Hooks.FrameTick != nullptr) keyboard.Hooks.FrameTick();
  if (KeyBufferBreakRequested()) return true;
  if (KeyScriptSet()) return KeyScriptPoll();
  InputReaderStart();
  const bool waiting = KeyBufferWaiting() || InputReaderWaiting() || (InputReaderEnded() && !keyboard.WindowShown);
  if (!keyboard.Polled) keyboard.KeyAtFirstPoll = waiting;
  keyboard.Polled = true;
  return waiting;
}

bool KeyboardKeyAtFirstPoll() { return keyboard.KeyAtFirstPoll; }

uint8_t ReadKeyChar() {
  for (;;) {
    if (KeyBufferBreakRequested()) BreakTakesEffect();
    // A script's key is Enter; a read before the frame script's key is due
    // does not wait for it, as nothing else could ever come.
    if (KeyScriptSet()) {
      int waitMs = 0;
      if (KeyScriptReadDue(waitMs)) return Enter;
      ConsoleFlush();
      KeyBufferSleep(waitMs);
      continue;
    }
    InputReaderStart();
    InputReaderTake();
    uint8_t code = 0;
    if (KeyBufferPop(code)) return code;
    // Under test nothing is read unless a test attached an input: an empty
    // buffer reads as Enter, as at the end of input.
    if (!InputReaderAttached()) return Enter;
    if (InputReaderEnded() && !keyboard.WindowShown) return Enter;
    ConsoleFlush();
    KeyBufferSleep(-1);
  }
}

}  // namespace Platform
