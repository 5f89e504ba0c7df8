// SPDX-License-Identifier: MIT
// The virtual screen: the 640 x 400 page of four quadrants, the banked flip,
// the VBE, the heap balance check and the module's fatal report.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dpmi/DpmiServices.h"
#include "video13h/Video13h.h"

namespace Video100h {

// Quadrants 0 top left, 1 top right, 2 bottom left, 3 bottom right.
struct VirtualPage {
  std::array<Video13h::PageBuffer*, 4> Quadrants;
};

// The VBE mode of the virtual screen: 640 x 400, 256 colours.
constexpr uint16_t GraphicsMode = 0x100;

// The whole page as the clip window of each quadrant.
constexpr std::array<Video13h::ClipRect, 4> WholeQuadrants{
    {Video13h::WholePage, Video13h::WholePage, Video13h::WholePage, Video13h::WholePage}};

// The module's state: its globals, and whether the clip window reaches each
// quadrant (a share that QuadrantClip cannot tell from a one-pixel one), with
// their values at program start.
struct VirtualScreenState {
  VirtualPage ActiveVirtualPage{};
  std::array<Video13h::ClipRect, 4> QuadrantClip = WholeQuadrants;
  std::array<bool, 4> QuadrantReached{true, true, true, true};
  uint16_t VesaMode = GraphicsMode;
  std::array<uint8_t, 256> VbeInfo{};
  std::array<uint8_t, 256> ModeInfo{};
  uint8_t GranulesPerBank = 0;
  // Packed blocks whose 32-bit fields are handed on by reference: aligned
  // as the fields are.
  alignas(4) DpmiServices::RealModeRegisters VbeRegisters{};
  alignas(4) DpmiServices::DosMemoryBlock VbeBuffer{};
  int32_t FreeHeapAtStart = 0;
};
extern VirtualScreenState Screen;
inline constexpr VirtualPage& ActiveVirtualPage = Screen.ActiveVirtualPage;
inline constexpr std::array<Video13h::ClipRect, 4>& QuadrantClip = Screen.QuadrantClip;
inline constexpr std::array<bool, 4>& QuadrantReached = Screen.QuadrantReached;
inline constexpr uint16_t& VesaMode = Screen.VesaMode;
inline constexpr std::array<uint8_t, 256>& VbeInfo = Screen.VbeInfo;
inline constexpr std::array<uint8_t, 256>& ModeInfo = Screen.ModeInfo;
inline constexpr uint8_t& GranulesPerBank = Screen.GranulesPerBank;
inline constexpr DpmiServices::RealModeRegisters& VbeRegisters = Screen.VbeRegisters;
inline constexpr DpmiServices::DosMemoryBlock& VbeBuffer = Screen.VbeBuffer;
inline constexpr int32_t& FreeHeapAtStart = Screen.FreeHeapAtStart;

// Puts the module's state back to its values at program start.
void Reset();

// Virtual page, quadrant clipping and drawing.
int16_t QuadrantX(int16_t x, uint16_t quadrant);
int16_t QuadrantY(int16_t y, uint16_t quadrant);
// The share of quadrant q in the clip window (ordered corners on the virtual
// page), in the quadrant's coordinates and clamped to its page; none when the
// window does not reach the quadrant.
std::optional<Video13h::ClipRect> QuadrantShare(const Video13h::ClipRect& window, uint16_t quadrant);
void SetClipWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void SetActiveVirtualPage(const VirtualPage& page);
void OpenVirtualPage(VirtualPage& page);
void CloseVirtualPage(VirtualPage& page);
void DrawBlock(int16_t x, int16_t y, Video13h::Sprite image);
void DrawSprite(int16_t x, int16_t y, uint8_t transparent, Video13h::Sprite image);

// Page flip into banked video memory.
void ShowVirtualPage(const VirtualPage& page);
void SetBank(uint8_t bank);
void CopyRowPairs(const uint8_t* left, const uint8_t* right, uint16_t dest, uint8_t rows);
void CopySpan(uint16_t dest, const uint8_t* source, uint16_t length);

// VBE detection, mode information and mode set.
void InitVesa();
void SetVesaMode(uint16_t mode);
void GetVbeInfo();
void GetModeInfo(uint16_t mode);

// Heap balance and fatal report.
void CheckMemory();
[[noreturn]] void SystemError(std::string_view message);

}  // namespace Video100h
