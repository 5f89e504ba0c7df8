// SPDX-License-Identifier: MIT
// The board's side of RealMemory.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>

#include "platform/pc/RealMemory.h"

namespace Platform {

// Power-on: the megabyte zeroed, no block held, and dosMemory bytes (at most
// what lies between 1000h:0000 and A000h:0000) free for DOS blocks.
void RealMemoryPowerOn(uint32_t dosMemory);

}  // namespace Platform
