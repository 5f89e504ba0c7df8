// SPDX-License-Identifier: MIT
// The row transfers: the kernel table in use, the portable table, and the
// tables compiled by Highway for each processor target (this file is compiled
// once per target through hwy/foreach_target.h).

// Highway's targets that no variant uses: SSSE3 and SSE4 (SSE2 covers every
// x86-64, AVX2 the processors beyond it), and the SVE targets specialised for
// one vector length (the generic SVE ones cover them).
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4 | HWY_SVE_256 | HWY_SVE2_128)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "video13h/RowTransfer.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
//
#include <hwy/highway.h>

#include "video13h/RowTransfer.h"
#include "video13h/RowTransferKernels.h"

// Highway's fallback targets (SCALAR, EMU128) get no table: the portable
// variant is plain C++.
#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
HWY_BEFORE_NAMESPACE();
namespace Video13h::RowTransfer::Kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whether this target loads and stores bytes under a mask, reading and
// writing no byte outside it (AVX-512BW, SVE). Elsewhere a row's rest is
// moved in overlapping whole vectors and sprites are blended.
#undef VBEBENCH_MASKED_MOVES
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL || \
    (HWY_TARGET & (HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128))
#define VBEBENCH_MASKED_MOVES 1
#else
#define VBEBENCH_MASKED_MOVES 0
#endif

// Copies are made of 64-byte cache lines: vectors of at most 64 bytes,
// whatever the target's width.
using Line = hn::CappedTag<uint8_t, 64>;

// Sprite rows in units of up to 64 bytes: with masked stores a row of the
// ball (34 pixels) is one masked load and store. On an Intel Xeon that drew
// the frame's sprites faster than two 32-byte units (which an AMD Zen 4, that
// carries out 64-byte operations as two halves, had preferred).
using SpriteUnit = hn::CappedTag<uint8_t, 64>;

// 64 bytes from src to dst; dst on a 64-byte boundary when Aligned.
template <bool Aligned>
HWY_INLINE void CopyLine(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src) {
  const Line d;
  const size_t n = hn::Lanes(d);
  for (size_t k = 0; k < 64; k += n) {
    if constexpr (Aligned) {
      hn::Store(hn::LoadU(d, src + k), d, dst + k);
    } else {
      hn::StoreU(hn::LoadU(d, src + k), d, dst + k);
    }
  }
}

// A row of at least 64 bytes: the stores between its first and its last 64
// bytes go to whole 64-byte lines (a store that straddles two lines costs
// nearly two); the first and the last line overlap them, writing the same
// bytes again.
HWY_INLINE void CopyWideRow(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, uint32_t width) {
  CopyLine<false>(dst, src);
  uint32_t i = 64 - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dst) & 63);
  for (; i + 128 <= width; i += 128) {
    CopyLine<true>(dst + i, src + i);
    CopyLine<true>(dst + i + 64, src + i + 64);
  }
  if (i + 64 <= width) CopyLine<true>(dst + i, src + i);
  CopyLine<false>(dst + width - 64, src + width - 64);
}

// A row below 64 bytes.
HWY_INLINE void CopyNarrowRow(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, uint32_t width) {
  const Line d;
  const size_t n = hn::Lanes(d);
#if VBEBENCH_MASKED_MOVES
  for (size_t i = 0; i < width; i += n) {
    const auto row = hn::FirstN(d, width - i);
    hn::BlendedStore(hn::MaskedLoad(row, d, src + i), row, d, dst + i);
  }
#else
  if (width >= n) {
    size_t i = 0;
    for (; i + n <= width; i += n) hn::StoreU(hn::LoadU(d, src + i), d, dst + i);
    if (i < width) hn::StoreU(hn::LoadU(d, src + width - n), d, dst + width - n);
  } else if (width >= 16) {
    const hn::FixedTag<uint8_t, 16> d16;
    const auto a = hn::LoadU(d16, src);
    const auto b = hn::LoadU(d16, src + width - 16);
    hn::StoreU(a, d16, dst);
    hn::StoreU(b, d16, dst + width - 16);
  } else {
    CopySmall(dst, src, width);
  }
#endif
}

