// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/TestMachine.h"
#include "video100h/Video100h.h"

namespace {

using Video100h::QuadrantClip;
using Video13h::ClipRect;

bool SameRect(const ClipRect& a, const ClipRect& b) {
  return a.X1 == b.X1 && a.X2 == b.X2 && a.Y1 == b.Y1 && a.Y2 == b.Y2;
}

class VirtualPageTest : public ::testing::Test {
 protected:
  void SetUp() override { TestMachine::Fresh(); }
  void TearDown() override {
    // Closing a closed page ends the program (see the close test below), so only a page that is
    // still open, with quadrant 0 set, is closed here.
    if (page.Quadrants[0] != nullptr) Video100h::CloseVirtualPage(page);
  }

  // Maps a 640x400 virtual-page coordinate to its quadrant's 320x200 row-major buffer. Quadrants 0
  // and 1 hold the top rows and 2 and 3 the bottom rows, while odd quadrants hold the right
  // columns. For (330, 210) the quadrant is 2*1+1 = 3 and the offset is 10*320+10 = 3210.
  uint8_t Pixel(int x, int y) const { return (*page.Quadrants[2 * (y / 200) + x / 320])[(y % 200) * 320 + x % 320]; }
  // Sets every byte of all four quadrants to one value, so each draw below starts from a known
  // page.
  void Fill(uint8_t value) {
    for (auto* q : page.Quadrants) q->fill(value);
  }

