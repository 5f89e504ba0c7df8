// SPDX-License-Identifier: MIT
// The display's hand-off to the page: three pictures in the module's shared
// memory, as the native display hands pictures to its thread. The program
// fills its own picture when the page asks for one (once per animation
// frame) and swaps it with the middle one; the page's script swaps the
// middle one with its own when a fresh one is there, turns it into colours
// and draws it into the canvas. Neither ever waits for the other. The page's
// script (web/page.js) reads this layout by the offsets below.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/pc/Adapter.h"

namespace Platform::PageScreen {

// Video memory at linear addresses 0..255999 and the DAC's 6-bit entries.
struct Picture {
  std::array<uint8_t, GraphicsWidth * GraphicsHeight> Pixels;
  std::array<DacColour, 256> Dac;
};

// Set in Middle beside the picture's index when the program has handed it
// over since the page last took one.
constexpr uint32_t Fresh = 4;

struct Shared {
  std::array<Picture, 3> Pictures;
  std::atomic<uint32_t> Middle;  // the middle picture's index, with Fresh
  std::atomic<uint32_t> Wanted;  // the page: 1 at each animation frame; the program: 0 as it hands one over
  std::atomic<uint32_t> Frames;  // the frames (keyboard polls) since the graphics mode was set
  std::atomic<uint32_t> Shown;   // 1 while a graphics mode is set and the canvas shows it
};

// The page's script reads these offsets.
static_assert(sizeof(Picture) == 256768);
static_assert(offsetof(Shared, Middle) == 770304);
static_assert(offsetof(Shared, Wanted) == 770308);
static_assert(offsetof(Shared, Frames) == 770312);
static_assert(offsetof(Shared, Shown) == 770316);
static_assert(std::atomic<uint32_t>::is_always_lock_free);

}  // namespace Platform::PageScreen