HWY_INLINE void CopyRow(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, uint32_t width) {
  if (width >= 64) {
    CopyWideRow(dst, src, width);
  } else {
    CopyNarrowRow(dst, src, width);
  }
}

// The lanes of d's pixels that differ from the key. On SVE a comparison also
// sets the lanes beyond a capped vector's, which a masked store would then
// write: those are cleared.
template <class D>
HWY_INLINE auto Opaque(D d, hn::Vec<D> pixels, hn::Vec<D> key) {
#if HWY_TARGET & (HWY_SVE | HWY_SVE2 | HWY_SVE_256 | HWY_SVE2_128)
  return hn::And(hn::Ne(pixels, key), hn::FirstN(d, hn::Lanes(d)));
#else
  (void)d;
  return pixels != key;
#endif
}

#if VBEBENCH_MASKED_MOVES
// Masked stores of the opaque pixels: transparent ones are never written,
// and the last unit reads no source byte past the row.
HWY_INLINE void SpriteRow(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, uint32_t width,
                          uint8_t transparent) {
  const SpriteUnit d;
  const size_t n = hn::Lanes(d);
  const auto key = hn::Set(d, transparent);
  size_t i = 0;
  for (; i + n <= width; i += n) {
    const auto pixels = hn::LoadU(d, src + i);
    hn::BlendedStore(pixels, Opaque(d, pixels, key), d, dst + i);
  }
  if (i < width) {
    const auto row = hn::FirstN(d, width - i);
    const auto pixels = hn::MaskedLoad(row, d, src + i);
    hn::BlendedStore(pixels, hn::And(row, Opaque(d, pixels, key)), d, dst + i);
  }
}
#else
// Opaque pixels of src over the page at dst: a unit all transparent is
// skipped, one all opaque stored, the others blended with the page's bytes.
template <class D>
HWY_INLINE void BlendUnit(D d, uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src,
                          hn::Vec<D> key) {
  const auto pixels = hn::LoadU(d, src);
  const auto transparent = hn::Eq(pixels, key);
  if (hn::AllTrue(d, transparent)) return;
  if (hn::AllFalse(d, transparent)) {
    hn::StoreU(pixels, d, dst);
    return;
  }
  hn::StoreU(hn::IfThenElse(transparent, hn::LoadU(d, dst), pixels), d, dst);
}

// Whole units, then a 16-byte one if it fits, then the rest eight and one at
// a time: never re-blending bytes already written (a store that a following
// overlapping load depends on stalls the load).
HWY_INLINE void SpriteRow(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, uint32_t width,
                          uint8_t transparent) {
  const SpriteUnit d;
  const size_t n = hn::Lanes(d);
  const auto key = hn::Set(d, transparent);
  uint32_t i = 0;
  for (; i + n <= width; i += n) BlendUnit(d, dst + i, src + i, key);
  if (n > 16 && i + 16 <= width) {
    const hn::FixedTag<uint8_t, 16> d16;
    BlendUnit(d16, dst + i, src + i, hn::Set(d16, transparent));
    i += 16;
  }
  SpriteSmall(dst + i, src + i, width - i, transparent);
}
#endif

constexpr bool RowsAhead = true;
#include "video13h/RowTransferLoops.inc"

