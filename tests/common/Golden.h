// SPDX-License-Identifier: MIT
// The default scene after given frames, as checksums fixed once from reviewed
// pictures: a fault in where the scene starts, how it moves or how a drawing
// is split across the quadrants changes them. The sprites leave trails that a
// later frame paints over, so a fault in one frame can be gone from the
// picture a few frames on: the run's checksum takes in the virtual page after
// every frame.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "video100h/Video100h.h"

namespace Golden {

struct Frame {
  int Number;
  uint64_t Checksum;  // the picture after the frame
  uint64_t Run;       // the virtual page after each frame from the first to this one
};

constexpr std::array<Frame, 4> Frames{{
    {1, 7212199171149633039u, 18017648261974812901u},
    {163, 14598623380975776422u, 18082714753233182036u},
    {330, 14492451745431602054u, 17497953871979900253u},
    {641, 16877163368480203425u, 11613503433422159897u},
}};

// FNV-1a over the 640 x 400 picture, rows from the top.
inline uint64_t Checksum(const uint8_t* picture) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (int i = 0; i < 640 * 400; ++i) hash = (hash ^ picture[i]) * 0x100000001b3u;
  return hash;
}

// The run's checksum carried on over the virtual page after one more frame:
// FNV-1a over 8-byte words of quadrants 0 to 3.
inline uint64_t ContinueRun(uint64_t run, const Video100h::VirtualPage& page) {
  for (const Video13h::PageBuffer* quadrant : page.Quadrants) {
    for (std::size_t i = 0; i < quadrant->size(); i += 8) {
      uint64_t word;
      std::memcpy(&word, quadrant->data() + i, 8);
      run = (run ^ word) * 0x100000001b3u;
    }
  }
  return run;
}
constexpr uint64_t RunStart = 0xcbf29ce484222325u;

// The virtual page as a picture: rows of quadrants 0 and 1, then of 2 and 3.
inline std::vector<uint8_t> Picture(const Video100h::VirtualPage& page) {
  std::vector<uint8_t> picture(640 * 400);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x)
      picture[y * 640 + x] = (*page.Quadrants[2 * (y / 200) + x / 320])[(y % 200) * 320 + x % 320];
  }
  return picture;
}

}  // namespace Golden
