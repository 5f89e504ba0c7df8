// SPDX-License-Identifier: MIT
#include "platform/pc/DpmiHost.h"

#include <cstddef>
#include <utility>

#include "platform/base/Bytes.h"
#include "platform/pc/DpmiHostWiring.h"
#include "platform/pc/VideoBios.h"
#include "platform/pc/VideoBiosWiring.h"
#include "platform/probe/Trace.h"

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

struct DpmiHostState {
  std::vector<DpmiRefusal> Refusals;
};

DpmiHostState host;

void TraceCall(uint8_t intNo, const BiosRegisters& r, std::optional<uint16_t> refused) {
  TraceInterrupt(intNo, r.AX, r.BX, r.CX, r.DX, r.ES, r.DI, refused);
}

}  // namespace

void DpmiHostPowerOn(const DpmiHostConfig& config) { host = DpmiHostState{config.Refusals}; }

bool SimulateRealModeInterrupt(uint8_t intNo, uint8_t* registers, uint16_t& errorCode) {
  BiosRegisters regs{Get16(registers + OffsetAX), Get16(registers + OffsetBX), Get16(registers + OffsetCX),
                     Get16(registers + OffsetDX), Get16(registers + OffsetES), Get16(registers + OffsetDI)};

  for (const DpmiRefusal& refusal : host.Refusals) {
    if (refusal.Ax == regs.AX) {
      TraceCall(intNo, regs, refusal.Code);
      errorCode = refusal.Code;
      return false;
    }
  }
  TraceCall(intNo, regs, std::nullopt);

  // Only the video BIOS is installed below; any other interrupt returns as it came.
  if (intNo == 0x10) VideoBiosRealModeInt10(regs);

  Put16(registers + OffsetAX, regs.AX);
  Put16(registers + OffsetBX, regs.BX);
  Put16(registers + OffsetCX, regs.CX);
  Put16(registers + OffsetDX, regs.DX);
  Put16(registers + OffsetES, regs.ES);
  Put16(registers + OffsetDI, regs.DI);
  return true;
}

}  // namespace Platform
