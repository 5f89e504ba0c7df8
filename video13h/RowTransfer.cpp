#include "video13h/RowTransfer.h"

#include <cstring>

#include "video13h/RowTransferKernels.h"

namespace Video13h::RowTransfer {

namespace Kernels {

void CopyRowsPortable(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                      uint32_t rows) {
  for (; rows != 0; --rows, dst += dstPitch, src += srcPitch) std::memcpy(dst, src, width);
}

void CopyPairedRowsPortable(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                            uint32_t srcPitch, uint32_t width, uint32_t rows) {
  for (; rows != 0; --rows, dst += dstPitch, left += srcPitch, right += srcPitch) {
    std::memcpy(dst, left, width);
    std::memcpy(dst + width, right, width);
  }
}

void SpriteRowsPortable(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                        uint8_t transparent) {
  const uint64_t keys = transparent * 0x0101010101010101ull;
  for (; rows != 0; --rows, dst += 320, src += srcPitch) {
    uint32_t i = 0;
    for (; i + 8 <= width; i += 8) SpriteEight(dst + i, src + i, keys);
    for (; i < width; ++i) {
      if (src[i] != transparent) dst[i] = src[i];
    }
  }
}

}  // namespace Kernels

namespace {

void FirstCopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                   uint32_t rows);
void FirstPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                     uint32_t srcPitch, uint32_t width, uint32_t rows);
void FirstSpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                     uint8_t transparent);

// The transfers in use; until the first transfer they point at functions that
// choose the best variant and then pass the call on.
Kernels::CopyFn copyRows = &FirstCopyRows;
Kernels::PairFn pairedRows = &FirstPairedRows;
Kernels::SpriteFn spriteRows = &FirstSpriteRows;
Variant selected = Variant::Portable;
bool chosen = false;

void Choose() {
  if (!chosen) Select(Best());
}

void FirstCopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
                   uint32_t rows) {
  Choose();
  copyRows(dst, dstPitch, src, srcPitch, width, rows);
}

void FirstPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                     uint32_t srcPitch, uint32_t width, uint32_t rows) {
  Choose();
  pairedRows(dst, dstPitch, left, right, srcPitch, width, rows);
}

void FirstSpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                     uint8_t transparent) {
  Choose();
  spriteRows(dst, src, width, rows, srcPitch, transparent);
}

// The choice is made when the program starts; the pointers above are constant
// initialised, so this runs after them whatever the order of start-up. A
// transfer made earlier still finds the choice made by its First function.
[[maybe_unused]] const bool chosenAtStart = (Choose(), true);

}  // namespace

void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch) {
  copyRows(dst, 320, src, srcPitch, width, rows);
}

void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent) {
  spriteRows(dst, src, width, rows, srcPitch, transparent);
}

void CopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
              uint32_t rows) {
  copyRows(dst, dstPitch, src, srcPitch, width, rows);
}

void CopyPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                    uint32_t srcPitch, uint32_t width, uint32_t rows) {
  pairedRows(dst, dstPitch, left, right, srcPitch, width, rows);
}

std::string_view Name(Variant variant) {
  switch (variant) {
    case Variant::Portable:
      return "portable";
    case Variant::Sse2:
      return "sse2";
    case Variant::Avx2:
      return "avx2";
    case Variant::Avx512:
      return "avx512bw";
  }
  return "unknown";
}

std::string_view Needs(Variant variant) {
  switch (variant) {
    case Variant::Portable:
      return "";
    case Variant::Sse2:
      return "SSE2";
    case Variant::Avx2:
      return "AVX2";
    case Variant::Avx512:
      return "AVX-512BW (with AVX-512F, AVX-512VL and BMI2)";
  }
  return "";
}

bool FindByName(std::string_view name, Variant& variant) {
  for (Variant v : AllVariants) {
    if (Name(v) == name) {
      variant = v;
      return true;
    }
  }
  return false;
}

bool Supported(Variant variant) {
#ifdef VBEBENCH_X86_KERNELS
  __builtin_cpu_init();
  switch (variant) {
    case Variant::Portable:
      return true;
    case Variant::Sse2:
      return __builtin_cpu_supports("sse2");
    case Variant::Avx2:
      return __builtin_cpu_supports("avx2");
    case Variant::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
  }
  return false;
#else
  return variant == Variant::Portable;
#endif
}

Variant Best() {
  for (auto it = AllVariants.rbegin(); it != AllVariants.rend(); ++it) {
    if (Supported(*it)) return *it;
  }
  return Variant::Portable;
}

bool Select(Variant variant) {
  if (!Supported(variant)) return false;
  switch (variant) {
    case Variant::Portable:
      copyRows = &Kernels::CopyRowsPortable;
      pairedRows = &Kernels::CopyPairedRowsPortable;
      spriteRows = &Kernels::SpriteRowsPortable;
      break;
#ifdef VBEBENCH_X86_KERNELS
    case Variant::Sse2:
      copyRows = &Kernels::CopyRowsSse2;
      pairedRows = &Kernels::CopyPairedRowsSse2;
      spriteRows = &Kernels::SpriteRowsSse2;
      break;
    case Variant::Avx2:
      copyRows = &Kernels::CopyRowsAvx2;
      pairedRows = &Kernels::CopyPairedRowsAvx2;
      spriteRows = &Kernels::SpriteRowsAvx2;
      break;
    case Variant::Avx512:
      copyRows = &Kernels::CopyRowsAvx512;
      pairedRows = &Kernels::CopyPairedRowsAvx512;
      spriteRows = &Kernels::SpriteRowsAvx512;
      break;
#else
    default:
      return false;
#endif
  }
  selected = variant;
  chosen = true;
  return true;
}

Variant Selected() {
  Choose();
  return selected;
}

}  // namespace Video13h::RowTransfer
