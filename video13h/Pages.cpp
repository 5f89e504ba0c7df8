// SPDX-License-Identifier: MIT
#include <cstring>
#include <utility>

#include "platform/Platform.h"
#include "platform/base/Text.h"
#include "video13h/Video13h.h"

namespace Video13h {

PagesState Pages{};

namespace {

// Limits value to 0 .. high.
int16_t Clamp(int16_t value, int16_t high) {
  if (value < 0) return 0;
  if (value > high) return high;
  return value;
}

}  // namespace

// Puts every field of Pages back to its default.
void Reset() { Pages = PagesState{}; }

void SetVideoMode(uint16_t mode) { Platform::VideoBiosInt10(mode); }

// Each coordinate is clamped into the page and each pair is then put in order: x1 = 400 and x2 =
// 10 become 319 and 10, then 10 and 319.
ClipRect ClampedClipWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  x1 = Clamp(x1, PageWidth - 1);
  x2 = Clamp(x2, PageWidth - 1);
  y1 = Clamp(y1, PageHeight - 1);
  y2 = Clamp(y2, PageHeight - 1);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  return ClipRect{x1, x2, y1, y2};
}

void SetClipWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { ClipWindow = ClampedClipWindow(x1, y1, x2, y2); }

// Text mode is set first so that the message shows; Halt(1) ends the program.
void SystemError(std::string_view message) {
  SetVideoMode(TextMode);
  Platform::ConsoleWrite("Video13hSystemError at: ");
  Platform::ConsoleWriteLine(Platform::AsText(message));
  Platform::Halt(1);
}

void ClearPage(PageBuffer* page) {
  // 16000 stores of 32 bits.
  uint8_t* bytes = page->data();
  constexpr uint32_t zero = 0;
  // memcpy stores each word with no alignment requirement on bytes.
  for (int offset = 0; offset < PageBytes; offset += 4) std::memcpy(bytes + offset, &zero, 4);
}

void OpenPage(PageBuffer*& page) {
  // page must be null on entry; the new page becomes ActivePage and starts all zero.
  if (page != nullptr) SystemError("Trying to open an already existing page!");
  page = static_cast<PageBuffer*>(Platform::HeapAlloc(PageBytes));
  ActivePage = page;
  ClearPage(ActivePage);
}

void ClosePage(PageBuffer* page) {
  if (page == nullptr) SystemError("Trying to close an already closed page!");
  Platform::HeapFree(page, PageBytes);
}

}  // namespace Video13h
