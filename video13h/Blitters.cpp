#include "video13h/RowTransfer.h"
#include "video13h/Video13h.h"

namespace Video13h {

void DrawBlock(int16_t, int16_t, Sprite) {}
void DrawSprite(int16_t, int16_t, uint8_t, Sprite) {}

}  // namespace Video13h
