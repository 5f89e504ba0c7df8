#include "platform/Platform.h"
#include "video13h/Video13h.h"

namespace Video13h {

void LoadSprite(std::string_view, Sprite& sprite) { sprite = Sprite{0, 0, nullptr}; }
void FreeSprite(Sprite& sprite) { sprite = Sprite{0, 0, nullptr}; }

}  // namespace Video13h
