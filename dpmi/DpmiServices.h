// SPDX-License-Identifier: MIT
// Real-mode services: interrupts through the DPMI host, conventional-memory
// blocks, the host's error texts and integer-to-text conversion.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace DpmiServices {

#pragma pack(push, 1)
// The DPMI real-mode call structure.
struct RealModeRegisters {
  uint32_t EDI;
  uint32_t ESI;
  uint32_t EBP;
  uint32_t Reserved;
  uint32_t EBX;
  uint32_t EDX;
  uint32_t ECX;
  uint32_t EAX;
  uint16_t Flags;
  uint16_t ES;
  uint16_t DS;
  uint16_t FS;
  uint16_t GS;
  uint16_t IP;
  uint16_t CS;
  uint16_t SP;
  uint16_t SS;
};

// One block of conventional memory.
struct DosMemoryBlock {
  uint32_t ProtectedPointer;  // selector:0000
  uint16_t Selector;
  uint16_t ZeroWord1;
  uint32_t RealModePointer;  // segment:0000
  uint16_t Segment;
  uint16_t ZeroWord2;
  uint16_t Size;
};
#pragma pack(pop)

static_assert(sizeof(RealModeRegisters) == 50);
static_assert(offsetof(RealModeRegisters, EBX) == 0x10);
static_assert(offsetof(RealModeRegisters, EAX) == 0x1C);
static_assert(offsetof(RealModeRegisters, Flags) == 0x20);
static_assert(offsetof(RealModeRegisters, ES) == 0x22);
static_assert(offsetof(RealModeRegisters, SP) == 0x2E);
static_assert(offsetof(RealModeRegisters, SS) == 0x30);
static_assert(sizeof(DosMemoryBlock) == 18);
static_assert(offsetof(DosMemoryBlock, RealModePointer) == 8);
static_assert(offsetof(DosMemoryBlock, Size) == 16);

// The low 16 bits of a 32-bit register, as AX is of EAX.
inline void SetLow16(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }
inline uint16_t Low16(uint32_t reg) { return static_cast<uint16_t>(reg); }

// The module's globals, with their values at program start.
struct ServicesState {
  uint16_t LastDpmiError = 0;
};
extern ServicesState Services;
inline constexpr uint16_t& LastDpmiError = Services.LastDpmiError;

// Puts the module's globals back to their values at program start.
void Reset();

void ClearRegisters(RealModeRegisters& regs);
bool RealModeInterrupt(uint8_t intNo, RealModeRegisters& regs);
void AllocDosMemory(DosMemoryBlock& block, uint16_t bytes);
void FreeDosMemory(DosMemoryBlock& block);
std::string DpmiErrorText();
std::string IntToStr(int32_t value);

// The block behind a protected-mode far pointer (selector:offset), as the
// program reads it; nullptr when the selector holds no block.
uint8_t* FarPointerTo(uint32_t protectedPointer);

}  // namespace DpmiServices
