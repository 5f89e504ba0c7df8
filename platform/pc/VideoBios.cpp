// SPDX-License-Identifier: MIT
#include "platform/pc/VideoBios.h"

#include <array>
#include <cstring>

#include "platform/base/Bytes.h"
#include "platform/pc/Adapter.h"
#include "platform/pc/AdapterWiring.h"
#include "platform/pc/RealMemory.h"
#include "platform/pc/VideoBiosWiring.h"
#include "platform/probe/Trace.h"

namespace Platform {

namespace {

// A VBE 1.2 BIOS with one graphics mode, 100h: 640 x 400 x 256 colours,
// packed pixel, 640 bytes a line, window A at A000h (64 KB, readable and
// writable), no window B, 1 MB of video memory.
constexpr uint16_t VbeOk = 0x004F;
constexpr uint16_t VbeFailed = 0x014F;
constexpr uint16_t WindowSegment = 0xA000;
constexpr uint16_t WindowSizeKb = 64;

// The tables that the VbeInfoBlock points to live in the BIOS ROM at C000h.
constexpr uint16_t RomSegment = 0xC000;
constexpr uint16_t OemStringOffset = 0x0100;
constexpr uint16_t ModeListOffset = 0x0140;
constexpr char OemString[] = "vbebench emulated VGA";
constexpr std::array<uint16_t, 2> ModeList{GraphicsMode, 0xFFFF};

constexpr std::size_t InfoBlockSize = 256;

struct VideoBiosState {
  bool VbePresent = true;
  uint16_t GranularityKb = 64;
};

VideoBiosState bios;

// The real-mode buffer at ES:DI, or nullptr when a block there would run past
// the first megabyte.
uint8_t* RealModeBuffer(const BiosRegisters& regs) {
  const uint32_t linear = static_cast<uint32_t>(regs.ES) * 16 + regs.DI;
  if (linear + InfoBlockSize > RealMemorySize) return nullptr;
  return RealModeMemory() + linear;
}

void WriteRomTables() {
  uint8_t* rom = RealModeMemory() + static_cast<uint32_t>(RomSegment) * 16;
  std::memcpy(rom + OemStringOffset, OemString, sizeof OemString);
  for (std::size_t i = 0; i < ModeList.size(); ++i) Put16(rom + ModeListOffset + 2 * i, ModeList[i]);
}

// 4F00h: the VbeInfoBlock at ES:DI.
void ControllerInfo(BiosRegisters& regs) {
  uint8_t* block = RealModeBuffer(regs);
  if (block == nullptr) {
    regs.AX = VbeFailed;
    return;
  }
  WriteRomTables();
  std::memset(block, 0, InfoBlockSize);
  std::memcpy(block, "VESA", 4);
  Put16(block + 4, 0x0102);                                             // VbeVersion
  Put32(block + 6, Join16(RomSegment, OemStringOffset));                // OemStringPtr
  Put32(block + 10, 0);                                                 // Capabilities: 6-bit DAC
  Put32(block + 14, Join16(RomSegment, ModeListOffset));                // VideoModePtr
  Put16(block + 18, static_cast<uint16_t>(VideoMemorySize / 0x10000));  // TotalMemory, 64 KB units
  regs.AX = VbeOk;
}

// 4F01h: the ModeInfoBlock of mode CX at ES:DI.
void ModeInfo(BiosRegisters& regs) {
  uint8_t* block = RealModeBuffer(regs);
  if ((regs.CX & 0x1FF) != GraphicsMode || block == nullptr) {
    regs.AX = VbeFailed;
    return;
  }
  std::memset(block, 0, InfoBlockSize);
  Put16(block + 0, 0x001B);              // ModeAttributes: supported, extended info, colour, graphics
  block[2] = 0x07;                       // WinAAttributes: present, readable, writable
  block[3] = 0x00;                       // WinBAttributes: no window B
  Put16(block + 4, bios.GranularityKb);  // WinGranularity, KB
  Put16(block + 6, WindowSizeKb);        // WinSize, KB
  Put16(block + 8, WindowSegment);       // WinASegment
  Put16(block + 10, 0);                  // WinBSegment
  Put32(block + 12, 0);                  // WinFuncPtr: use 4F05h
  Put16(block + 16, GraphicsWidth);      // BytesPerScanLine
  Put16(block + 18, GraphicsWidth);      // XResolution
  Put16(block + 20, GraphicsHeight);     // YResolution
  block[22] = 8;                         // XCharSize
  block[23] = 16;                        // YCharSize
  block[24] = 1;                         // NumberOfPlanes
  block[25] = 8;                         // BitsPerPixel
  block[26] = 1;                         // NumberOfBanks
  block[27] = 4;                         // MemoryModel: packed pixel
  block[28] = 0;                         // BankSize
  block[29] = static_cast<uint8_t>(VideoMemorySize / (GraphicsWidth * GraphicsHeight) - 1);  // NumberOfImagePages
  block[30] = 1;                                                                             // Reserved
  regs.AX = VbeOk;
}

// 4F02h: mode BX (bit 15: keep video memory).
void SetMode(BiosRegisters& regs) {
  const uint16_t mode = regs.BX & 0x7FFF;
  if (mode != GraphicsMode && mode != TextMode) {
    regs.AX = VbeFailed;
    return;
  }
  AdapterSetMode(mode, (regs.BX & 0x8000) != 0);
  regs.AX = VbeOk;
}

// 4F03h: the mode in force.
void CurrentMode(BiosRegisters& regs) {
  regs.BX = AdapterMode();
  regs.AX = VbeOk;
}

// 4F05h: BH = 0 sets window BL to DX granules, BH = 1 reads it back.
void WindowControl(BiosRegisters& regs) {
  const uint8_t window = static_cast<uint8_t>(regs.BX);
  const uint8_t subFunction = static_cast<uint8_t>(regs.BX >> 8);
  const uint32_t granule = static_cast<uint32_t>(bios.GranularityKb) * 1024;
  if (window != 0 || subFunction > 1) {
    regs.AX = VbeFailed;
    return;
  }
  if (subFunction == 1) {
    regs.DX = static_cast<uint16_t>(granule == 0 ? 0 : AdapterWindowPosition() / granule);
    regs.AX = VbeOk;
    return;
  }
  regs.AX = AdapterMoveWindow(static_cast<uint32_t>(regs.DX) * granule) ? VbeOk : VbeFailed;
}

void Vbe(BiosRegisters& regs) {
  if (!bios.VbePresent) return;  // a BIOS without VBE ignores AH = 4Fh
  switch (static_cast<uint8_t>(regs.AX)) {
    case 0x00: ControllerInfo(regs); break;
    case 0x01: ModeInfo(regs); break;
    case 0x02: SetMode(regs); break;
    case 0x03: CurrentMode(regs); break;
    case 0x05: WindowControl(regs); break;
    default: regs.AX = VbeFailed; break;
  }
}

// Function 00h: set video mode AL. Only the text mode exists outside the VBE.
void BiosSetMode(BiosRegisters& regs) {
  const uint8_t mode = static_cast<uint8_t>(regs.AX) & 0x7F;
  if (mode == TextMode) AdapterSetMode(TextMode, true);
}

}  // namespace

void VideoBiosPowerOn(const VideoBiosConfig& config) { bios = VideoBiosState{config.VbePresent, config.GranularityKb}; }

void VideoBiosRealModeInt10(BiosRegisters& regs) {
  const uint8_t function = static_cast<uint8_t>(regs.AX >> 8);
  if (function == 0x4F) {
    Vbe(regs);
  } else if (function == 0x00) {
    BiosSetMode(regs);
  }
}

void VideoBiosInt10(uint16_t ax) {
  BiosRegisters regs{ax, 0, 0, 0, 0, 0};
  TraceInterrupt(0x10, regs.AX, regs.BX, regs.CX, regs.DX, regs.ES, regs.DI);
  VideoBiosRealModeInt10(regs);
}

}  // namespace Platform
