#include "platform/Platform.h"
#include "video13h/Video13h.h"

namespace Video13h {

void LoadPalette(std::string_view, Palette& palette) { palette.fill(0); }

void SetDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  Platform::PortOut(0x3C8, index);
  Platform::PortOut(0x3C9, red);
  Platform::PortOut(0x3C9, green);
  Platform::PortOut(0x3C9, blue);
}

void SetPalette(const Palette& palette) {
  for (int i = 0; i < 256; ++i) {
    SetDacRegister(static_cast<uint8_t>(i), palette[i], palette[256 + i], palette[512 + i]);
  }
}

}  // namespace Video13h
