// SPDX-License-Identifier: MIT
#include "common/TestBench.h"

#include "platform/dos/ConsoleBoard.h"
#include "platform/keyboard/InputReader.h"
#include "platform/keyboard/KeyBuffer.h"
#include "platform/keyboard/KeyScript.h"
#include "platform/Machine.h"
#include "platform/pc/Trace.h"

namespace Platform {

void BootForTest(const Settings& settings) { PowerOnForTest(settings); }

std::string TakeConsole() { return ConsoleTakeCaptured(); }

std::string TakeTrace() { return TraceTakeKept(); }

void KeyboardReadFrom(int fd, bool terminal) { InputReaderPowerOn({.Fd = fd, .Terminal = terminal}); }

void RequestBreak() { KeyBufferRequestBreak(); }

void PushKeys(std::string_view codes) {
  if (KeyScriptSet()) return;
  InputReaderTake();
  for (const char c : codes) KeyBufferPush(static_cast<uint8_t>(c));
}

}  // namespace Platform
