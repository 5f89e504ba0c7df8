// SPDX-License-Identifier: MIT
// The host's signals and terminal on a page: a page has neither. A page's
// keys come through PageKeys, its end through the program's exit.
#include "platform/host/Signals.h"
#include "platform/host/Terminal.h"

namespace Platform {

void SignalsInstall(const SignalHooks&) {}

bool TerminalMakeRaw(int) { return false; }
void TerminalRestore() {}
void TerminalSuspend() {}
void TerminalResume() {}

}  // namespace Platform
