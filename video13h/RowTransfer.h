// The blitters' row transfers: the one hot loop of the drawing, kept in one
// place so that it can be chosen for the processor.
#pragma once
#include <cstdint>

namespace Video13h::RowTransfer {

// Opaque rows: for each of rows rows, copies width bytes from src to dst;
// dst advances by the page's 320 bytes a row, src by srcPitch.
void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch);

// Transparent rows: as BlockRows, but a source byte equal to transparent
// leaves the page's byte as it was.
void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent);

}  // namespace Video13h::RowTransfer
