// SPDX-License-Identifier: MIT
#include "peers/LiteralPeer.h"

#include <cstring>

#include "literal/LiteralBlit.h"

namespace LiteralPeer {

namespace {

// The whole 320 x 200 quadrant is the clip window, so each quadrant's own bounds do all the
// clipping of a picture drawn across the page.
constexpr Video13h::ClipRect WholeQuadrant{0, 319, 0, 199};

// Quadrants 0 and 2 are the page's left half, 1 and 3 its right: a picture at x 330 lands at 10 in
// quadrant 1 and at 330, wholly outside, in quadrant 0.
int16_t QuadrantX(int16_t x, int q) { return q == 0 || q == 2 ? x : static_cast<int16_t>(x - 320); }
// Quadrants 0 and 1 are the top half, 2 and 3 the bottom, each 200 rows high.
int16_t QuadrantY(int16_t y, int q) { return q < 2 ? y : static_cast<int16_t>(y - 200); }

template <bool Transparent>
void Draw(Machine& m, int16_t x, int16_t y, const BenchScene::Picture& p) {
  // Every picture is blitted into all four quadrants; the blit clips away each quadrant's share
  // that falls outside it.
  for (int q = 0; q < 4; ++q) {
    Literal::Blit(m.Quadrants[q].get(), WholeQuadrant, QuadrantX(x, q), QuadrantY(y, q), static_cast<uint16_t>(p.Width),
                  static_cast<uint16_t>(p.Height), p.Pixels.data(), Transparent, 0);
  }
}

// The flip.
struct Window {
  uint8_t* Base;
  uint8_t* At;
};

// Each bank moves the window by 65536 bytes over the flat video buffer.
void SetBank(Window& w, int bank) { w.At = w.Base + bank * 65536; }

// One 640-byte screen row takes 320 bytes from the left quadrant, then 320 from the right; dest is
// 16-bit, so the rows must end inside the bank.
void CopyRowPairs(Window& w, const uint8_t* left, const uint8_t* right, uint16_t dest, uint8_t rows) {
  for (uint8_t r = 0; r < rows; ++r) {
    uint8_t* d = w.At + dest;
    for (int n = 0; n < 80; ++n) std::memcpy(d + 4 * n, left + 4 * n, 4);
    for (int n = 0; n < 80; ++n) std::memcpy(d + 320 + 4 * n, right + 4 * n, 4);
    left += 320;
    right += 320;
    dest = static_cast<uint16_t>(dest + 640);
  }
}

void CopySpan(Window& w, uint16_t dest, const uint8_t* source, uint16_t length) {
  for (int n = 0; n < length / 4; ++n) std::memcpy(w.At + dest + 4 * n, source + 4 * n, 4);
}

void Show(Machine& m) {
  const uint8_t* q0 = m.Quadrants[0].get();
  const uint8_t* q1 = m.Quadrants[1].get();
  const uint8_t* q2 = m.Quadrants[2].get();
  const uint8_t* q3 = m.Quadrants[3].get();
  Window w{m.Video.data(), m.Video.data()};
  // Rows that straddle a 65536-byte bank boundary are split into spans: 102 row pairs fill 65280
  // bytes, row 102 of quadrant 0 gives its first 256 bytes here and its other 64 at the start of
  // bank 1.
  SetBank(w, 0);
  CopyRowPairs(w, q0, q1, 0, 102);
  CopySpan(w, 65280, q0 + 32640, 256);
  SetBank(w, 1);
  CopySpan(w, 0, q0 + 32896, 64);
  CopySpan(w, 64, q1 + 32640, 320);
  CopyRowPairs(w, q0 + 32960, q1 + 32960, 384, 97);
  CopyRowPairs(w, q2, q3, 62464, 4);
  CopySpan(w, 65024, q2 + 1280, 320);
  CopySpan(w, 65344, q3 + 1280, 192);
  SetBank(w, 2);
  CopySpan(w, 0, q3 + 1472, 128);
  CopyRowPairs(w, q2 + 1600, q3 + 1600, 128, 102);
  CopySpan(w, 65408, q2 + 34240, 128);
  SetBank(w, 3);
  CopySpan(w, 0, q2 + 34368, 192);
  CopySpan(w, 192, q3 + 34240, 320);
  CopyRowPairs(w, q2 + 34560, q3 + 34560, 512, 92);
}

}  // namespace

// The quadrants start at zero.
void Start(Machine& m) {
  for (auto& q : m.Quadrants) {
    q = std::make_unique<uint8_t[]>(64000);
    std::memset(q.get(), 0, 64000);
  }
  m.Pictures = PeerScene::Load();
  m.Scene = PeerScene::Start();
}

void Frame(Machine& m) {
  for (PeerScene::Strip& s : m.Scene.Strips) {
    // Strip images and ball frames run 1..4, the arrays 0..3.
    const BenchScene::Picture& image = m.Pictures.Titles[s.Image - 1];
    Draw<false>(m, s.X, s.Y, image);
    Draw<false>(m, s.X, static_cast<int16_t>(s.Y + 200), image);
    PeerScene::Step(s);
  }
  for (PeerScene::Ball& b : m.Scene.Balls) {
    Draw<true>(m, b.X, b.Y, m.Pictures.Balls[b.Frame - 1]);
    PeerScene::Step(b);
  }
  // The flip comes after every strip and ball is drawn.
  Show(m);
}

// The picture is the first 256000 of the buffer's 262144 bytes.
std::vector<uint8_t> Shown(const Machine& m) { return std::vector<uint8_t>(m.Video.begin(), m.Video.begin() + 256000); }

}  // namespace LiteralPeer
