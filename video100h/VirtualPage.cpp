#include "video100h/Video100h.h"

#include <utility>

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

}  // namespace

void DrawBlock(int16_t x, int16_t y, Video13h::Sprite image) {
  for (uint16_t q = 0; q < 4; ++q) {
    if (EnterQuadrant(q)) Video13h::DrawBlock(QuadrantX(x, q), QuadrantY(y, q), image);
  }
}

void DrawSprite(int16_t x, int16_t y, uint8_t transparent, Video13h::Sprite image) {
  for (uint16_t q = 0; q < 4; ++q) {
    if (EnterQuadrant(q)) Video13h::DrawSprite(QuadrantX(x, q), QuadrantY(y, q), transparent, image);
  }
}

}  // namespace Video100h
