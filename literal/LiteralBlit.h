// SPDX-License-Identifier: MIT
// The blitters written literally: 4-byte moves and the rest for opaque rows,
// 2-pixel reads with a test per pixel for transparent rows, the clipping as
// the blitters describe it. The reference that the fast row transfers are
// checked against, and the literal peer of the benchmarks.
#pragma once
#include <cstdint>
#include <cstring>

#include "video13h/Video13h.h"

namespace Literal {

inline void BlockRow(uint8_t* d, const uint8_t* s, int32_t v) {
  for (int32_t n = v / 4; n != 0; --n, d += 4, s += 4) {
    uint32_t group;
    std::memcpy(&group, s, 4);
    std::memcpy(d, &group, 4);
  }
  uint16_t half;
  switch (v % 4) {
    case 1: d[0] = s[0]; break;
    case 2:
      std::memcpy(&half, s, 2);
      std::memcpy(d, &half, 2);
      break;
    case 3:
      std::memcpy(&half, s, 2);
      std::memcpy(d, &half, 2);
      d[2] = s[2];
      break;
    default: break;
  }
}

inline void SpriteRow(uint8_t* d, const uint8_t* s, int32_t v, uint8_t transparent) {
  for (int32_t n = v / 2; n != 0; --n, d += 2, s += 2) {
    uint16_t pair;
    std::memcpy(&pair, s, 2);
    const auto left = static_cast<uint8_t>(pair & 0xFF);
    const auto right = static_cast<uint8_t>(pair >> 8);
    if (left != transparent) d[0] = left;
    if (right != transparent) d[1] = right;
  }
  if (v % 2 != 0 && s[0] != transparent) d[0] = s[0];
}

// The clipping: the cuts, the visible size, where drawing starts.
struct Clipped {
  bool Visible;
  int32_t DestOffset, SourceOffset, Width, Height, Pitch;
};

inline Clipped Clip(int16_t x, int16_t y, uint16_t width, uint16_t height, const Video13h::ClipRect& clip) {
  const int32_t r = clip.X2 + 1;
  const int32_t b = clip.Y2 + 1;
  const int32_t l = x < clip.X1 ? clip.X1 - x : 0;
  const int32_t t = y < clip.Y1 ? clip.Y1 - y : 0;
  const int32_t c = x + int32_t{width} > r ? x + int32_t{width} - r : 0;
  const int32_t d = y + int32_t{height} > b ? y + int32_t{height} - b : 0;
  const int32_t v = width - l - c;
  const int32_t h = height - t - d;
  if (v <= 0 || h <= 0) return Clipped{false, 0, 0, 0, 0, 0};
  return Clipped{true, (y + t) * 320 + (x + l), t * int32_t{width} + l, v, h, width};
}

// One blit into one 320 x 200 page, opaque or with a transparent colour.
inline void Blit(uint8_t* page, const Video13h::ClipRect& clip, int16_t x, int16_t y, uint16_t width, uint16_t height,
                 const uint8_t* pixels, bool transparentMode, uint8_t transparent) {
  const Clipped part = Clip(x, y, width, height, clip);
  if (!part.Visible) return;
  uint8_t* d = page + part.DestOffset;
  const uint8_t* s = pixels + part.SourceOffset;
  for (int32_t row = 0; row < part.Height; ++row, d += 320, s += part.Pitch) {
    if (transparentMode) {
      SpriteRow(d, s, part.Width, transparent);
    } else {
      BlockRow(d, s, part.Width);
    }
  }
}

}  // namespace Literal
