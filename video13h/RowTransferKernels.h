// The row transfers' processor-specific kernels, one file each; only
// RowTransfer.cpp calls them, after checking that the processor has them.
#pragma once
#include <cstdint>
#include <cstring>

namespace Video13h::RowTransfer::Kernels {

// Copies n bytes, n below 16, in at most two overlapping moves of one width.
inline void CopySmall(uint8_t* dst, const uint8_t* src, uint32_t n) {
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else if (n >= 2) {
    uint16_t a, b;
    std::memcpy(&a, src, 2);
    std::memcpy(&b, src + n - 2, 2);
    std::memcpy(dst, &a, 2);
    std::memcpy(dst + n - 2, &b, 2);
  } else if (n == 1) {
    dst[0] = src[0];
  }
}

// Eight pixels at a time: a byte of the result is FFh where the pixel differs
// from the transparent colour, 00h where it equals it. keys holds the
// transparent colour in every byte. No carry crosses a byte, so the test is
// exact for every byte value.
inline uint64_t OpaqueMask(uint64_t pixels, uint64_t keys) {
  constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t t = pixels ^ keys;
  const uint64_t nonZero = (((t & low7) + low7) | t) & ~low7;
  return (nonZero >> 7) * 0xFF;
}

// Eight transparent-keyed pixels from src over the page at dst.
inline void SpriteEight(uint8_t* dst, const uint8_t* src, uint64_t keys) {
  uint64_t pixels;
  std::memcpy(&pixels, src, 8);
  const uint64_t opaque = OpaqueMask(pixels, keys);
  if (opaque == 0) return;
  if (opaque != ~0ull) {
    uint64_t page;
    std::memcpy(&page, dst, 8);
    pixels = (pixels & opaque) | (page & ~opaque);
  }
  std::memcpy(dst, &pixels, 8);
}

// Transparent-keyed pixels, n below 16: eight at a time, then one by one.
inline void SpriteSmall(uint8_t* dst, const uint8_t* src, uint32_t n, uint64_t keys) {
  uint32_t i = 0;
  if (n >= 8) {
    SpriteEight(dst, src, keys);
    i = 8;
  }
  const auto key = static_cast<uint8_t>(keys);
  for (; i < n; ++i) {
    if (src[i] != key) dst[i] = src[i];
  }
}

using CopyFn = void (*)(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                        uint32_t width, uint32_t rows);
using PairFn = void (*)(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                        uint32_t srcPitch, uint32_t width, uint32_t rows);
using SpriteFn = void (*)(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                          uint8_t transparent);

// Plain C++ (RowTransfer.cpp).
void CopyRowsPortable(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                      uint32_t rows);
void CopyPairedRowsPortable(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                            uint32_t srcPitch, uint32_t width, uint32_t rows);
void SpriteRowsPortable(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                        uint8_t transparent);

#if defined(__x86_64__) || defined(__i386__)
#define VBEBENCH_X86_KERNELS 1
// RowTransferSse2.cpp
void CopyRowsSse2(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                  uint32_t rows);
void CopyPairedRowsSse2(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                        uint32_t srcPitch, uint32_t width, uint32_t rows);
void SpriteRowsSse2(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                    uint8_t transparent);
// RowTransferAvx2.cpp
void CopyRowsAvx2(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                  uint32_t rows);
void CopyPairedRowsAvx2(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                        uint32_t srcPitch, uint32_t width, uint32_t rows);
void SpriteRowsAvx2(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                    uint8_t transparent);
// RowTransferAvx512.cpp
void CopyRowsAvx512(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                    uint32_t rows);
void CopyPairedRowsAvx512(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                          uint32_t srcPitch, uint32_t width, uint32_t rows);
void SpriteRowsAvx512(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                      uint8_t transparent);
#endif

}  // namespace Video13h::RowTransfer::Kernels
