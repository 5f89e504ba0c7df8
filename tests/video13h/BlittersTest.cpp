// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/TestMachine.h"
#include "video13h/Video13h.h"

namespace {

using Video13h::ClipRect;
using Video13h::PageBuffer;
using Video13h::Sprite;

constexpr uint8_t Background = 9;

// What a blit must leave on the page, pixel by pixel: every sprite pixel that
// lands inside the window is written (unless transparent), nothing else.
PageBuffer Expected(const PageBuffer& before, int x, int y, const Sprite& sprite, const ClipRect& window,
                    int transparent) {
  PageBuffer page = before;
  for (int j = 0; j < sprite.Height; ++j) {
    for (int i = 0; i < sprite.Width; ++i) {
      const int64_t px = int64_t{x} + i, py = int64_t{y} + j;
      if (px < window.X1 || px > window.X2 || py < window.Y1 || py > window.Y2) continue;
      const uint8_t value = sprite.Pixels[static_cast<std::size_t>(j) * sprite.Width + i];
      if (value == transparent) continue;
      page[static_cast<std::size_t>(py * 320 + px)] = value;
    }
  }
  return page;
}

// Sprite pixels that tell each byte apart, with a transparent 0 every few.
std::vector<uint8_t> PixelsFor(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t k = 0; k < pixels.size(); ++k) pixels[k] = k % 5 == 2 ? 0 : static_cast<uint8_t>(1 + (k * 37) % 250);
  return pixels;
}

std::string Describe(int x, int y, int w, int h, const ClipRect& c) {
  return "sprite " + std::to_string(w) + "x" + std::to_string(h) + " at (" + std::to_string(x) + "," +
         std::to_string(y) + ") window x " + std::to_string(c.X1) + ".." + std::to_string(c.X2) + " y " +
         std::to_string(c.Y1) + ".." + std::to_string(c.Y2);
}

class BlittersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestMachine::Fresh();
    Video13h::OpenPage(page);
  }
  void TearDown() override { Video13h::ClosePage(page); }

  // Draws with both blitters (on a fresh background each) and compares every
  // byte of the page with the expected picture.
  void Check(int16_t x, int16_t y, int width, int height, ClipRect window) {
    // Exactly the sprite's bytes, so a read past them is caught under ASan.
    std::vector<uint8_t> pixels = PixelsFor(width, height);
    const Sprite plain{static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels.data()};
    // Drawn as made by hand, then with its rows prepared as a loaded image's.
    Sprite prepared = plain;
    Video13h::PrepareSprite(prepared);
    for (const int pass : {0, 1, 2}) {
      const bool transparent = pass != 0;
      const Sprite& sprite = pass == 2 ? prepared : plain;
      page->fill(Background);
      const PageBuffer before = *page;
      Video13h::ClipWindow = window;
      if (transparent) {
        Video13h::DrawSprite(x, y, 0, sprite);
      } else {
        Video13h::DrawBlock(x, y, sprite);
      }
      const PageBuffer want = Expected(before, x, y, sprite, window, transparent ? 0 : -1);
      std::size_t wrong = 0;
      for (std::size_t k = 0; k < want.size(); ++k) wrong += (*page)[k] != want[k];
      EXPECT_EQ(wrong, 0u) << (pass == 2 ? "prepared " : "") << (transparent ? "DrawSprite " : "DrawBlock ")
                           << Describe(x, y, width, height, window);
      EXPECT_EQ(Video13h::ClipWindow.X1, window.X1);
      EXPECT_EQ(Video13h::ClipWindow.X2, window.X2);
      EXPECT_EQ(Video13h::ClipWindow.Y1, window.Y1);
      EXPECT_EQ(Video13h::ClipWindow.Y2, window.Y2);
      EXPECT_EQ(Video13h::ActivePage, page);
    }
    Video13h::ReleaseRows(prepared);
  }

  PageBuffer* page = nullptr;
};

constexpr ClipRect WholePage{0, 319, 0, 199};
constexpr ClipRect Inner{40, 199, 30, 129};  // X1, X2, Y1, Y2

TEST_F(BlittersTest, ClipsOnEveryEdgeOfTheWholePage) {
  Check(-3, 10, 10, 4, WholePage);     // columns 0..6 from sprite columns 3..9
  Check(319, 5, 6, 3, WholePage);      // one column
  Check(100, 199, 5, 6, WholePage);    // one row
  Check(-10, 50, 400, 3, WholePage);   // all 320 columns from sprite columns 10..329
  Check(-5, -7, 12, 11, WholePage);    // top left corner
  Check(315, 195, 12, 11, WholePage);  // bottom right corner
  Check(-20, -30, 360, 260, WholePage);
  Check(0, 0, 320, 200, WholePage);
}

