// The display's drivers and what they show: the adapter's 640 x 400 picture
// through the DAC. Inside the platform only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Platform::Display {

constexpr int Width = 640;
constexpr int Height = 400;

struct Rgb {
  uint8_t R, G, B;
};

// Video memory at linear addresses 0..255999, one palette index a pixel, and
// the DAC's 256 entries scaled to 8 bits.
struct Picture {
  const uint8_t* Pixels;
  std::array<Rgb, 256> Palette;
};

// A 6-bit DAC intensity as 8 bits: round(v * 255 / 63); bits above the sixth
// are ignored, as a VGA DAC does.
constexpr uint8_t Scale6To8(uint8_t v) { return static_cast<uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

// The picture that the adapter shows now.
Picture CurrentPicture();

// A driver: opened once at power-on (false, with the reason, when it cannot
// be), shown a picture whenever the display refreshes, polled for its input
// and titled once a second, closed at shutdown.
struct Driver {
  bool (*Open)(std::string& why);
  void (*Show)(const Picture& picture);
  void (*Poll)();
  void (*Title)(const std::string& title);
  void (*Hide)();
  void (*Close)();
};

}  // namespace Platform::Display
