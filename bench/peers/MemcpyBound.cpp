// SPDX-License-Identifier: MIT
#include "peers/MemcpyBound.h"

#include <cstring>

namespace MemcpyBound {

void Frame(Machine& m) {
  // The eight title copies go one after another, 32000 bytes each, filling the page.
  int block = 0;
  for (PeerScene::Strip& s : m.Scene.Strips) {
    const BenchScene::Picture& image = m.Pictures.Titles[s.Image - 1];
    for (int copy = 0; copy < 2; ++copy, ++block) {
      std::memcpy(m.Page.get() + block * 32000, image.Pixels.data(), image.Pixels.size());
    }
    PeerScene::Step(s);
  }
  for (PeerScene::Ball& b : m.Scene.Balls) {
    const BenchScene::Picture& image = m.Pictures.Balls[b.Frame - 1];
    // Keeps a ball's 1292 bytes inside the page: the offset is at most 359 * 640 + 599. A ball at
    // (-50, 20) lands at 30 * 640 + 10 = 19210.
    const int offset = ((b.Y + 10) % 360) * 640 + (b.X + 60) % 600;
    std::memcpy(m.Page.get() + offset, image.Pixels.data(), image.Pixels.size());
    PeerScene::Step(b);
  }
  ShowPage(m);
}

}  // namespace MemcpyBound
