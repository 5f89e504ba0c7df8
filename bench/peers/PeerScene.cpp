// SPDX-License-Identifier: MIT
#include "peers/PeerScene.h"

namespace PeerScene {

State Start() {
  State state{};
  // Strips start 320 apart, at x 0, 320, 640 and 960, showing images 1 to 4.
  for (int i = 0; i < 4; ++i) state.Strips[i] = Strip{static_cast<int16_t>(i * 320), 0, static_cast<uint8_t>(i + 1)};
  uint32_t seed = 0;
  // A linear congruential generator from seed 0; the top 32 bits of seed times n are below n, so
  // below(4) + 2 gives speeds 2 to 5.
  const auto below = [&seed](uint32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<uint16_t>((uint64_t{seed} * n) >> 32);
  };
  for (Ball& b : state.Balls) {
    b.X = static_cast<int16_t>(below(640));
    // Rows 20 to 379.
    b.Y = static_cast<int16_t>(below(360) + 20);
    b.Frame = 1;
    b.Speed = static_cast<uint8_t>(below(4) + 2);
  }
  return state;
}

Pictures Load() {
  Pictures p;
  p.Palette = BenchScene::Palette();
  for (int i = 0; i < 4; ++i) {
    p.Titles[i] = BenchScene::Title(i + 1);
    p.Balls[i] = BenchScene::Ball(i + 1);
  }
  return p;
}

}  // namespace PeerScene
