// SPDX-License-Identifier: MIT
// The memcpy bound: per frame, the bytes that the program's frame moves,
// copied with memcpy and nothing else: each title block's 32000 bytes and
// each ball's 1292 bytes into the page, then the page's 256000 bytes into
// video memory in four quadrant-sized copies. The fastest that a frame of
// this scene could be on the machine. vbebench-peers measures it natively;
// the web build's speed measurement, with WebAssembly's memory.copy.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "peers/PeerScene.h"

namespace MemcpyBound {

struct Machine {
  std::unique_ptr<uint8_t[]> Page = std::make_unique<uint8_t[]>(256000);
  std::unique_ptr<uint8_t[]> Video = std::make_unique<uint8_t[]>(256000);
  PeerScene::Pictures Pictures = PeerScene::Load();
  PeerScene::State Scene = PeerScene::Start();
};

// The frame's last copy: the page into video memory in four copies of 64000
// bytes (also timed alone).
inline void ShowPage(Machine& m) {
  for (int q = 0; q < 4; ++q) std::memcpy(m.Video.get() + q * 64000, m.Page.get() + q * 64000, 64000);
  asm volatile("" : : "r"(m.Page.get()), "r"(m.Video.get()) : "memory");
}

void Frame(Machine& m);

}  // namespace MemcpyBound
