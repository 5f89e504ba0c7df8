// SPDX-License-Identifier: MIT
// The display's hand-off: pictures passed from the program's thread to the
// thread that shows them (the window's, or the page's), without either ever
// waiting for the other. Three pictures: the program fills its own and swaps
// it with the middle one; the shower swaps the middle one with its own when
// a fresh one is there. A shower that takes pictures only when it can draw
// one (the page, once per animation frame) says so with the wanted flag.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/pc/Adapter.h"
#include "platform/probe/FrameProbe.h"

namespace Platform::HandOff {

// Video memory at linear addresses 0..255999 and the DAC's 6-bit entries, as
// they were at a frame's tick.
struct Picture {
  std::array<uint8_t, GraphicsWidth * GraphicsHeight> Pixels;
  std::array<DacColour, 256> Dac;
  FrameTick Tick;
  bool Restart;  // the first picture of a graphics mode
};

// Set in Middle beside the picture's index when the program has handed it
// over since the shower last took one.
constexpr uint32_t Fresh = 4;

struct Shared {
  std::array<Picture, 3> Pictures;
  std::atomic<uint32_t> Middle{1};  // the middle picture's index, with Fresh
  std::atomic<uint32_t> Wanted{0};  // the shower wants a picture
  uint32_t Back = 0;                // the program's
  uint32_t Front = 2;               // the shower's
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

// Empty: no picture fresh, none wanted. Neither side may be using it.
void Reset(Shared& shared);

// The program's thread: the picture into its own, then handed over.
void Publish(Shared& shared, const uint8_t* pixels, const DacColour* dac, const FrameTick& tick, bool restart);

// The shower's thread: the fresh picture, or nullptr; it stays the shower's
// until its next take.
const Picture* TakeFresh(Shared& shared);

// The shower's thread: one picture is wanted.
void Want(Shared& shared);

// The program's thread: true once for each time a picture was wanted.
bool TakeWanted(Shared& shared);

}  // namespace Platform::HandOff
