#include "video100h/Video100h.h"

namespace Video100h {

VirtualPage ActiveVirtualPage{};
std::array<Video13h::ClipRect, 4> QuadrantClip{{{0, 319, 0, 199}, {0, 319, 0, 199}, {0, 319, 0, 199}, {0, 319, 0, 199}}};

namespace {

// Whether the clip window reaches each quadrant at all. The clamp of
// Video13h::SetClipWindow cannot express an empty share, so a quadrant outside
// the window is kept free of drawing here instead.
std::array<bool, 4> quadrantReached{true, true, true, true};

}  // namespace

int16_t QuadrantX(int16_t x, uint16_t quadrant) {
  return (quadrant == 0 || quadrant == 2) ? x : static_cast<int16_t>(x - 320);
}

int16_t QuadrantY(int16_t y, uint16_t quadrant) {
  return quadrant < 2 ? y : static_cast<int16_t>(y - 200);
}

void SetClipWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (uint16_t q = 0; q < 4; ++q) {
    const int16_t qx1 = QuadrantX(static_cast<int16_t>(x1), q);
    const int16_t qy1 = QuadrantY(static_cast<int16_t>(y1), q);
    const int16_t qx2 = QuadrantX(static_cast<int16_t>(x2), q);
    const int16_t qy2 = QuadrantY(static_cast<int16_t>(y2), q);
    Video13h::SetClipWindow(qx1, qy1, qx2, qy2);
    quadrantReached[q] = qx1 <= Video13h::PageWidth - 1 && qx2 >= 0 && qy1 <= Video13h::PageHeight - 1 && qy2 >= 0;
    if (!quadrantReached[q]) Video13h::ClipWindow = Video13h::ClipRect{0, 0, 0, 0};
    QuadrantClip[q] = Video13h::ClipWindow;
  }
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
  return quadrantReached[q];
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
