// Any bytes as an image file: the loader either loads them or ends the program
// with its message; it never reads or writes outside a block.
#include <cstring>

#include "FuzzSupport.h"
#include "video13h/Video13h.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSupport::WriteInput("GFX/QUILX1-1.CLB", data, size);
  FuzzSupport::RunOnFreshMachine([] {
    Video13h::Sprite sprite{0, 0, nullptr};
    Video13h::LoadSprite(".\\GFX\\QUILX1-1.CLB", sprite);
    // Draw what was loaded, as the run would, then give it back.
    Video13h::PageBuffer* page = nullptr;
    Video13h::OpenPage(page);
    Video13h::DrawBlock(-3, -5, sprite);
    Video13h::DrawSprite(300, 190, 0, sprite);
    Video13h::ClosePage(page);
    Video13h::FreeSprite(sprite);
  });
  return 0;
}
