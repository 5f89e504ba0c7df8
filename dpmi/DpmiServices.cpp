#include "dpmi/DpmiServices.h"

#include <cstring>

#include "platform/Platform.h"

namespace DpmiServices {

uint16_t LastDpmiError = 0;

void ClearRegisters(RealModeRegisters& regs) { std::memset(&regs, 0, sizeof regs); }

bool RealModeInterrupt(uint8_t intNo, RealModeRegisters& regs) {
  uint16_t code = 0;
  if (Platform::SimulateRealModeInterrupt(intNo, reinterpret_cast<uint8_t*>(&regs), code)) return true;
  LastDpmiError = code;
  return false;
}

void AllocDosMemory(DosMemoryBlock& block, uint16_t bytes) {
  std::memset(&block, 0, sizeof block);
  (void)bytes;
}

void FreeDosMemory(DosMemoryBlock& block) { std::memset(&block, 0, sizeof block); }

std::string DpmiErrorText() { return {}; }

std::string IntToStr(int32_t value) { return std::to_string(value); }

uint8_t* FarPointerTo(uint32_t protectedPointer) {
  return Platform::SelectorBase(static_cast<uint16_t>(protectedPointer >> 16));
}

}  // namespace DpmiServices
