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

// The first n bits set, n at most 64.
VBEBENCH_AVX512 inline __mmask64 FirstBits(uint32_t n) { return _bzhi_u64(~0ull, n); }

}  // namespace

VBEBENCH_AVX512 void CopyRowsAvx512(uint8_t* dst, uint32_t dstPitch, const uint8_t* src,
                                    uint32_t srcPitch, uint32_t width, uint32_t rows) {
  if (width < 64) {
    const __mmask64 row = FirstBits(width);
    for (; rows != 0; --rows, dst += dstPitch, src += srcPitch) {
      _mm512_mask_storeu_epi8(dst, row, _mm512_maskz_loadu_epi8(row, src));
    }
    return;
  }
  const uint32_t last = width - 64;
  for (; rows != 0; --rows, dst += dstPitch, src += srcPitch) {
    uint32_t i = 0;
    for (; i + 128 <= width; i += 128) {
      const __m512i a = Load(src + i);
      const __m512i b = Load(src + i + 64);
      Store(dst + i, a);
      Store(dst + i + 64, b);
    }
    if (i + 64 <= width) {
      Store(dst + i, Load(src + i));
      i += 64;
    }
    // The rest as the row's last 64 bytes, overlapping bytes already copied.
    if (i < width) Store(dst + last, Load(src + last));
  }
}

// In 32-byte units: on processors that carry out 64-byte operations as two
// halves (Zen 4), two masked 32-byte stores cost less than one of 64 bytes.
VBEBENCH_AVX512 void SpriteRowsAvx512(uint8_t* dst, const uint8_t* src, uint32_t width,
                                      uint32_t rows, uint32_t srcPitch, uint8_t transparent) {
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
