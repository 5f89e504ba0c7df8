#include "peers/LiteralPeer.h"

#include <cstring>

namespace LiteralPeer {

namespace {

struct Clip {
  int16_t X1, X2, Y1, Y2;
};
constexpr Clip WholeQuadrant{0, 319, 0, 199};

struct Image {
  uint16_t Width, Height;
  const uint8_t* Pixels;
};

void BlockRow(uint8_t* d, const uint8_t* s, int32_t v) {
  for (int32_t n = v / 4; n != 0; --n, d += 4, s += 4) {
    uint32_t group;
    std::memcpy(&group, s, 4);
    std::memcpy(d, &group, 4);
  }
  uint16_t half;
  switch (v % 4) {
    case 1:
      d[0] = s[0];
      break;
    case 2:
      std::memcpy(&half, s, 2);
      std::memcpy(d, &half, 2);
      break;
    case 3:
      std::memcpy(&half, s, 2);
      std::memcpy(d, &half, 2);
      d[2] = s[2];
      break;
    default:
      break;
  }
}

void SpriteRow(uint8_t* d, const uint8_t* s, int32_t v, uint8_t transparent) {
  for (int32_t n = v / 2; n != 0; --n, d += 2, s += 2) {
    uint16_t pair;
    std::memcpy(&pair, s, 2);
    const auto left = static_cast<uint8_t>(pair & 0xFF);
    const auto right = static_cast<uint8_t>(pair >> 8);
    if (left != transparent) d[0] = left;
    if (right != transparent) d[1] = right;
  }
  if (v % 2 != 0 && s[0] != transparent) d[0] = s[0];
}

// One blit into one 320 x 200 page, clipped to clip.
template <bool Transparent>
void Blit(uint8_t* page, const Clip& clip, int16_t x, int16_t y, uint8_t transparent, const Image& image) {
  const int32_t r = clip.X2 + 1;
  const int32_t b = clip.Y2 + 1;
  const int32_t l = x < clip.X1 ? clip.X1 - x : 0;
  const int32_t t = y < clip.Y1 ? clip.Y1 - y : 0;
  const int32_t c = x + int32_t{image.Width} > r ? x + int32_t{image.Width} - r : 0;
  const int32_t bc = y + int32_t{image.Height} > b ? y + int32_t{image.Height} - b : 0;
  const int32_t v = image.Width - l - c;
  const int32_t h = image.Height - t - bc;
  if (v <= 0 || h <= 0) return;
  uint8_t* d = page + (y + t) * 320 + (x + l);
  const uint8_t* s = image.Pixels + t * int32_t{image.Width};
  for (int32_t row = 0; row < h; ++row) {
    s += l;
    if constexpr (Transparent) {
      SpriteRow(d, s, v, transparent);
    } else {
      BlockRow(d, s, v);
    }
    d += 320;
    s += v + c;
  }
}

int16_t QuadrantX(int16_t x, int q) { return q == 0 || q == 2 ? x : static_cast<int16_t>(x - 320); }
int16_t QuadrantY(int16_t y, int q) { return q < 2 ? y : static_cast<int16_t>(y - 200); }

template <bool Transparent>
void Draw(Machine& m, int16_t x, int16_t y, const BenchScene::Picture& p) {
  const Image image{static_cast<uint16_t>(p.Width), static_cast<uint16_t>(p.Height), p.Pixels.data()};
  for (int q = 0; q < 4; ++q) {
    Blit<Transparent>(m.Quadrants[q].get(), WholeQuadrant, QuadrantX(x, q), QuadrantY(y, q), 0, image);
  }
}

// The flip.
struct Window {
  uint8_t* Base;
  uint8_t* At;
};

void SetBank(Window& w, int bank) { w.At = w.Base + bank * 65536; }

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
    const BenchScene::Picture& image = m.Pictures.Titles[s.Image - 1];
    Draw<false>(m, s.X, s.Y, image);
    Draw<false>(m, s.X, static_cast<int16_t>(s.Y + 200), image);
    PeerScene::Step(s);
  }
  for (PeerScene::Ball& b : m.Scene.Balls) {
    Draw<true>(m, b.X, b.Y, m.Pictures.Balls[b.Frame - 1]);
    PeerScene::Step(b);
  }
  Show(m);
}

std::vector<uint8_t> Shown(const Machine& m) {
  return std::vector<uint8_t>(m.Video.begin(), m.Video.begin() + 256000);
}

}  // namespace LiteralPeer
