// SPDX-License-Identifier: MIT
#include "video100h/Video100h.h"

namespace Video100h {

namespace {

constexpr std::array<Video13h::ClipRect, 4> WholeQuadrants{
    {Video13h::WholePage, Video13h::WholePage, Video13h::WholePage, Video13h::WholePage}};

}  // namespace

VirtualPage ActiveVirtualPage{};
std::array<Video13h::ClipRect, 4> QuadrantClip = WholeQuadrants;
std::array<bool, 4> QuadrantReached{true, true, true, true};
uint16_t VesaMode = GraphicsMode;
std::array<uint8_t, 256> VbeInfo{};
std::array<uint8_t, 256> ModeInfo{};
uint8_t GranulesPerBank = 0;
DpmiServices::RealModeRegisters VbeRegisters{};
DpmiServices::DosMemoryBlock VbeBuffer{};
int32_t FreeHeapAtStart = 0;

void Reset() {
  ActiveVirtualPage = VirtualPage{};
  QuadrantClip = WholeQuadrants;
  QuadrantReached.fill(true);
  VesaMode = GraphicsMode;
  VbeInfo.fill(0);
  ModeInfo.fill(0);
  GranulesPerBank = 0;
  VbeRegisters = DpmiServices::RealModeRegisters{};
  VbeBuffer = DpmiServices::DosMemoryBlock{};
  FreeHeapAtStart = 0;
}

}  // namespace Video100h
