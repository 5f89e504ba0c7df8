// The video BIOS (int 10h): the VBE functions and the BIOS mode set.
#pragma once
#include <cstdint>

namespace Platform {

// int 10h with AX = ax, as the program raises it itself from protected mode:
// function 00h (set video mode AL) for AH = 0.
void BiosVideoInterrupt(uint16_t ax);

// --- the machine's side ---

// The registers of a real-mode int 10h call, as the DPMI host hands them over
// and takes them back.
struct BiosRegisters {
  uint16_t AX, BX, CX, DX, ES, DI;
};

// Power-on: with or without the VBE, and the window granularity (KB) that the
// VBE reports and positions the window by.
void VideoBiosPowerOn(bool vbePresent, uint16_t granularityKb);

// One int 10h call in real mode.
void VideoBiosInt10(BiosRegisters& regs);

}  // namespace Platform
