#include "platform/DpmiHost.h"

#include <cstdio>
#include <cstring>

#include "platform/Bytes.h"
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

void TraceCall(uint8_t intNo, const Devices::BiosRegisters& r, bool refused, uint16_t code) {
  char line[96];
  int length = std::snprintf(line, sizeof line, "int %02X ax=%04X bx=%04X cx=%04X dx=%04X es=%04X di=%04X",
                             static_cast<unsigned>(intNo), r.AX, r.BX, r.CX, r.DX, r.ES, r.DI);
  if (refused) std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), " refused=%04X", code);
  TraceLine(line);
}

}  // namespace

bool SimulateRealModeInterrupt(uint8_t intNo, uint8_t* registers, uint16_t& errorCode) {
  Devices::BiosRegisters regs{Get16(registers + OffsetAX), Get16(registers + OffsetBX), Get16(registers + OffsetCX),
                              Get16(registers + OffsetDX), Get16(registers + OffsetES), Get16(registers + OffsetDI)};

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

  Put16(registers + OffsetAX, regs.AX);
  Put16(registers + OffsetBX, regs.BX);
  Put16(registers + OffsetCX, regs.CX);
  Put16(registers + OffsetDX, regs.DX);
  Put16(registers + OffsetES, regs.ES);
  Put16(registers + OffsetDI, regs.DI);
  return true;
}

}  // namespace Platform
