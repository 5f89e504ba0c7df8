// The display adapter: 1 MB of video memory, window A at A000h, the VGA DAC
// and the display mode.
#pragma once
#include <cstdint>

namespace Platform {

constexpr uint32_t VideoMemorySize = 0x100000;
constexpr uint32_t WindowSize = 0x10000;

// Window A at segment A000h: 64 KB showing video memory from the window's
// position on. Valid until the window moves.
uint8_t* VideoWindow();

// One byte to an I/O port (the DAC: 3C8h index, 3C9h red, green, blue).
void PortOut(uint16_t port, uint8_t value);

struct DacColour {
  uint8_t Red, Green, Blue;
};
DacColour DacEntry(uint8_t index);

// The video memory as the adapter holds it, linear addresses from 0.
const uint8_t* VideoMemory();

// The mode in force: 3 (text) at power-on, 100h in the graphics mode.
uint16_t DisplayMode();

}  // namespace Platform
