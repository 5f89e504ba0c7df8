// SPDX-License-Identifier: MIT
// The page's keys, in the place of standard input: the page's script hands
// each keydown on the document (and a click or tap on the canvas, Enter) to
// VbebenchPageKey, which puts the codes the native keyboard gives on the
// window's key line, as the native window does; the keyboard takes them at
// its poll. A page's keyboard never ends; Ctrl+Pause there is the break.
// Like standard input, the page's keys are not read while a script makes the
// keys (VBEBENCH_FRAMES, VBEBENCH_SECONDS).
#include <emscripten.h>

#include "platform/keyboard/InputReader.h"
#include "platform/keyboard/KeyBuffer.h"
#include "platform/web/PageKeyCodes.h"
#include "platform/web/PageScreen.h"

namespace Platform {

namespace {

struct PageKeysState {
  bool Attached = false;
};

PageKeysState page;

}  // namespace

void InputReaderPowerOn(const InputReaderConfig& config) { page.Attached = config.Fd >= 0; }

bool InputReaderAttached() { return page.Attached; }

void InputReaderStart() {}

void InputReaderTake() {}

bool InputReaderWaiting() { return false; }

bool InputReaderEnded() { return false; }

}  // namespace Platform

// The page's thread.
extern "C" {

EMSCRIPTEN_KEEPALIVE int VbebenchPageKey(const char* key, int ctrl) {
  const Platform::PageKeyCodes codes = Platform::PageKeyCodesOf(key, ctrl != 0);
  for (int i = 0; i < codes.Count; ++i) Platform::KeyBufferWindowKey(codes.Codes[i]);
  return codes.Count;
}

EMSCRIPTEN_KEEPALIVE void VbebenchPageBreak() { Platform::KeyBufferRequestBreak(); }
}
