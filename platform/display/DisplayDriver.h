// SPDX-License-Identifier: MIT
// The display's drivers: each a file pair with the same few calls, made on
// the display's own thread only. What they show is the adapter's 640 x 400
// picture through the DAC.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/pc/Adapter.h"

namespace Platform::Display {

constexpr int Width = GraphicsWidth;
constexpr int Height = GraphicsHeight;
constexpr int PixelCount = Width * Height;

struct Rgb {
  uint8_t R, G, B;
};
static_assert(sizeof(Rgb) == 3);

// Video memory at linear addresses 0..255999, one palette index a pixel, and
// the DAC's 256 entries scaled to 8 bits.
struct Picture {
  const uint8_t* Pixels;
  std::array<Rgb, 256> Palette;
};

// A 6-bit DAC intensity as 8 bits: round(v * 255 / 63); bits above the sixth
// are ignored, as a VGA DAC does.
constexpr uint8_t Scale6To8(uint8_t v) { return static_cast<uint8_t>(((v & 0x3F) * 255 + 31) / 63); }
static_assert(Scale6To8(0) == 0 && Scale6To8(32) == 130 && Scale6To8(63) == 255 && Scale6To8(0x7F) == 255);

// The picture of these pixels through this DAC.
inline Picture PictureOf(const uint8_t* pixels, const DacColour* dac) {
  Picture picture{pixels, {}};
  for (std::size_t i = 0; i < picture.Palette.size(); ++i) {
    picture.Palette[i] = Rgb{Scale6To8(dac[i].Red), Scale6To8(dac[i].Green), Scale6To8(dac[i].Blue)};
  }
  return picture;
}

// What a driver's window hands on: key codes, and the break (Ctrl+Pause).
// Called on the display's thread; all must be safe there. Lost: the window's
// display went away (its server was killed); the driver then never returns
// to its caller, and nothing may call it, close it or wait for its thread.
struct Input {
  void (*Key)(uint8_t code) = nullptr;
  void (*Break)() = nullptr;
  void (*Lost)() = nullptr;
};

// A driver: opened once (false, with the reason in the user's terms, when it
// cannot be), shown a picture whenever the display refreshes, polled for its
// input, titled once a second, hidden when the graphics mode is left, closed
// at shutdown. A driver with a window is called on the display's thread
// only; one without (the null driver) on the program's, and it is shown
// nothing.
struct Driver {
  bool (*Open)(const Input& input, std::string& why);
  void (*Show)(const Picture& picture);
  void (*Poll)();
  void (*Title)(const std::string& title);
  void (*Hide)();
  void (*Close)();
};

}  // namespace Platform::Display
