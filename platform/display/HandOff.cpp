// SPDX-License-Identifier: MIT
#include "platform/display/HandOff.h"

#include <cstring>

namespace Platform::HandOff {

// Each index 0, 1 and 2 goes to exactly one side; Middle is stored without Fresh, so nothing
// counts as handed over.
void Reset(Shared& shared) {
  shared.Middle.store(1);
  shared.Wanted.store(0);
  shared.Back = 0;
  shared.Front = 2;
}

// The exchange puts Back in the middle marked Fresh and gives the program the old middle, masked
// by 3 to drop Fresh: with Back 0 and Middle 1, Middle becomes 4 and Back becomes 1.
void Publish(Shared& shared, const uint8_t* pixels, const DacColour* dac, const FrameTick& tick, bool restart) {
  Picture& picture = shared.Pictures[shared.Back];
  std::memcpy(picture.Pixels.data(), pixels, picture.Pixels.size());
  std::memcpy(picture.Dac.data(), dac, sizeof picture.Dac);
  picture.Tick = tick;
  picture.Restart = restart;
  shared.Back = shared.Middle.exchange(shared.Back | Fresh, std::memory_order_acq_rel) & 3;
}

// The relaxed load only skips the swap when nothing is fresh; Front goes back in without Fresh, so
// the next take gets nullptr until another Publish.
const Picture* TakeFresh(Shared& shared) {
  if ((shared.Middle.load(std::memory_order_relaxed) & Fresh) == 0) return nullptr;
  shared.Front = shared.Middle.exchange(shared.Front, std::memory_order_acq_rel) & 3;
  return &shared.Pictures[shared.Front];
}

void Want(Shared& shared) { shared.Wanted.store(1, std::memory_order_relaxed); }

bool TakeWanted(Shared& shared) {
  if (shared.Wanted.load(std::memory_order_relaxed) == 0) return false;
  shared.Wanted.store(0, std::memory_order_relaxed);
  return true;
}

}  // namespace Platform::HandOff
