// The video BIOS as the program raises it itself (int 10h from protected mode).
#pragma once
#include <cstdint>

namespace Platform {

// int 10h with AX = ax: function 00h (set video mode AL) for AH = 0.
void BiosVideoInterrupt(uint16_t ax);

}  // namespace Platform
