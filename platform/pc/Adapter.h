// SPDX-License-Identifier: MIT
// The display adapter: 1 MB of video memory, window A at A000h, the VGA DAC
// and the display mode.
#pragma once
#include <cstdint>

namespace Platform {

constexpr uint32_t VideoMemorySize = 0x100000;
constexpr uint32_t WindowSize = 0x10000;

// The adapter's modes: the colour text mode it powers on in, and VBE mode 100h
// (640 x 400, 256 colours, 640 bytes a line).
constexpr uint16_t TextMode = 3;
constexpr uint16_t GraphicsMode = 0x100;
constexpr int GraphicsWidth = 640;
constexpr int GraphicsHeight = 400;

// Window A at segment A000h: 64 KB showing video memory from the window's
// position on. Valid until the window moves.
uint8_t* VideoWindow();

// One byte to an I/O port (the DAC: 3C8h index, 3C9h red, green, blue).
void PortOut(uint16_t port, uint8_t value);

struct DacColour {
  uint8_t Red, Green, Blue;
};
static_assert(sizeof(DacColour) == 3);
DacColour DacEntry(uint8_t index);

// The video memory as the adapter holds it, linear addresses from 0.
const uint8_t* VideoMemory();

// The mode in force: TextMode at power-on, GraphicsMode in the graphics mode.
uint16_t AdapterMode();

}  // namespace Platform
