// SPDX-License-Identifier: MIT
// The page's keys, in the place of standard input: the page's script turns
// each keydown on the document (and a click or tap on the canvas, Enter)
// into the codes the native keyboard gives (0 and the PC scan code for
// cursor and function keys) and puts them on a key line in the module's
// shared memory; the keyboard takes them at its poll. A page's keyboard
// never ends; Ctrl+Pause there is the break. Like standard input, it is not
// read while a script makes the keys (VBEBENCH_FRAMES, VBEBENCH_SECONDS).
#include <emscripten.h>

#include <cstddef>

#include "platform/keyboard/InputReader.h"
#include "platform/keyboard/KeyBuffer.h"

namespace Platform {

namespace {

// The page's script reads these offsets.
static_assert(offsetof(KeyLine, Produced) == 256 && offsetof(KeyLine, Consumed) == 260);

struct PageKeysState {
  bool Attached = false;
};

PageKeysState page;
KeyLine line;

}  // namespace

void InputReaderPowerOn(const InputReaderConfig& config) {
  page.Attached = config.Fd >= 0;
  // Keys pressed before the run are not the run's.
  line.Consumed.store(line.Produced.load());
}

bool InputReaderAttached() { return page.Attached; }

void InputReaderStart() {}

void InputReaderTake() {
  if (page.Attached) KeyBufferTakeLine(line);
}

bool InputReaderWaiting() { return page.Attached && KeyLineWaiting(line); }

bool InputReaderEnded() { return false; }

}  // namespace Platform

// The page's script finds the key line here.
extern "C" EMSCRIPTEN_KEEPALIVE Platform::KeyLine* VbebenchPageKeys() { return &Platform::line; }

// Ctrl+Pause on the page, as in the native window: the break request, called
// on the page's thread.
extern "C" EMSCRIPTEN_KEEPALIVE void VbebenchPageBreak() { Platform::KeyBufferRequestBreak(); }
