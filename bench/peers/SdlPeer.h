// SPDX-License-Identifier: MIT
// Peer (c): SDL2's software blitter on the same scene. 8-bit surfaces that
// share one palette, the sprites colour-keyed on colour 0 (optionally RLE),
// one SDL_BlitSurface per draw onto a 640 x 400 surface, then the surface
// copied into a 256000-byte buffer as the frame's flip.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "peers/PeerScene.h"

struct SDL_Surface;
struct SDL_Palette;

namespace SdlPeer {

struct Machine {
  SDL_Palette* Palette = nullptr;
  SDL_Surface* Screen = nullptr;
  std::array<SDL_Surface*, 4> Titles{};
  std::array<SDL_Surface*, 4> Balls{};
  std::vector<uint8_t> Shown = std::vector<uint8_t>(256000);
  PeerScene::State Scene;
};

// False with a message on standard error when SDL cannot make the surfaces.
bool Start(Machine& m, bool rle);
void Frame(Machine& m);
void Stop(Machine& m);

}  // namespace SdlPeer