const Table Highway{&CopyRows, &CopyPairedRows, &SpriteRows};

}  // namespace Video13h::RowTransfer::Kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if HWY_ONCE
namespace Video13h::RowTransfer {

namespace Kernels {

namespace PortableMoves {

inline void CopyRow(uint8_t* dst, const uint8_t* src, uint32_t width) { std::memcpy(dst, src, width); }

inline void SpriteRow(uint8_t* dst, const uint8_t* src, uint32_t width, uint8_t transparent) {
  const uint64_t keys = transparent * 0x0101010101010101ull;
  uint32_t i = 0;
  for (; i + 8 <= width; i += 8) SpriteEight(dst + i, src + i, keys);
  for (; i < width; ++i) {
    if (src[i] != transparent) dst[i] = src[i];
  }
}

constexpr bool RowsAhead = true;
#include "video13h/RowTransferLoops.inc"

}  // namespace PortableMoves

const Table Portable{&PortableMoves::CopyRows, &PortableMoves::CopyPairedRows, &PortableMoves::SpriteRows};

}  // namespace Kernels

namespace {

// A variant's kernel table and what the processor must have to run it: the
// Highway target it was compiled for, or none (0).
struct Entry {
  Variant Which;
  const Kernels::Table* Table;
  int64_t Target;
};

// The table of each variant this build has; a Highway target that the build
// did not compile has no entry, so the variant is unsupported.
const Entry Entries[] = {
    {Variant::Portable, &Kernels::Portable, 0},
#if HWY_ARCH_X86
    {Variant::Sse2, &Kernels::Sse2, 0},
#if HWY_TARGETS & HWY_AVX2
    {Variant::Avx2, &Kernels::N_AVX2::Highway, HWY_AVX2},
#endif
#if HWY_TARGETS & HWY_AVX3
    {Variant::Avx512, &Kernels::N_AVX3::Highway, HWY_AVX3},
#endif
#elif HWY_ARCH_ARM_A64
#if HWY_TARGETS & HWY_NEON
    {Variant::Neon, &Kernels::N_NEON::Highway, HWY_NEON},
#endif
#if HWY_TARGETS & HWY_SVE
    {Variant::Sve, &Kernels::N_SVE::Highway, HWY_SVE},
#endif
#if HWY_TARGETS & HWY_SVE2
    {Variant::Sve2, &Kernels::N_SVE2::Highway, HWY_SVE2},
#endif
#endif
};

// The transfers in use: the portable ones until the program chooses.
const Kernels::Table* inUse = &Kernels::Portable;
Variant selected = Variant::Portable;

const Entry* Find(Variant variant) {
  for (const Entry& entry : Entries) {
    if (entry.Which == variant) return &entry;
  }
  return nullptr;
}

}  // namespace

void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch) {
  inUse->CopyRows(dst, 320, src, srcPitch, width, rows);
}

void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent) {
  inUse->SpriteRows(dst, src, width, rows, srcPitch, transparent);
}

void CopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
              uint32_t rows) {
  inUse->CopyRows(dst, dstPitch, src, srcPitch, width, rows);
}

void CopyPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                    uint32_t srcPitch, uint32_t width, uint32_t rows) {
  inUse->CopyPairedRows(dst, dstPitch, left, right, srcPitch, width, rows);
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
    case Variant::Neon:
      return "neon";
    case Variant::Sve:
      return "sve";
    case Variant::Sve2:
      return "sve2";
  }
  return "unknown";
}

std::string_view Needs(Variant variant) {
  switch (variant) {
    case Variant::Portable:
      return "";
    case Variant::Sse2:
      return "SSE2";
    // What Highway's targets check for.
    case Variant::Avx2:
      return "AVX2 (with BMI2, FMA and F16C)";
    case Variant::Avx512:
      return "AVX-512BW (with AVX-512F, AVX-512DQ, AVX-512VL, BMI2, FMA and F16C)";
    case Variant::Neon:
      return "NEON (with AES)";
    case Variant::Sve:
      return "SVE";
    case Variant::Sve2:
      return "SVE2";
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
  const Entry* entry = Find(variant);
  return entry != nullptr && (entry->Target == 0 || (hwy::SupportedTargets() & entry->Target) != 0);
}

Variant Best() {
  for (auto it = AllVariants.rbegin(); it != AllVariants.rend(); ++it) {
    if (Supported(*it)) return *it;
  }
  return Variant::Portable;
}

bool Select(Variant variant) {
  if (!Supported(variant)) return false;
  inUse = Find(variant)->Table;
  selected = variant;
  return true;
}

Variant Selected() { return selected; }

}  // namespace Video13h::RowTransfer
#endif  // HWY_ONCE
