// SPDX-License-Identifier: MIT
// The wiring's side of DosFiles.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once

#include "platform/dos/DosFiles.h"

namespace Platform {

// Power-on: no file open, no error pending.
void DosFilesPowerOn();

}  // namespace Platform
