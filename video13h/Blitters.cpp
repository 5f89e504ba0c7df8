// SPDX-License-Identifier: MIT
#include <cstddef>

#include "video13h/RowTransfer.h"
#include "video13h/Video13h.h"

namespace Video13h {

namespace {

// The part of a sprite at (x, y) that falls inside ClipWindow: the cuts on
// the left and top, and the visible width and height. Worked out in 32 bits,
// so a sprite far outside the window simply has nothing visible.
struct Visible {
  int32_t Left;
  int32_t Top;
  int32_t Width;
  int32_t Height;
};

// Each cut is how far the sprite passes one edge, else zero: with X1 = 0, X2 = 319, x = -5 and
// width 34, leftCut is 5, rightCut 0 and the visible width 29.
Visible VisiblePart(int16_t x, int16_t y, const Sprite& sprite) {
  // X2 and Y2 are inclusive: right and bottom are one past the window.
  const int32_t right = int32_t{ClipWindow.X2} + 1;
  const int32_t bottom = int32_t{ClipWindow.Y2} + 1;
  const int32_t width = sprite.Width;
  const int32_t height = sprite.Height;

  const int32_t leftCut = x < ClipWindow.X1 ? ClipWindow.X1 - x : 0;
  const int32_t topCut = y < ClipWindow.Y1 ? ClipWindow.Y1 - y : 0;
  const int32_t rightCut = x + width > right ? x + width - right : 0;
  const int32_t bottomCut = y + height > bottom ? y + height - bottom : 0;

  return Visible{leftCut, topCut, width - leftCut - rightCut, height - topCut - bottomCut};
}

// The page pixel under the first visible one, with rows PageWidth bytes apart.
uint8_t* Destination(int16_t x, int16_t y, const Visible& part) {
  return ActivePage->data() + (y + part.Top) * PageWidth + (x + part.Left);
}

const uint8_t* Source(const Sprite& sprite, const Visible& part) {
  return sprite.Pixels + static_cast<std::size_t>(part.Top) * sprite.Width + static_cast<std::size_t>(part.Left);
}

}  // namespace

void DrawBlock(int16_t x, int16_t y, Sprite sprite) {
  const Visible part = VisiblePart(x, y, sprite);
  // A sprite wholly outside the window has a width or height of zero or less.
  if (part.Width <= 0 || part.Height <= 0) return;
  RowTransfer::BlockRows(Destination(x, y, part), Source(sprite, part), static_cast<uint32_t>(part.Width),
                         static_cast<uint32_t>(part.Height), sprite.Width);
}

void DrawSprite(int16_t x, int16_t y, uint8_t transparent, Sprite sprite) {
  const Visible part = VisiblePart(x, y, sprite);
  if (part.Width <= 0 || part.Height <= 0) return;
  RowTransfer::Shape* shape = sprite.Rows;
  if (shape != nullptr) {
    // The shape is worked out on the first draw and kept for later ones.
    if (!shape->Made) RowTransfer::Prepare(*shape, sprite.Pixels, sprite.Width, sprite.Height, transparent);
    // A shape made for another colour is kept as it is; this draw takes the unshaped rows below.
    if (shape->Transparent == transparent) {
      const bool whole = part.Left == 0 && part.Top == 0 && part.Width == sprite.Width && part.Height == sprite.Height;
      // The moves cover the whole image, so they serve only when nothing is cut and no row has a
      // hole.
      if (whole && shape->Solid) {
        RowTransfer::MovedSprite(Destination(x, y, part), sprite.Pixels, *shape);
        return;
      }
      // rows starts at the first visible row so that each RowShape lines up with its source row.
      RowTransfer::ShapedSpriteRows(Destination(x, y, part), Source(sprite, part), shape->Rows.data() + part.Top,
                                    static_cast<uint32_t>(part.Left), static_cast<uint32_t>(part.Width),
                                    static_cast<uint32_t>(part.Height), sprite.Width, transparent);
      return;
    }
  }
  RowTransfer::SpriteRows(Destination(x, y, part), Source(sprite, part), static_cast<uint32_t>(part.Width),
                          static_cast<uint32_t>(part.Height), sprite.Width, transparent);
}

}  // namespace Video13h
