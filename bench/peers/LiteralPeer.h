// SPDX-License-Identifier: MIT
// Peer (b): the drawing and the flip exactly as written, with nothing chosen
// for the processor: per-quadrant clipping, 4-byte moves for opaque rows,
// 2-pixel reads and a test per pixel for transparent rows, and the flip's
// fixed schedule of 4-byte moves into a banked window over a plain buffer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "peers/PeerScene.h"

namespace LiteralPeer {

struct Machine {
  std::array<std::unique_ptr<uint8_t[]>, 4> Quadrants;  // 64000 bytes each
  std::vector<uint8_t> Video = std::vector<uint8_t>(4 * 65536);
  PeerScene::Pictures Pictures;
  PeerScene::State Scene;
};

void Start(Machine& m);
void Frame(Machine& m);
// The 256000 bytes of the picture.
std::vector<uint8_t> Shown(const Machine& m);

}  // namespace LiteralPeer
