// SPDX-License-Identifier: MIT
// The DPMI host: Simulate Real Mode Interrupt (int 31h, AX = 0300h).
#pragma once
#include <cstdint>

namespace Platform {

// Runs real-mode interrupt intNo with the 50-byte DPMI register block at
// registers, and writes the registers at the interrupt's end back into it.
// Returns false (carry set) when the host refuses, with its code in errorCode.
bool SimulateRealModeInterrupt(uint8_t intNo, uint8_t* registers, uint16_t& errorCode);

}  // namespace Platform
