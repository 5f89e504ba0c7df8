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

// Opaque pixels of src over the page at dst: bytes equal to the key keep the
// page's value.
inline void Blend16(uint8_t* dst, const uint8_t* src, __m128i key) {
  const __m128i pixels = Load(src);
  const __m128i transparent = _mm_cmpeq_epi8(pixels, key);
  const int bits = _mm_movemask_epi8(transparent);
  if (bits == 0xFFFF) return;
  if (bits == 0) {
    Store(dst, pixels);
    return;
  }
  const __m128i page = Load(dst);
  Store(dst, _mm_or_si128(_mm_and_si128(transparent, page), _mm_andnot_si128(transparent, pixels)));
}

// One opaque row: 16-byte moves, the rest as the row's last 16 bytes,
// overlapping bytes already copied.
inline void CopyRow(uint8_t* dst, const uint8_t* src, uint32_t width) {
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

inline void SpriteRow(uint8_t* dst, const uint8_t* src, uint32_t width, uint8_t transparent) {
  const __m128i key = _mm_set1_epi8(static_cast<char>(transparent));
  uint32_t i = 0;
  for (; i + 16 <= width; i += 16) Blend16(dst + i, src + i, key);
  SpriteSmall(dst + i, src + i, width - i, transparent);
}

// No prefetch of the next row: with 16-byte stores it made the flip slower
// on the Intel Xeon where the wider variants gained from it (7.1 against
// 6.1 us).
constexpr bool RowsAhead = false;
#include "video13h/RowTransferLoops.inc"

}  // namespace Sse2Moves

}  // namespace

const Table Sse2{&Sse2Moves::CopyRows, &Sse2Moves::CopyPairedRows, &Sse2Moves::SpriteRows};

}  // namespace Video13h::RowTransfer::Kernels
#endif
