#include "platform/Platform.h"
#include "video100h/Video100h.h"

namespace Video100h {

uint16_t VesaMode = 0x100;
std::array<uint8_t, 256> VbeInfo{};
std::array<uint8_t, 256> ModeInfo{};
uint8_t GranulesPerBank = 0;
DpmiServices::RealModeRegisters VbeRegisters{};
DpmiServices::DosMemoryBlock VbeBuffer{};
int32_t FreeHeapAtStart = 0;

void GetVbeInfo() {}
void GetModeInfo(uint16_t) { GranulesPerBank = 1; }

void InitVesa() {
  SetClipWindow(0, 0, 639, 479);
  GetVbeInfo();
  GetModeInfo(VesaMode);
  FreeHeapAtStart = Platform::MemAvail();
}

void SetVesaMode(uint16_t) {}

}  // namespace Video100h
