// SPDX-License-Identifier: MIT
// The wiring's side of VideoBios.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>

#include "platform/pc/VideoBios.h"

namespace Platform {

// The registers of a real-mode int 10h call, as the DPMI host hands them over
// and takes them back.
struct BiosRegisters {
  uint16_t AX, BX, CX, DX, ES, DI;
};

struct VideoBiosConfig {
  bool VbePresent = true;
  uint16_t GranularityKb = 64;  // what the VBE reports and positions the window by
};

void VideoBiosPowerOn(const VideoBiosConfig& config);

// One int 10h call in real mode.
void VideoBiosRealModeInt10(BiosRegisters& regs);

}  // namespace Platform
