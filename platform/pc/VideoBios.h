// SPDX-License-Identifier: MIT
// The video BIOS (int 10h): the VBE functions and the BIOS mode set.
#pragma once
#include <cstdint>

namespace Platform {

// int 10h with AX = ax, as the program raises it itself from protected mode:
// function 00h (set video mode AL) for AH = 0.
void VideoBiosInt10(uint16_t ax);

}  // namespace Platform
