#include "video13h/RowTransfer.h"

#include <cstring>

namespace Video13h::RowTransfer {

// The transfers as written: 4-byte moves and the rest for opaque rows, 2-pixel
// reads with one test per pixel for transparent rows.
void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch) {
  for (uint32_t row = 0; row < rows; ++row) {
    uint8_t* d = dst;
    const uint8_t* s = src;
    for (uint32_t n = width / 4; n != 0; --n, d += 4, s += 4) std::memcpy(d, s, 4);
    switch (width % 4) {
      case 3:
        std::memcpy(d, s, 2);
        d[2] = s[2];
        break;
      case 2:
        std::memcpy(d, s, 2);
        break;
      case 1:
        d[0] = s[0];
        break;
      default:
        break;
    }
    dst += 320;
    src += srcPitch;
  }
}

void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent) {
  for (uint32_t row = 0; row < rows; ++row) {
    uint8_t* d = dst;
    const uint8_t* s = src;
    for (uint32_t n = width / 2; n != 0; --n, d += 2, s += 2) {
      uint8_t pair[2];
      std::memcpy(pair, s, 2);
      if (pair[0] != transparent) d[0] = pair[0];
      if (pair[1] != transparent) d[1] = pair[1];
    }
    if (width % 2 != 0 && s[0] != transparent) d[0] = s[0];
    dst += 320;
    src += srcPitch;
  }
}

}  // namespace Video13h::RowTransfer
