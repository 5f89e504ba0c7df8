// SPDX-License-Identifier: MIT
#include "peers/SdlPeer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace SdlPeer {

namespace {

// Makes an 8-bit indexed surface of the picture's size on the shared palette, or returns null when
// SDL cannot allocate it; rows are copied one at a time because the surface's pitch may be wider
// than the picture.
SDL_Surface* Surface(const BenchScene::Picture& p, SDL_Palette* palette) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.Width, p.Height, 8, SDL_PIXELFORMAT_INDEX8);
  if (s == nullptr) return nullptr;
  SDL_SetSurfacePalette(s, palette);
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < p.Height; ++y) {
    // Source rows are packed Width bytes apart, while destination rows are pitch bytes apart.
    std::memcpy(pixels + y * s->pitch, p.Pixels.data() + static_cast<size_t>(y) * p.Width,
                static_cast<size_t>(p.Width));
  }
  return s;
}

void Blit(SDL_Surface* image, SDL_Surface* screen, int x, int y) {
  // SDL_BlitSurface clips to the screen, so a sprite standing partly off the 640 x 400 surface,
  // say at X -50, is drawn only where it overlaps.
  SDL_Rect place{x, y, image->w, image->h};
  SDL_BlitSurface(image, nullptr, screen, &place);
}

}  // namespace

bool Start(Machine& m, bool rle) {
  const PeerScene::Pictures pictures = PeerScene::Load();
  m.Palette = SDL_AllocPalette(256);
  std::array<SDL_Color, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    // Keeps the low six bits of a component and stretches 0..63 to 0..255 with rounding: 63 gives
    // 16096 / 63 = 255, and 32 gives 8191 / 63 = 130.
    const auto scale = [](uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); };
    colours[i] = SDL_Color{scale(pictures.Palette[3 * i]), scale(pictures.Palette[3 * i + 1]),
                           scale(pictures.Palette[3 * i + 2]), 255};
  }
  SDL_SetPaletteColors(m.Palette, colours.data(), 0, 256);
  m.Screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 8, SDL_PIXELFORMAT_INDEX8);
  if (m.Screen == nullptr) {
    std::fprintf(stderr, "vbebench-peers: SDL: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetSurfacePalette(m.Screen, m.Palette);
  // Clears the screen to colour 0 before the first frame.
  std::memset(m.Screen->pixels, 0, static_cast<size_t>(m.Screen->pitch) * 400);
  for (int i = 0; i < 4; ++i) {
    m.Titles[i] = Surface(pictures.Titles[i], m.Palette);
    m.Balls[i] = Surface(pictures.Balls[i], m.Palette);
    if (m.Titles[i] == nullptr || m.Balls[i] == nullptr) {
      std::fprintf(stderr, "vbebench-peers: SDL: %s\n", SDL_GetError());
      return false;
    }
    // Colour 0 is made transparent on the balls only, so the title blocks are drawn opaque.
    SDL_SetColorKey(m.Balls[i], SDL_TRUE, 0);
    if (rle) SDL_SetSurfaceRLE(m.Balls[i], 1);
  }
  m.Scene = PeerScene::Start();
  return true;
}

// Strip images and ball frames are numbered from 1, hence the minus one; each strip is drawn in
// both 200-row halves before its position advances.
void Frame(Machine& m) {
  for (PeerScene::Strip& s : m.Scene.Strips) {
    SDL_Surface* image = m.Titles[s.Image - 1];
    Blit(image, m.Screen, s.X, s.Y);
    Blit(image, m.Screen, s.X, s.Y + 200);
    PeerScene::Step(s);
  }
  for (PeerScene::Ball& b : m.Scene.Balls) {
    Blit(m.Balls[b.Frame - 1], m.Screen, b.X, b.Y);
    PeerScene::Step(b);
  }
  const auto* pixels = static_cast<const uint8_t*>(m.Screen->pixels);
  // A pitch of 640 means the rows are contiguous, so 640 x 400 = 256000 bytes go across in one
  // copy; otherwise each row is copied alone.
  if (m.Screen->pitch == 640) {
    std::memcpy(m.Shown.data(), pixels, 256000);
  } else {
    for (int y = 0; y < 400; ++y) std::memcpy(m.Shown.data() + y * 640, pixels + y * m.Screen->pitch, 640);
  }
}

// Frees whatever Start made and then resets the machine, which also covers a Start that failed
// partway, since unmade entries are still null.
void Stop(Machine& m) {
  for (SDL_Surface* s : m.Titles) SDL_FreeSurface(s);
  for (SDL_Surface* s : m.Balls) SDL_FreeSurface(s);
  SDL_FreeSurface(m.Screen);
  SDL_FreePalette(m.Palette);
  m = Machine{};
}

}  // namespace SdlPeer
