// SPDX-License-Identifier: MIT
// The wiring's side of RealMemory.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>

#include "platform/pc/RealMemory.h"

namespace Platform {

struct RealMemoryConfig {
  // Bytes free for DOS blocks, at most what lies between 1000h:0000 and
  // A000h:0000.
  uint32_t DosMemory = 0;
};

// Power-on: the megabyte zeroed, no block held.
void RealMemoryPowerOn(const RealMemoryConfig& config);

}  // namespace Platform
