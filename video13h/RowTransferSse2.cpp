// SPDX-License-Identifier: MIT
// The row transfers with 16-byte SSE2 moves: every x86-64 processor has them.
// Written by hand because Highway 1.0.3's lowest x86 target needs SSSE3.
#include "video13h/RowTransferKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

namespace Video13h::RowTransfer::Kernels {

namespace {

namespace Sse2Moves {

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The opaque pixels of src over the page's bytes.
inline __m128i Blend(__m128i pixels, __m128i page, __m128i key) {
  const __m128i transparent = _mm_cmpeq_epi8(pixels, key);
  return _mm_or_si128(_mm_and_si128(transparent, page), _mm_andnot_si128(transparent, pixels));
}

// 64 bytes, one cache line when dst lies on a 64-byte boundary (Aligned).
template <bool Aligned>
inline void CopyLine(uint8_t* dst, const uint8_t* src) {
  const __m128i a = Load(src), b = Load(src + 16), c = Load(src + 32), d = Load(src + 48);
  if constexpr (Aligned) {
    __m128i* line = reinterpret_cast<__m128i*>(dst);
    _mm_store_si128(line, a);
    _mm_store_si128(line + 1, b);
    _mm_store_si128(line + 2, c);
    _mm_store_si128(line + 3, d);
  } else {
    Store(dst, a);
    Store(dst + 16, b);
    Store(dst + 32, c);
    Store(dst + 48, d);
  }
}

// One opaque row. From 64 bytes on: the stores between the first and the
// last 64 bytes go to whole cache lines, four aligned 16-byte stores each
// (16-byte stores that straddle lines cost the title blocks and the flip
// about a third more); the first and the last line overlap them. Below 64:
// 16-byte moves, the last overlapping.
inline void CopyRow(uint8_t* dst, const uint8_t* src, uint32_t width) {
  if (width >= 64) {
    CopyLine<false>(dst, src);
    uint32_t i = 64 - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dst) & 63);
    for (; i + 64 <= width; i += 64) CopyLine<true>(dst + i, src + i);
    CopyLine<false>(dst + width - 64, src + width - 64);
    return;
  }
  if (width < 16) {
    CopySmall(dst, src, width);
    return;
  }
  uint32_t i = 0;
  for (; i + 32 <= width; i += 32) {
    const __m128i a = Load(src + i);
    const __m128i b = Load(src + i + 16);
    Store(dst + i, a);
    Store(dst + i + 16, b);
  }
  if (i + 16 <= width) {
    Store(dst + i, Load(src + i));
    i += 16;
  }
  if (i < width) Store(dst + width - 16, Load(src + width - 16));
}

// A transparent row in 16-byte units: the first and the last (which may
// overlap the one before it: blending a byte again gives the same byte)
// loaded, source and page, before any store; every unit blended, with no
// test of what it holds.
inline void SpriteRow(uint8_t* dst, const uint8_t* src, uint32_t width, uint8_t transparent) {
  if (width < 16) {
    SpriteSmall(dst, src, width, transparent);
    return;
  }
  const __m128i key = _mm_set1_epi8(static_cast<char>(transparent));
  const __m128i firstPixels = Load(src), firstPage = Load(dst);
  const __m128i lastPixels = Load(src + width - 16), lastPage = Load(dst + width - 16);
  for (uint32_t i = 16; i + 16 < width; i += 16) Store(dst + i, Blend(Load(src + i), Load(dst + i), key));
  Store(dst, Blend(firstPixels, firstPage, key));
  Store(dst + width - 16, Blend(lastPixels, lastPage, key));
}

// The next row's lines asked for a row ahead, as in the wider variants. With
// rows of 16-byte stores that straddled lines it had made the flip slower on
// an Intel Xeon (7.1 against 6.1 us); with whole-line stores the flip took
// 5.6 against 6.1 us and the title blocks 2.75 against 3.05 us (avx2: 5.4
// and 2.7).
constexpr bool RowsAhead = true;
constexpr bool ShapedRows = true;
#include "video13h/RowTransferLoops.inc"

}  // namespace Sse2Moves

}  // namespace

const Table Sse2{&Sse2Moves::CopyRows, &Sse2Moves::CopyPairedRows, &Sse2Moves::SpriteRows,
                 &Sse2Moves::ShapedSpriteRows};

}  // namespace Video13h::RowTransfer::Kernels
#endif