TEST_F(BlittersTest, ClipsOnEveryEdgeOfAnInnerWindow) {
  for (const int x : {20, 35, 40, 41, 100, 195, 199, 200}) {
    for (const int y : {10, 27, 30, 31, 80, 125, 129, 130})
      Check(static_cast<int16_t>(x), static_cast<int16_t>(y), 9, 7, Inner);
  }
  Check(30, 20, 200, 150, Inner);  // wider and taller than the window
}

TEST_F(BlittersTest, AOnePixelWindowTakesExactlyThatPixel) {
  const ClipRect onePixel{5, 5, 7, 7};
  Check(0, 0, 10, 10, onePixel);
  Check(5, 7, 1, 1, onePixel);
  Check(3, 6, 4, 4, onePixel);
  Check(3, 7, 4, 4, onePixel);  // its byte 2, a transparent 0, lands on (5, 7)
}

TEST_F(BlittersTest, EveryVisibleWidthFromOneToSevenAtEitherEdge) {
  for (int visible = 1; visible <= 7; ++visible) {
    Check(10, 20, visible, 3, WholePage);                                    // whole sprite
    Check(static_cast<int16_t>(Inner.X2 + 1 - visible), 40, 11, 3, Inner);   // cut on the right
    Check(static_cast<int16_t>(Inner.X1 + visible - 11), 40, 11, 3, Inner);  // cut on the left
    Check(static_cast<int16_t>(320 - visible), 199, 9, 2, WholePage);        // page corner
  }
}

TEST_F(BlittersTest, DrawBlockWritesEveryValueAndDrawSpriteKeepsThePageUnderTransparentPixels) {
  uint8_t pixels[4] = {0, 7, 0, 255};
  const Sprite sprite{2, 2, pixels};
  page->fill(Background);
  Video13h::DrawSprite(10, 10, 0, sprite);
  EXPECT_EQ((*page)[10 * 320 + 10], Background);
  EXPECT_EQ((*page)[10 * 320 + 11], 7);
  EXPECT_EQ((*page)[11 * 320 + 10], Background);
  EXPECT_EQ((*page)[11 * 320 + 11], 255);
  Video13h::DrawSprite(20, 10, 7, sprite);  // another transparent colour
  EXPECT_EQ((*page)[10 * 320 + 20], 0);
  EXPECT_EQ((*page)[10 * 320 + 21], Background);
  Video13h::DrawBlock(10, 10, sprite);
  EXPECT_EQ((*page)[10 * 320 + 10], 0);
  EXPECT_EQ((*page)[11 * 320 + 10], 0);
}

TEST_F(BlittersTest, SpritesOutsideTheWindowOrWithoutPixelsReadNothing) {
  // A null Pixels pointer would fault on any read.
  page->fill(Background);
  const PageBuffer before = *page;
  Video13h::ClipWindow = Inner;
  const struct {
    int16_t X, Y;
    uint16_t W, H;
  } cases[] = {
      {50, 50, 0, 0},
      {50, 50, 0, 10},
      {50, 50, 10, 0},  // empty
      {30, 50, 10, 10},
      {200, 50, 10, 10},  // left (x + W = X1), right (x > X2)
      {50, 20, 10, 10},
      {50, 130, 10, 10},  // above (y + H = Y1), below (y > Y2)
      {-32768, -32768, 32000, 32000},
      {32767, 32767, 65535, 65535},  // far away, sums beyond 16 bits
      {-32768, 50, 32808, 10},       // ends at column 39, just left
  };
  for (const auto& c : cases) {
    const Sprite sprite{c.W, c.H, nullptr};
    Video13h::DrawBlock(c.X, c.Y, sprite);
    Video13h::DrawSprite(c.X, c.Y, 0, sprite);
  }
  EXPECT_TRUE(*page == before);
}

TEST_F(BlittersTest, FarPositionsWithHugeSpritesStillClip) {
  Check(-32768, 100, 32800, 2, WholePage);  // the sprite's last 32 columns land on columns 0..31
  Check(10, -32768, 3, 32800, Inner);
}

}  // namespace