  // Value-initialised, so its quadrant pointers start null; TearDown reads quadrant 0 to decide
  // whether the page is still open.
  Video100h::VirtualPage page{};
};

// Odd quadrants start 320 columns to the right and quadrants 2 and 3 start 200 rows down, so
// coordinates are shifted by that much. 100 in quadrant 1 becomes 100 - 320 = -220, and 250 in
// quadrant 2 becomes 50; quadrant 0 and the top quadrants keep y unchanged.
TEST(Quadrants, MoveCoordinatesIntoTheQuadrant) {
  EXPECT_EQ(Video100h::QuadrantX(100, 0), 100);
  EXPECT_EQ(Video100h::QuadrantX(100, 1), -220);
  EXPECT_EQ(Video100h::QuadrantX(100, 3), -220);
  EXPECT_EQ(Video100h::QuadrantY(250, 1), 250);
  EXPECT_EQ(Video100h::QuadrantY(250, 2), 50);
  EXPECT_EQ(Video100h::QuadrantY(250, 3), 50);
  EXPECT_EQ(Video100h::QuadrantX(-32768, 1), 32448);  // 16-bit wrap-around
}

TEST(ClipShares, SplitTheWindowInEitherCornerOrder) {
  TestMachine::Fresh();
  // Corners (100,50) and (500,300) are split at x 320 and y 200. Quadrant 0 keeps x 100..319 and y
  // 50..199, the right quadrants end at x 500-320 = 180, and the bottom quadrants end at row
  // 300-200 = 100. Fields are X1, X2, Y1, Y2.
  const ClipRect expected[4] = {{100, 319, 50, 199}, {0, 180, 50, 199}, {100, 319, 0, 100}, {0, 180, 0, 100}};
  // The same corners given in reverse order must give the same shares, so SetClipWindow orders
  // them itself.
  for (auto corners : {std::array<int32_t, 4>{100, 50, 500, 300}, std::array<int32_t, 4>{500, 300, 100, 50}}) {
    Video100h::SetClipWindow(corners[0], corners[1], corners[2], corners[3]);
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(SameRect(QuadrantClip[q], expected[q])) << q;
    // After the window is set, Video13h's own clip window is left as quadrant 3's share.
    EXPECT_TRUE(SameRect(Video13h::ClipWindow, expected[3]));
  }
  // Windows covering the whole page, one of them reaching past the last row 399, give every
  // quadrant its full 320x200 area.
  for (auto corners : {std::array<int32_t, 4>{0, 0, 639, 479}, std::array<int32_t, 4>{0, 0, 639, 399}}) {
    Video100h::SetClipWindow(corners[0], corners[1], corners[2], corners[3]);
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(SameRect(QuadrantClip[q], ClipRect{0, 319, 0, 199})) << q;
  }
}

// The share of each quadrant, from windows that end on either side of the
// quadrant edges (x 319 | 320, y 199 | 200) or start on a quadrant's last row
// or column; none where the window stops short.
TEST(ClipShares, AQuadrantIsReachedUpToItsEdge) {
  struct Case {
    ClipRect Window;  // virtual page, ordered
    std::array<std::optional<ClipRect>, 4> Shares;
  };
  const std::optional<ClipRect> none;
  // Example: window x 319..639, y 0..200 touches all four quadrants. It gives quadrant 2 only its
  // top-right pixel (319, 0) and quadrant 3 only its top row.
  const std::vector<Case> cases = {
      {{0, 319, 0, 199}, {ClipRect{0, 319, 0, 199}, none, none, none}},
      {{0, 320, 0, 199}, {ClipRect{0, 319, 0, 199}, ClipRect{0, 0, 0, 199}, none, none}},
      {{319, 639, 0, 200},
       {ClipRect{319, 319, 0, 199}, ClipRect{0, 319, 0, 199}, ClipRect{319, 319, 0, 0}, ClipRect{0, 319, 0, 0}}},
      {{320, 639, 200, 399}, {none, none, none, ClipRect{0, 319, 0, 199}}},
      {{-50, 700, -10, 479},
       {ClipRect{0, 319, 0, 199}, ClipRect{0, 319, 0, 199}, ClipRect{0, 319, 0, 199}, ClipRect{0, 319, 0, 199}}},
      {{640, 700, 0, 399}, {none, none, none, none}},
      // Windows that start on a quadrant's last row or last column.
      {{0, 100, 199, 250}, {ClipRect{0, 100, 199, 199}, none, ClipRect{0, 100, 0, 50}, none}},
      {{319, 400, 0, 10}, {ClipRect{319, 319, 0, 10}, ClipRect{0, 80, 0, 10}, none, none}},
      {{319, 319, 199, 199}, {ClipRect{319, 319, 199, 199}, none, none, none}},
      {{639, 639, 100, 300}, {none, ClipRect{319, 319, 100, 199}, none, ClipRect{319, 319, 0, 100}}},
      {{600, 639, 399, 399}, {none, none, none, ClipRect{280, 319, 199, 199}}},
  };
  for (const Case& c : cases) {
    for (uint16_t q = 0; q < 4; ++q) {
      const std::optional<ClipRect> share = Video100h::QuadrantShare(c.Window, q);
      const auto text = [](const ClipRect& r) {
        return std::to_string(r.X1) + "," + std::to_string(r.X2) + "," + std::to_string(r.Y1) + "," +
               std::to_string(r.Y2);
      };
      // Presence is asserted first, so both optionals are dereferenced below only when each holds
      // a rectangle.
      ASSERT_EQ(share.has_value(), c.Shares[q].has_value()) << text(c.Window) << " quadrant " << q;
      if (share) {
        EXPECT_TRUE(SameRect(*share, *c.Shares[q])) << text(c.Window) << " quadrant " << q << ": " << text(*share);
      }
    }
  }
}

// A freshly opened page has four allocated, zero-filled quadrants and becomes the active virtual
// page, with Video13h drawing on quadrant 3.
TEST_F(VirtualPageTest, OpensClearedAndActive) {
  Video100h::OpenVirtualPage(page);
  for (auto* q : page.Quadrants) {
    ASSERT_NE(q, nullptr);
    for (uint8_t byte : *q) ASSERT_EQ(byte, 0);
  }
  EXPECT_EQ(Video100h::ActiveVirtualPage.Quadrants, page.Quadrants);
  EXPECT_EQ(Video13h::ActivePage, page.Quadrants[3]);
}

// A second open of the same record and a second close both end the program with exit code 1 and a
// message. Closing sets every quadrant pointer back to null.
TEST_F(VirtualPageTest, OpenAndCloseErrorsEndTheProgram) {
  Video100h::OpenVirtualPage(page);
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video100h::OpenVirtualPage(page); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video100hSystemError at: \nTrying to open an already existing page!\n");

  Video100h::CloseVirtualPage(page);
  for (auto* q : page.Quadrants) EXPECT_EQ(q, nullptr);
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video100h::CloseVirtualPage(page); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video100hSystemError at: \nTrying to close an already closed page!\n");
  // The error path leaves the adapter in text mode 3.
  EXPECT_EQ(Platform::AdapterMode(), 3);

  Video100h::OpenVirtualPage(page);  // a closed record opens again
  EXPECT_NE(page.Quadrants[0], nullptr);
}

// A 32x32 image at (310, 190) covers columns 310..341 and rows 190..221. It takes 10x10 pixels of
// quadrant 0, 22x10 of quadrant 1, 10x22 of quadrant 2 and 22x22 of quadrant 3.
TEST_F(VirtualPageTest, AnImageAcrossTheFourQuadrantsHasNoSeam) {
  Video100h::OpenVirtualPage(page);
  std::vector<uint8_t> pixels(32 * 32);
  // Values 1..250 are never 0, so every image pixel differs from the cleared page.
  for (int i = 0; i < 32 * 32; ++i) pixels[i] = static_cast<uint8_t>(1 + i % 250);
  const Video13h::Sprite image{32, 32, pixels.data()};
  Video100h::DrawBlock(310, 190, image);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 310 && x < 342 && y >= 190 && y < 222;
      const uint8_t expected = inside ? pixels[(y - 190) * 32 + (x - 310)] : 0;
      ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
    }
  }
  // Drawing across quadrants leaves Video13h's active page and clip window on quadrant 3.
  EXPECT_EQ(Video13h::ActivePage, page.Quadrants[3]);
  EXPECT_TRUE(SameRect(Video13h::ClipWindow, QuadrantClip[3]));
}

