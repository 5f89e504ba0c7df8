// SPDX-License-Identifier: MIT
#include <utility>

#include "video100h/Video100h.h"

namespace Video100h {

int16_t QuadrantX(int16_t x, uint16_t quadrant) {
  return (quadrant == 0 || quadrant == 2) ? x : static_cast<int16_t>(x - Video13h::PageWidth);
}

int16_t QuadrantY(int16_t y, uint16_t quadrant) {
  return quadrant < 2 ? y : static_cast<int16_t>(y - Video13h::PageHeight);
}

// The clamp of Video13h::ClampedClipWindow cannot express an empty share, so
// a quadrant outside the window is told apart before it.
std::optional<Video13h::ClipRect> QuadrantShare(const Video13h::ClipRect& window, uint16_t quadrant) {
  const int16_t x1 = QuadrantX(window.X1, quadrant);
  const int16_t x2 = QuadrantX(window.X2, quadrant);
  const int16_t y1 = QuadrantY(window.Y1, quadrant);
  const int16_t y2 = QuadrantY(window.Y2, quadrant);
  const bool reached = x1 <= Video13h::PageWidth - 1 && x2 >= 0 && y1 <= Video13h::PageHeight - 1 && y2 >= 0;
  if (!reached) return std::nullopt;
  return Video13h::ClampedClipWindow(x1, y1, x2, y2);
}

// A quadrant that the window does not reach gets the share of all four fields
// 0 and is kept free of drawing. Video13h's ClipWindow is left holding
// quadrant 3's share.
void SetClipWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Video13h::ClipRect window{static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<int16_t>(y1),
                                  static_cast<int16_t>(y2)};
  for (uint16_t q = 0; q < 4; ++q) {
    const std::optional<Video13h::ClipRect> share = QuadrantShare(window, q);
    QuadrantReached[q] = share.has_value();
    QuadrantClip[q] = share.value_or(Video13h::ClipRect{0, 0, 0, 0});
  }
  Video13h::ClipWindow = QuadrantClip[3];
}

void SetActiveVirtualPage(const VirtualPage& page) { ActiveVirtualPage = page; }

void OpenVirtualPage(VirtualPage& page) {
  for (auto& quadrant : page.Quadrants) {
    if (quadrant != nullptr) SystemError("Trying to open an already existing page!");
    Video13h::OpenPage(quadrant);
  }
  SetActiveVirtualPage(page);
}

void CloseVirtualPage(VirtualPage& page) {
  for (auto& quadrant : page.Quadrants) {
    if (quadrant == nullptr) SystemError("Trying to close an already closed page!");
    Video13h::ClosePage(quadrant);
    quadrant = nullptr;
  }
}

namespace {

// Sets up quadrant q for a blit: its page, its share of the clip window.
// The share was clamped to the page when it was made, so it is assigned
// as it stands. Returns whether the window reaches the quadrant at all.
inline bool EnterQuadrant(uint16_t q) {
  Video13h::ActivePage = ActiveVirtualPage.Quadrants[q];
  Video13h::ClipWindow = QuadrantClip[q];
  return QuadrantReached[q];
}

// Whether an image at (x, y), in a quadrant's own coordinates, covers any of
// that quadrant's pixels. One that does not is left out before any call:
// the clip share lies within the quadrant, so the blit would draw nothing.
inline bool Covers(int16_t x, int16_t y, const Video13h::Sprite& image) {
  return x < Video13h::PageWidth && y < Video13h::PageHeight && int32_t{x} + image.Width > 0 &&
         int32_t{y} + image.Height > 0;
}

// Draws image with blit into each quadrant that it covers and the clip
// window reaches. Video13h is left set up for quadrant 3, as after a blit
// into each quadrant in turn.
template <class Blit>
inline void DrawIntoQuadrants(int16_t x, int16_t y, const Video13h::Sprite& image, Blit blit) {
  for (uint16_t q = 0; q < 4; ++q) {
    const int16_t qx = QuadrantX(x, q);
    const int16_t qy = QuadrantY(y, q);
    if (Covers(qx, qy, image) && EnterQuadrant(q)) blit(qx, qy);
  }
  EnterQuadrant(3);
}

}  // namespace

void DrawBlock(int16_t x, int16_t y, Video13h::Sprite image) {
  DrawIntoQuadrants(x, y, image, [&image](int16_t qx, int16_t qy) { Video13h::DrawBlock(qx, qy, image); });
}

void DrawSprite(int16_t x, int16_t y, uint8_t transparent, Video13h::Sprite image) {
  DrawIntoQuadrants(
      x, y, image, [&image, transparent](int16_t qx, int16_t qy) { Video13h::DrawSprite(qx, qy, transparent, image); });
}

}  // namespace Video100h
