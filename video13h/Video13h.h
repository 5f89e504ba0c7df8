// SPDX-License-Identifier: MIT
// Page graphics: 320 x 200 pages, the clip window, the blitters, image and
// palette files, the DAC and the BIOS mode set.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The row transfers behind the blitters, which the flip of the virtual page
// copies with too.
#include "video13h/RowTransfer.h"

namespace Video13h {

constexpr int PageWidth = 320;
constexpr int PageHeight = 200;
constexpr int PageBytes = PageWidth * PageHeight;

using PageBuffer = std::array<uint8_t, PageBytes>;
static_assert(sizeof(PageBuffer) == 64000);

// An inclusive rectangle, fields in this order.
struct ClipRect {
  int16_t X1;
  int16_t X2;
  int16_t Y1;
  int16_t Y2;
};
static_assert(sizeof(ClipRect) == 8);

// The whole page as a clip window.
constexpr ClipRect WholePage{0, PageWidth - 1, 0, PageHeight - 1};

// An image; Width, Height and Pixels all zero is no image.
//
// Loaded images are immutable: nothing may change their pixels between
// LoadSprite and FreeSprite. Their rows' shape for the transparent colour
// they are drawn with (Rows) is worked out at the first DrawSprite and kept
// until FreeSprite; it lives outside the heap that LoadSprite takes Pixels
// from. An image made by hand is drawn correctly without Rows, more slowly;
// PrepareSprite gives it Rows as LoadSprite does, and ReleaseRows takes them
// back.
struct Sprite {
  uint16_t Width;
  uint16_t Height;
  uint8_t* Pixels;                     // (Width * Height) mod 65536 bytes, or nullptr
  RowTransfer::Shape* Rows = nullptr;  // the shape of the rows, or nullptr
};

// 256 red intensities, then 256 green, then 256 blue.
using Palette = std::array<uint8_t, 768>;

// The module's globals, with their values at program start.
struct PagesState {
  PageBuffer* ActivePage = nullptr;
  ClipRect ClipWindow = WholePage;
  uint16_t TextMode = 3;
};
extern PagesState Pages;
inline constexpr PageBuffer*& ActivePage = Pages.ActivePage;
inline constexpr ClipRect& ClipWindow = Pages.ClipWindow;
inline constexpr uint16_t& TextMode = Pages.TextMode;

// Puts the module's globals back to their values at program start.
void Reset();

void SetVideoMode(uint16_t mode);
// The corners clamped to the page, then put in order: what SetClipWindow stores.
ClipRect ClampedClipWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SetClipWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
[[noreturn]] void SystemError(std::string_view message);
void ClearPage(PageBuffer* page);
void OpenPage(PageBuffer*& page);
void ClosePage(PageBuffer* page);

void DrawBlock(int16_t x, int16_t y, Sprite sprite);
void DrawSprite(int16_t x, int16_t y, uint8_t transparent, Sprite sprite);

void LoadSprite(std::string_view fileName, Sprite& sprite);
void FreeSprite(Sprite& sprite);
// Gives the sprite a shape of its rows, to be worked out at its first draw
// (nothing when it has pixels for no row, or has a shape already).
void PrepareSprite(Sprite& sprite);
// Releases the sprite's shape, if any (FreeSprite does).
void ReleaseRows(Sprite& sprite);

void LoadPalette(std::string_view fileName, Palette& palette);
void SetPalette(const Palette& palette);
void SetDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace Video13h
