// SPDX-License-Identifier: MIT
// The row transfers' kernel tables: one per variant, each made of the same
// three row loops (RowTransferLoops.inc) over that variant's one-row moves.
// Only RowTransfer.cpp chooses among them, after checking that the processor
// runs the variant.
#pragma once
#include <cstdint>
#include <cstring>

namespace Video13h::RowTransfer::Kernels {

using CopyFn = void (*)(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                        uint32_t width, uint32_t rows);
using PairFn = void (*)(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                        uint32_t srcPitch, uint32_t width, uint32_t rows);
using SpriteFn = void (*)(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                          uint8_t transparent);

struct Table {
  CopyFn CopyRows;
  PairFn CopyPairedRows;
  SpriteFn SpriteRows;
};

// Asks for the 64-byte lines that hold dst .. dst + n - 1 to be brought
// close to the processor ahead of writes to them. The destinations lie in the
// second-level cache; a store that misses the first-level one holds up the
// stores behind it until its line arrives, where a prefetch does not, so
// asking a row ahead lets the lines of the next row travel while this one is
// written (on an Intel Xeon the flip then ran at memcpy's speed, which glibc
// makes with rep movsb). A hint only: it changes no byte.
inline void PrefetchForWrite(const uint8_t* dst, uint32_t n) {
  if (n == 0) return;
  const uintptr_t first = reinterpret_cast<uintptr_t>(dst) & ~uintptr_t{63};
  const uintptr_t end = reinterpret_cast<uintptr_t>(dst) + n;
  for (uintptr_t line = first; line < end; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
  }
}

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
inline void SpriteSmall(uint8_t* dst, const uint8_t* src, uint32_t n, uint8_t transparent) {
  uint32_t i = 0;
  if (n >= 8) {
    SpriteEight(dst, src, transparent * 0x0101010101010101ull);
    i = 8;
  }
  for (; i < n; ++i) {
    if (src[i] != transparent) dst[i] = src[i];
  }
}

// The variants written by hand: plain C++ for any processor
// (RowTransfer.cpp), and SSE2, which Highway 1.0.3 has no target for
// (RowTransferSse2.cpp).
extern const Table Portable;
#if defined(__x86_64__) || defined(__i386__)
extern const Table Sse2;
#endif

}  // namespace Video13h::RowTransfer::Kernels
