// SPDX-License-Identifier: MIT
// The wiring's side of Adapter.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>

#include "platform/pc/Adapter.h"

namespace Platform {

// Told of every mode set that takes effect, also one to the mode already set.
using ModeSetNotice = void (*)(uint16_t oldMode, uint16_t newMode);

struct AdapterConfig {
  ModeSetNotice ModeSet = nullptr;
};

// Power-on: video memory and the DAC zeroed, the text mode set.
void AdapterPowerOn(const AdapterConfig& config);

// A mode set (TextMode or GraphicsMode); video memory is cleared on a
// graphics mode set unless keepMemory.
void AdapterSetMode(uint16_t mode, bool keepMemory);

// Window A's position in bytes; false, nothing moved, when it lies beyond
// video memory.
bool AdapterMoveWindow(uint32_t position);
uint32_t AdapterWindowPosition();

// The DAC's 256 entries, as the display reads them.
const DacColour* DacEntries();

}  // namespace Platform
