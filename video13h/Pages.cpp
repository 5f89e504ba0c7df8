#include <cstring>
#include <string>

#include "platform/Platform.h"
#include "video13h/Video13h.h"

namespace Video13h {

PageBuffer* ActivePage = nullptr;
ClipRect ClipWindow{0, 319, 0, 199};
uint16_t TextMode = 3;

void SetVideoMode(uint16_t mode) { Platform::BiosVideoInterrupt(mode); }

void SetClipWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ClipWindow = ClipRect{x1, x2, y1, y2};
}

void SystemError(std::string_view message) {
  SetVideoMode(TextMode);
  Platform::ConsoleWrite("Video13hSystemError at: ");
  Platform::ConsoleWriteLine(message.substr(0, 255));
  Platform::Halt(1);
}

void ClearPage(PageBuffer* page) { page->fill(0); }

void OpenPage(PageBuffer*& page) {
  page = static_cast<PageBuffer*>(Platform::HeapAlloc(PageBytes));
  ActivePage = page;
  ClearPage(ActivePage);
}

void ClosePage(PageBuffer* page) { Platform::HeapFree(page, PageBytes); }

}  // namespace Video13h
