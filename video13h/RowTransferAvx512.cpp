// The row transfers with AVX-512BW: 64-byte moves, and byte-masked loads and
// stores that touch exactly the bytes of a row and no other, compiled for
// AVX-512 function by function so that the build needs no processor flag.
#include "video13h/RowTransferKernels.h"

#ifdef VBEBENCH_X86_KERNELS
#include <immintrin.h>

#define VBEBENCH_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))

namespace Video13h::RowTransfer::Kernels {

namespace {

VBEBENCH_AVX512 inline __m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
VBEBENCH_AVX512 inline void Store(uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

// One opaque row of width bytes, width at least 64. The stores between the
// first and the last 64 bytes go to whole 64-byte lines: a store that
// straddles two lines costs nearly two. The first and the last store overlap
// the aligned ones, writing the same bytes again.
VBEBENCH_AVX512 inline void CopyWideRow(uint8_t* dst, const uint8_t* src, uint32_t width) {
  const uint32_t last = width - 64;
  Store(dst, Load(src));
  uint32_t i = 64 - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dst) & 63);
  for (; i + 128 <= width; i += 128) {
    const __m512i a = Load(src + i);
    const __m512i b = Load(src + i + 64);
    _mm512_store_si512(dst + i, a);
    _mm512_store_si512(dst + i + 64, b);
  }
  if (i + 64 <= width) _mm512_store_si512(dst + i, Load(src + i));
  Store(dst + last, Load(src + last));
}

// One opaque row of width bytes, width below 64, row holding its low width
// bits set.
VBEBENCH_AVX512 inline void CopyNarrowRow(uint8_t* dst, const uint8_t* src, __mmask64 row) {
  _mm512_mask_storeu_epi8(dst, row, _mm512_maskz_loadu_epi8(row, src));
}

}  // namespace

VBEBENCH_AVX512 void CopyRowsAvx512(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                                    uint32_t width, uint32_t rows) {
  if (width < 64) {
    const __mmask64 row = _bzhi_u64(~0ull, width);
    for (; rows != 0; --rows, dst += dstPitch, src += srcPitch) CopyNarrowRow(dst, src, row);
    return;
  }
  for (; rows != 0; --rows, dst += dstPitch, src += srcPitch) CopyWideRow(dst, src, width);
}

VBEBENCH_AVX512 void CopyPairedRowsAvx512(uint8_t* dst, uint32_t dstPitch, const uint8_t* left,
                                          const uint8_t* right, uint32_t srcPitch, uint32_t width,
                                          uint32_t rows) {
  if (width < 64) {
    const __mmask64 row = _bzhi_u64(~0ull, width);
    for (; rows != 0; --rows, dst += dstPitch, left += srcPitch, right += srcPitch) {
      CopyNarrowRow(dst, left, row);
      CopyNarrowRow(dst + width, right, row);
    }
    return;
  }
  for (; rows != 0; --rows, dst += dstPitch, left += srcPitch, right += srcPitch) {
    CopyWideRow(dst, left, width);
    CopyWideRow(dst + width, right, width);
  }
}

// In 32-byte units: on processors that carry out 64-byte operations as two
// halves (Zen 4), two masked 32-byte stores cost less than one of 64 bytes.
VBEBENCH_AVX512 void SpriteRowsAvx512(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows,
                                      uint32_t srcPitch, uint8_t transparent) {
  const __m256i key = _mm256_set1_epi8(static_cast<char>(transparent));
  const uint32_t whole = width & ~31u;
  const __mmask32 rest = _bzhi_u32(~0u, width - whole);
  for (; rows != 0; --rows, dst += 320, src += srcPitch) {
    for (uint32_t i = 0; i < whole; i += 32) {
      const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      _mm256_mask_storeu_epi8(dst + i, _mm256_cmpneq_epi8_mask(pixels, key), pixels);
    }
    if (rest != 0) {
      const __m256i pixels = _mm256_maskz_loadu_epi8(rest, src + whole);
      _mm256_mask_storeu_epi8(dst + whole, _mm256_mask_cmpneq_epi8_mask(rest, pixels, key), pixels);
    }
  }
}

}  // namespace Video13h::RowTransfer::Kernels
#endif
