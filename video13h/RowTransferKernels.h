// SPDX-License-Identifier: MIT
// The row transfers' kernel tables: one per variant, each made of the same
// three row loops (RowTransferLoops.inc) over that variant's one-row moves.
// Only RowTransfer.cpp chooses among them, after checking that the processor
// runs the variant.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "video13h/RowTransfer.h"

namespace Video13h::RowTransfer::Kernels {

using CopyFn = void (*)(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                        uint32_t rows);
using PairFn = void (*)(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right, uint32_t srcPitch,
                        uint32_t width, uint32_t rows);
using SpriteFn = void (*)(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                          uint8_t transparent);
using ShapedFn = void (*)(uint8_t* dst, const uint8_t* src, const RowShape* shape, uint32_t left, uint32_t width,
                          uint32_t rows, uint32_t srcPitch, uint8_t transparent);

struct Table {
  CopyFn CopyRows;
  PairFn CopyPairedRows;
  SpriteFn SpriteRows;
  ShapedFn ShapedSpriteRows;
};

// Asks for the 64-byte lines that hold dst .. dst + n - 1 to be brought
// close to the processor ahead of writes to them. The destinations lie in the
// second-level cache; a store that misses the first-level one holds up the
// stores behind it until its line arrives, where a prefetch does not, so
// asking a row ahead lets the lines of the next row travel while this one is
// written (on an Intel Xeon the flip then ran at memcpy's speed, which glibc
// makes with rep movsb). A hint only: it changes no byte.
//
// A loop of nothing but prefetches has no effect that the optimiser must
// keep, and g++ 12 at -O2 deleted it whole. The empty asm statement, which
// the compiler must assume reads the line's address, keeps every prefetch
// at every optimisation level and under the sanitizers (a test looks for the
// prefetch instructions in the compiled row loops).
//
// WebAssembly has no prefetch: there the loop would be all that is left.
inline void PrefetchForWrite(const uint8_t* dst, uint32_t n) {
#if defined(__wasm__)
  (void)dst;
  (void)n;
#else
  if (n == 0) return;
  const uintptr_t first = reinterpret_cast<uintptr_t>(dst) & ~uintptr_t{63};
  const uintptr_t end = reinterpret_cast<uintptr_t>(dst) + n;
  for (uintptr_t line = first; line < end; line += 64) {
    __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
    asm volatile("" : : "r"(line));
  }
#endif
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

// n bytes, n from N to 2N, in two moves of N bytes: the first N and the last
// N, both loaded before either is stored.
template <uint32_t N>
inline void MovePair(uint8_t* dst, const uint8_t* src, uint32_t n) {
  uint8_t first[N], last[N];
  std::memcpy(first, src, N);
  std::memcpy(last, src + n - N, N);
  std::memcpy(dst, first, N);
  std::memcpy(dst + n - N, last, N);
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

// The opaque ones of pixels over page.
inline uint64_t BlendWord(uint64_t pixels, uint64_t page, uint64_t keys) {
  const uint64_t opaque = OpaqueMask(pixels, keys);
  return (pixels & opaque) | (page & ~opaque);
}

template <class Word>
inline Word LoadWord(const uint8_t* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

template <class Word>
inline void StoreWord(uint8_t* p, Word w) {
  std::memcpy(p, &w, sizeof w);
}

// Transparent-keyed pixels, n at least the word's size, in words: the first
// and the last word (which may overlap the one before it: blending a byte
// again gives the same byte) are loaded, source and page, before any store;
// the words between go one by one.
template <class Word>
inline void SpriteWords(uint8_t* dst, const uint8_t* src, uint32_t n, uint64_t keys) {
  constexpr uint32_t size = sizeof(Word);
  const uint64_t firstPixels = LoadWord<Word>(src), firstPage = LoadWord<Word>(dst);
  const uint64_t lastPixels = LoadWord<Word>(src + n - size), lastPage = LoadWord<Word>(dst + n - size);
  for (uint32_t i = size; i + size < n; i += size) {
    StoreWord(dst + i, static_cast<Word>(BlendWord(LoadWord<Word>(src + i), LoadWord<Word>(dst + i), keys)));
  }
  StoreWord(dst, static_cast<Word>(BlendWord(firstPixels, firstPage, keys)));
  StoreWord(dst + n - size, static_cast<Word>(BlendWord(lastPixels, lastPage, keys)));
}

// Transparent-keyed pixels, n below 16: two overlapping words, or the bytes
// one by one, each chosen without a branch.
inline void SpriteSmall(uint8_t* dst, const uint8_t* src, uint32_t n, uint8_t transparent) {
  const uint64_t keys = transparent * 0x0101010101010101ull;
  if (n >= 8) {
    SpriteWords<uint64_t>(dst, src, n, keys);
  } else if (n >= 4) {
    SpriteWords<uint32_t>(dst, src, n, keys);
  } else {
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t pixel = src[i];
      const uint8_t page = dst[i];
      dst[i] = pixel == transparent ? page : pixel;
    }
  }
}

// Opaque bytes, n at least 8, in 8-byte words, the last one overlapping.
inline void CopyWords(uint8_t* dst, const uint8_t* src, uint32_t n) {
  const uint64_t last = LoadWord<uint64_t>(src + n - 8);
  for (uint32_t i = 0; i + 8 < n; i += 8) StoreWord(dst + i, LoadWord<uint64_t>(src + i));
  StoreWord(dst + n - 8, last);
}

// The variants written by hand: plain C++ for any processor
// (RowTransfer.cpp), and SSE2, which Highway 1.0.3 has no target for
// (RowTransferSse2.cpp).
extern const Table Portable;
#if defined(__x86_64__) || defined(__i386__)
extern const Table Sse2;
#endif

// The table compiled by Highway for a target (RowTransfer.cpp, once per
// target); none for a target that this build did not compile.
template <int64_t Target>
constexpr const Table* Compiled = nullptr;

}  // namespace Video13h::RowTransfer::Kernels
