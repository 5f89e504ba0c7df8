// SPDX-License-Identifier: MIT
// The scene as every peer of vbebench-peers draws it: the pictures, and the
// strips and sprites moving frame after frame exactly as the program moves
// them (the same generator from state 0, the same steps and wraps).
#pragma once
#include <array>
#include <cstdint>

#include "common/BenchScene.h"

namespace PeerScene {

struct Strip {
  int16_t X, Y;
  uint8_t Image;  // 1..4
};
struct Ball {
  int16_t X, Y;
  uint8_t Frame, Speed;  // Frame 1..4
};

struct State {
  std::array<Strip, 4> Strips;
  std::array<Ball, 50> Balls;
};

// The places at the start of a run.
State Start();

// Moves strip and ball on after they have been drawn, as a frame does.
inline void Step(Strip& s) { s.X = s.X <= -320 ? int16_t{960} : static_cast<int16_t>(s.X - 2); }
inline void Step(Ball& b) {
  b.Frame = b.Frame >= 4 ? uint8_t{1} : static_cast<uint8_t>(b.Frame + 1);
  b.X = b.X >= 639 ? int16_t{-50} : static_cast<int16_t>(b.X + b.Speed);
}

struct Pictures {
  std::array<uint8_t, 768> Palette;
  std::array<BenchScene::Picture, 4> Titles;
  std::array<BenchScene::Picture, 4> Balls;
};
Pictures Load();

}  // namespace PeerScene
