#include "platform/DpmiHost.h"

#include <cstdio>
#include <cstring>

#include "platform/Devices.h"
#include "platform/Settings.h"
#include "platform/Trace.h"

namespace Platform {

namespace {

// Offsets in the 50-byte DPMI real-mode call structure of the registers that
// the video BIOS reads and writes (the low words of the 32-bit registers).
constexpr std::size_t OffsetDI = 0x00;
constexpr std::size_t OffsetBX = 0x10;
constexpr std::size_t OffsetDX = 0x14;
constexpr std::size_t OffsetCX = 0x18;
constexpr std::size_t OffsetAX = 0x1C;
constexpr std::size_t OffsetES = 0x22;

uint16_t Read16(const uint8_t* block, std::size_t offset) {
  return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

void Write16(uint8_t* block, std::size_t offset, uint16_t value) {
  block[offset] = static_cast<uint8_t>(value);
  block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void TraceCall(uint8_t intNo, const Devices::BiosRegisters& r, bool refused, uint16_t code) {
  char line[96];
  int length = std::snprintf(line, sizeof line, "int %02X ax=%04X bx=%04X cx=%04X dx=%04X es=%04X di=%04X",
                             static_cast<unsigned>(intNo), r.AX, r.BX, r.CX, r.DX, r.ES, r.DI);
  if (refused) std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), " refused=%04X", code);
  TraceLine(line);
}

}  // namespace

bool SimulateRealModeInterrupt(uint8_t intNo, uint8_t* registers, uint16_t& errorCode) {
  Devices::BiosRegisters regs{Read16(registers, OffsetAX), Read16(registers, OffsetBX), Read16(registers, OffsetCX),
                              Read16(registers, OffsetDX), Read16(registers, OffsetES), Read16(registers, OffsetDI)};

  for (const DpmiRefusal& refusal : CurrentSettings().DpmiRefuse) {
    if (refusal.Ax == regs.AX) {
      if (TraceOn()) TraceCall(intNo, regs, true, refusal.Code);
      errorCode = refusal.Code;
      return false;
    }
  }
  if (TraceOn()) TraceCall(intNo, regs, false, 0);

  // Only the video BIOS is installed below; any other interrupt returns as it came.
  if (intNo == 0x10) Devices::VideoBiosInt10(regs);

  Write16(registers, OffsetAX, regs.AX);
  Write16(registers, OffsetBX, regs.BX);
  Write16(registers, OffsetCX, regs.CX);
  Write16(registers, OffsetDX, regs.DX);
  Write16(registers, OffsetES, regs.ES);
  Write16(registers, OffsetDI, regs.DI);
  return true;
}

}  // namespace Platform
