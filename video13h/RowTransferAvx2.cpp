// The row transfers with 32-byte AVX2 moves and compare-and-blend, compiled
// for AVX2 function by function so that the build needs no processor flag.
#include "video13h/RowTransferKernels.h"

#ifdef VBEBENCH_X86_KERNELS
#include <immintrin.h>

#define VBEBENCH_AVX2 __attribute__((target("avx2")))

namespace Video13h::RowTransfer::Kernels {

namespace {

VBEBENCH_AVX2 inline __m256i Load(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VBEBENCH_AVX2 inline void Store(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VBEBENCH_AVX2 inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
VBEBENCH_AVX2 inline void Store16(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Movemask gives one bit per byte. If all 32 bits are set, every pixel is transparent, so nothing
// is stored and dst is never read. If none are set, the pixels are stored without loading dst.
// Otherwise blendv takes the page byte wherever the compare byte is FFh.
VBEBENCH_AVX2 inline void Blend32(uint8_t* dst, const uint8_t* src, __m256i key) {
  const __m256i pixels = Load(src);
  const __m256i transparent = _mm256_cmpeq_epi8(pixels, key);
  const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(transparent));
  if (bits == ~0u) return;
  if (bits == 0) {
    Store(dst, pixels);
    return;
  }
  Store(dst, _mm256_blendv_epi8(pixels, Load(dst), transparent));
}

// The 16-byte form of Blend32. Here 0xFFFF means all 16 pixels are transparent.
VBEBENCH_AVX2 inline void Blend16(uint8_t* dst, const uint8_t* src, __m128i key) {
  const __m128i pixels = Load16(src);
  const __m128i transparent = _mm_cmpeq_epi8(pixels, key);
  const int bits = _mm_movemask_epi8(transparent);
  if (bits == 0xFFFF) return;
  if (bits == 0) {
    Store16(dst, pixels);
    return;
  }
  Store16(dst, _mm_blendv_epi8(pixels, Load16(dst), transparent));
}

// One opaque row: 32-byte moves, the rest as the row's last 32 bytes,
// overlapping bytes already copied; short rows in two overlapping moves.
VBEBENCH_AVX2 inline void CopyRow(uint8_t* dst, const uint8_t* src, uint32_t width) {
  // Widths 16 to 32 use two 16-byte moves, both loaded before either store. For example, width 20
  // copies bytes 0–15 and 4–19, writing bytes 4–15 twice with the same values.
  if (width < 16) {
    CopySmall(dst, src, width);
  } else if (width <= 32) {
    const __m128i a = Load16(src);
    const __m128i b = Load16(src + width - 16);
    Store16(dst, a);
    Store16(dst + width - 16, b);
  } else {
    uint32_t i = 0;
    // Width above 32 traced for 100: the loop copies 0–63, the 32-byte step copies 64–95, then i
    // is 96, so the last store covers 68–99. That store never reaches before dst, because width
    // exceeds 32.
    for (; i + 64 <= width; i += 64) {
      const __m256i a = Load(src + i);
      const __m256i b = Load(src + i + 32);
      Store(dst + i, a);
      Store(dst + i + 32, b);
    }
    if (i + 32 <= width) {
      Store(dst + i, Load(src + i));
      i += 32;
    }
    if (i < width) Store(dst + width - 32, Load(src + width - 32));
  }
}

}  // namespace

// Each row is copied independently, so rows must not overlap between source and destination.
VBEBENCH_AVX2 void CopyRowsAvx2(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                                uint32_t width, uint32_t rows) {
  for (; rows != 0; --rows, dst += dstPitch, src += srcPitch) CopyRow(dst, src, width);
}

VBEBENCH_AVX2 void CopyPairedRowsAvx2(uint8_t* dst, uint32_t dstPitch, const uint8_t* left,
                                      const uint8_t* right, uint32_t srcPitch, uint32_t width,
                                      uint32_t rows) {
  for (; rows != 0; --rows, dst += dstPitch, left += srcPitch, right += srcPitch) {
    CopyRow(dst, left, width);
    // The right row lands just after the left one, so each destination row receives 2 × width
    // bytes, and dstPitch must be at least that.
    CopyRow(dst + width, right, width);
  }
}

VBEBENCH_AVX2 void SpriteRowsAvx2(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows,
                                  uint32_t srcPitch, uint8_t transparent) {
  const __m256i key = _mm256_set1_epi8(static_cast<char>(transparent));
  const __m128i key16 = _mm256_castsi256_si128(key);
  const uint64_t keys = transparent * 0x0101010101010101ull;
  // The destination advances by a fixed 320 bytes, the page width, whatever srcPitch is.
  for (; rows != 0; --rows, dst += 320, src += srcPitch) {
    uint32_t i = 0;
    // Full 32-byte units first; blending each byte exactly once keeps later stores independent of
    // earlier ones.
    for (; i + 32 <= width; i += 32) Blend32(dst + i, src + i, key);
    // The rest without re-blending bytes already written: a store that a
    // following overlapping load depends on stalls the load.
    if (i + 16 <= width) {
      Blend16(dst + i, src + i, key16);
      i += 16;
    }
    // Fewer than 16 bytes are left here; SpriteSmall writes nothing when width − i is 0.
    SpriteSmall(dst + i, src + i, width - i, keys);
  }
}

}  // namespace Video13h::RowTransfer::Kernels
#endif