// An image that covers a quadrant by a single row or column still reaches
// it, wherever the image lies against the quadrants' and the page's edges;
// afterwards Video13h is set up for quadrant 3 whichever quadrants were drawn.
TEST_F(VirtualPageTest, ImagesReachAQuadrantByTheirLastRowOrColumn) {
  Video100h::OpenVirtualPage(page);
  std::vector<uint8_t> pixels(9);
  for (int i = 0; i < 9; ++i) pixels[i] = static_cast<uint8_t>(i + 1);
  const Video13h::Sprite image{3, 3, pixels.data()};
  // Positions around 0, 320 and 640 across and 0, 200 and 400 down. -3 and 640 keep the 3-pixel
  // image wholly off the page, and -2 and 638 leave one column on it. 318 puts the last column
  // just over the quadrant edge at 320.
  const int xs[] = {-3, -2, 0, 317, 318, 319, 320, 637, 638, 640};
  const int ys[] = {-3, -2, 0, 197, 198, 199, 200, 397, 398, 400};
  for (const bool transparent : {false, true}) {
    for (const int x0 : xs) {
      for (const int y0 : ys) {
        Fill(0);
        if (transparent) {
          // With transparent colour 5, only the centre pixel is skipped, since index 4 holds the
          // value 5.
          Video100h::DrawSprite(static_cast<int16_t>(x0), static_cast<int16_t>(y0), 5, image);
        } else {
          Video100h::DrawBlock(static_cast<int16_t>(x0), static_cast<int16_t>(y0), image);
        }
        for (int y = 0; y < 400; ++y) {
          for (int x = 0; x < 640; ++x) {
            const bool inside = x >= x0 && x < x0 + 3 && y >= y0 && y < y0 + 3;
            const int i = (y - y0) * 3 + (x - x0);
            const uint8_t expected = inside && !(transparent && i == 4) ? pixels[i] : 0;
            ASSERT_EQ(Pixel(x, y), expected) << "image at " << x0 << "," << y0 << ", pixel " << x << "," << y;
          }
        }
        ASSERT_EQ(Video13h::ActivePage, page.Quadrants[3]);
        ASSERT_TRUE(SameRect(Video13h::ClipWindow, QuadrantClip[3]));
      }
    }
  }
}

