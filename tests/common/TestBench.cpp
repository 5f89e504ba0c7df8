// SPDX-License-Identifier: MIT
#include "common/TestBench.h"

#include "platform/keyboard/InputReader.h"
#include "platform/keyboard/KeyScript.h"

namespace Platform {

void KeyboardReadFrom(int fd, bool terminal) { InputReaderPowerOn({.Fd = fd, .Terminal = terminal}); }

void PushKeys(std::string_view codes) {
  // Under a key script the script alone supplies keys, so typed codes are dropped.
  if (KeyScriptSet()) return;
  InputReaderTake();
  // The cast keeps codes above 127 as 128..255 rather than negative values.
  for (const char c : codes) KeyBufferPush(static_cast<uint8_t>(c));
}

}  // namespace Platform
