// The default scene's picture after given frames, as checksums fixed once
// from reviewed pictures: a fault in where the scene starts, how it moves or
// how a drawing is split across the quadrants changes them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "video100h/Video100h.h"

namespace Golden {

struct Frame {
  int Number;
  uint64_t Checksum;
};

constexpr std::array<Frame, 4> Frames{{
    {1, 7212199171149633039u},
    {163, 14598623380975776422u},
    {330, 14492451745431602054u},
    {641, 16877163368480203425u},
}};

// FNV-1a over the 640 x 400 picture, rows from the top.
inline uint64_t Checksum(const uint8_t* picture) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (int i = 0; i < 640 * 400; ++i) hash = (hash ^ picture[i]) * 0x100000001b3u;
  return hash;
}

// The virtual page as a picture: rows of quadrants 0 and 1, then of 2 and 3.
inline std::vector<uint8_t> Picture(const Video100h::VirtualPage& page) {
  std::vector<uint8_t> picture(640 * 400);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) picture[y * 640 + x] = (*page.Quadrants[2 * (y / 200) + x / 320])[(y % 200) * 320 + x % 320];
  }
  return picture;
}

}  // namespace Golden