TEST_F(VirtualPageTest, ImagesAreCutAtThePageEdges) {
  Video100h::OpenVirtualPage(page);
  std::vector<uint8_t> pixels(64 * 4, 7);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 64; ++col) pixels[row * 64 + col] = static_cast<uint8_t>(col + 1);
  }
  // Each image row counts columns 1..64. At x -50, page columns 0..13 show image columns 50..63,
  // hence x + 51. The image at 700 lies wholly off the page. At (320, 200) it fills quadrant 3
  // columns 0..63, so page x shows x - 319.
  Video100h::DrawBlock(-50, 20, Video13h::Sprite{64, 4, pixels.data()});
  Video100h::DrawBlock(700, 20, Video13h::Sprite{64, 4, pixels.data()});
  Video100h::DrawBlock(320, 200, Video13h::Sprite{64, 4, pixels.data()});
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(Pixel(x, 21), x < 14 ? x + 51 : 0) << x;
    EXPECT_EQ(Pixel(x, 201), x >= 320 && x < 384 ? x - 319 : 0) << x;
  }
  // Page pixel (320, 200) is byte 0 of quadrant 3 and holds the image's first column, value 1.
  EXPECT_EQ((*page.Quadrants[3])[0], 1);
}

TEST_F(VirtualPageTest, TransparentPixelsLeaveThePageInEveryQuadrant) {
  Video100h::OpenVirtualPage(page);
  Fill(9);
  std::vector<uint8_t> pixels(40 * 40);
  // Every third pixel is 0, the transparent colour passed below, so those page pixels must keep
  // the fill value 9.
  for (int i = 0; i < 40 * 40; ++i) pixels[i] = (i % 3 == 0) ? 0 : 5;
  Video100h::DrawSprite(300, 180, 0, Video13h::Sprite{40, 40, pixels.data()});
  for (int y = 180; y < 220; ++y) {
    for (int x = 300; x < 340; ++x) {
      const int i = (y - 180) * 40 + (x - 300);
      ASSERT_EQ(Pixel(x, y), i % 3 == 0 ? 9 : 5) << x << "," << y;
    }
  }
}

// A clip window that leaves a quadrant out draws nothing there, not even at
// the quadrant's origin; a share that truly is one column wide is drawn.
TEST_F(VirtualPageTest, QuadrantsOutsideTheClipWindowStayUntouched) {
  Video100h::OpenVirtualPage(page);
  // 640*400/16 = 16000 bytes, exactly one 640x25 strip of colour 4. Sixteen strips at y 0, 25,
  // ..., 375 cover all 400 rows.
  std::vector<uint8_t> pixels(640 * 400 / 16, 4);
  const Video13h::Sprite cover{640, 25, pixels.data()};

  Video100h::SetClipWindow(0, 0, 200, 399);  // left half only
  for (int y = 0; y < 400; y += 25) Video100h::DrawBlock(0, static_cast<int16_t>(y), cover);
  for (int y = 0; y < 400; ++y) {
    // Only columns 0..200 are written, all in quadrants 0 and 2, while quadrants 1 and 3 stay 0.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, y), x <= 200 ? 4 : 0) << x << "," << y;
  }

  Fill(0);
  Video100h::SetClipWindow(320, 0, 320, 399);  // exactly one column: x = 320
  for (int y = 0; y < 400; y += 25) Video100h::DrawBlock(0, static_cast<int16_t>(y), cover);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(x, y), x == 320 ? 4 : 0) << x << "," << y;
  }
  // Quadrant 0's record reads {0,0,0,0}, yet the pixel check above requires (0,0) to stay 0. That
  // record therefore does not by itself draw the quadrant's origin. Quadrant 1 gets its column 0
  // over all 200 rows.
  EXPECT_TRUE(SameRect(QuadrantClip[0], ClipRect{0, 0, 0, 0}));
  EXPECT_TRUE(SameRect(QuadrantClip[1], ClipRect{0, 0, 0, 199}));
}

}  // namespace
