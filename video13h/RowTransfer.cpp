// SPDX-License-Identifier: MIT
// The row transfers: the kernel table in use, the portable table, and the
// tables compiled by Highway for each processor target (this file is compiled
// once per target through hwy/foreach_target.h).

// Highway's targets that no variant uses: SSSE3 and SSE4 (the portable
// variant, compiled for any x86-64, is SSE2 code already, and AVX2 covers the
// processors beyond it), and the SVE targets specialised for one vector
// length (the generic SVE ones cover them).
#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_SSE4 | HWY_SVE_256 | HWY_SVE2_128)
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "video13h/RowTransfer.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
//
#include <hwy/highway.h>

#include <array>
#include <cstring>
#include <iterator>
#include <span>

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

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

// Sprite rows, and opaque rows below 64 bytes where stores are masked, in
// units of up to 32 bytes: a row of the ball (34 pixels) is then a whole unit
// and a masked one of 2 bytes. On an Intel Xeon with AVX-512BW the whole
// frame ran faster so than with one 64-byte masked unit a row (0.99 against
// 0.97 x the memcpy bound, medians of 5 interleaved runs of vbebench-peers);
// an AMD Zen 4 carries out 64-byte operations as two halves anyway.
using SpriteUnit = hn::CappedTag<uint8_t, 32>;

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
#if VBEBENCH_MASKED_MOVES
  const SpriteUnit d;
  const size_t n = hn::Lanes(d);
  for (size_t i = 0; i < width; i += n) {
    const auto row = hn::FirstN(d, width - i);
    hn::BlendedStore(hn::MaskedLoad(row, d, src + i), row, d, dst + i);
  }
#else
  const Line d;
  const size_t n = hn::Lanes(d);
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
// Transparent-keyed pixels, n at least d's lanes, in units of d: the first
// and the last unit (which may overlap the one before it: blending a byte
// again gives the same byte) are loaded, source and page, before any store,
// so a row of up to two units makes all its loads first; the units between go
// one by one. Every unit is blended whatever it holds: a test per unit, on a
// ball's edge rows, was mispredicted more often than not.
template <class D>
HWY_INLINE void BlendUnits(D d, uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, size_t n,
                           uint8_t transparent) {
  const size_t lanes = hn::Lanes(d);
  const auto key = hn::Set(d, transparent);
  const auto firstPixels = hn::LoadU(d, src);
  const auto firstPage = hn::LoadU(d, dst);
  const auto lastPixels = hn::LoadU(d, src + n - lanes);
  const auto lastPage = hn::LoadU(d, dst + n - lanes);
  for (size_t i = lanes; i + lanes < n; i += lanes) {
    const auto pixels = hn::LoadU(d, src + i);
    hn::StoreU(hn::IfThenElse(hn::Eq(pixels, key), hn::LoadU(d, dst + i), pixels), d, dst + i);
  }
  hn::StoreU(hn::IfThenElse(hn::Eq(firstPixels, key), firstPage, firstPixels), d, dst);
  hn::StoreU(hn::IfThenElse(hn::Eq(lastPixels, key), lastPage, lastPixels), d, dst + n - lanes);
}

// Units of the sprite unit's width, or of 16 bytes when the row is narrower,
// or words and bytes below 16.
HWY_INLINE void SpriteRow(uint8_t* HWY_RESTRICT dst, const uint8_t* HWY_RESTRICT src, uint32_t width,
                          uint8_t transparent) {
  const SpriteUnit d;
  if (width >= hn::Lanes(d)) {
    BlendUnits(d, dst, src, width, transparent);
  } else if (hn::Lanes(d) > 16 && width >= 16) {
    BlendUnits(hn::FixedTag<uint8_t, 16>(), dst, src, width, transparent);
  } else {
    SpriteSmall(dst, src, width, transparent);
  }
}
#endif

constexpr bool RowsAhead = true;
// With masked stores a keyed row costs what a copied one does (the page is
// not read either way), so rows are drawn whole: cut to their runs, whose
// lengths and places change from row to row, the masked stores made the frame
// 5% slower on an Intel Xeon (0.93 against 0.98 x the memcpy bound).
constexpr bool ShapedRows = !VBEBENCH_MASKED_MOVES;
#include "video13h/RowTransferLoops.inc"

const Table Highway{&CopyRows, &CopyPairedRows, &SpriteRows, &ShapedSpriteRows};

}  // namespace Video13h::RowTransfer::Kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

namespace Video13h::RowTransfer::Kernels {
template <>
constexpr const Table* Compiled<HWY_TARGET> = &HWY_NAMESPACE::Highway;
}  // namespace Video13h::RowTransfer::Kernels
#endif

#if HWY_ONCE
namespace Video13h::RowTransfer {

namespace Kernels {

namespace PortableMoves {

// Rows below 64 bytes (the sprites' runs) in words, without a call; wider
// ones by the C library.
inline void CopyRow(uint8_t* dst, const uint8_t* src, uint32_t width) {
  if (width >= 64) {
    std::memcpy(dst, src, width);
  } else if (width >= 8) {
    CopyWords(dst, src, width);
  } else {
    CopySmall(dst, src, width);
  }
}

inline void SpriteRow(uint8_t* dst, const uint8_t* src, uint32_t width, uint8_t transparent) {
  if (width >= 16) {
    SpriteWords<uint64_t>(dst, src, width, transparent * 0x0101010101010101ull);
  } else {
    SpriteSmall(dst, src, width, transparent);
  }
}

constexpr bool RowsAhead = true;
constexpr bool ShapedRows = true;
#include "video13h/RowTransferLoops.inc"

}  // namespace PortableMoves

const Table Portable{&PortableMoves::CopyRows, &PortableMoves::CopyPairedRows, &PortableMoves::SpriteRows,
                     &PortableMoves::ShapedSpriteRows};

}  // namespace Kernels

namespace {

// A variant: its name, what the processor must have to run it, its kernel
// table (none when this build did not compile its Highway target) and the
// Highway target it was compiled for, or none (0). "Needs" says what
// Highway's targets check for.
struct Description {
  Variant Which;
  std::string_view Name;
  std::string_view Needs;
  const Kernels::Table* Table;
  int64_t Target;
};

// The variants of this build's processor family, from the slowest to the
// fastest, one row each. The order is the choice made when nothing else is:
// the last that the processor runs. Measured with the whole frame (x the
// memcpy bound, vbebench-peers), the widest was the fastest on every
// processor so far: on an Intel Xeon (family 6, model 167) avx512bw 1.02,
// avx2 0.97, portable 0.96; on an AMD EPYC (Zen 4, family 25, model 17)
// avx512bw 0.97 to 1.00, avx2 0.95 to 0.96, portable 0.76 to 0.86. A
// hand-written SSE2 variant never beat the portable one, which compiled for
// any x86-64 is SSE2 code too (0.94 against 0.96 on the Xeon, 0.83 to 0.86
// against 0.76 to 0.86 on the EPYC), and was dropped.
constexpr Description Variants[] = {
    {Variant::Portable, "portable", "", &Kernels::Portable, 0},
#if HWY_ARCH_X86
    {Variant::Avx2, "avx2", "AVX2 (with BMI2, FMA and F16C)", Kernels::Compiled<HWY_AVX2>, HWY_AVX2},
    {Variant::Avx512, "avx512bw", "AVX-512BW (with AVX-512F, AVX-512DQ, AVX-512VL, BMI2, FMA and F16C)",
     Kernels::Compiled<HWY_AVX3>, HWY_AVX3},
#elif HWY_ARCH_ARM_A64
    {Variant::Neon, "neon", "NEON (with AES)", Kernels::Compiled<HWY_NEON>, HWY_NEON},
    {Variant::Sve, "sve", "SVE", Kernels::Compiled<HWY_SVE>, HWY_SVE},
    {Variant::Sve2, "sve2", "SVE2", Kernels::Compiled<HWY_SVE2>, HWY_SVE2},
#elif HWY_ARCH_WASM
    // Compiled only when the module is built with SIMD (-msimd128); a module
    // built without it has the row but cannot run it.
    {Variant::Wasm, "wasm", "WebAssembly SIMD", Kernels::Compiled<HWY_WASM>, HWY_WASM},
#endif
};

// The parts that a processor family draws faster with another variant's rows
// than with those of the variant selected, one row each, with the
// measurement behind it.
struct FamilyPath {
  Variant Selected;
  std::string_view Vendor;
  uint32_t Family;
  Part Drawn;
  Variant From;
};

#if HWY_ARCH_X86
constexpr std::array<FamilyPath, 1> FamilyPaths{{
    // An AMD Zen 4 (family 25; the family's earlier members have no AVX-512)
    // carries out a 64-byte store as two halves. In the frame (vbebench-micro
    // BM_FrameParts, medians of 5, EPYC family 25 model 17) the title blocks
    // took 4.34 us with avx512bw's 64-byte lines and 3.22 us with avx2's
    // 32-byte ones, while avx512bw's flip (5.10 against 5.72 us) and masked
    // sprites (2.80 against 3.28 us) were the faster. An Intel Xeon keeps
    // avx512bw's own rows for every part.
    {Variant::Avx512, "AuthenticAMD", 25, Part::Blocks, Variant::Avx2},
}};
#else
constexpr std::array<FamilyPath, 0> FamilyPaths{};
#endif

constexpr auto Order = [] {
  std::array<Variant, std::size(Variants)> order{};
  for (size_t i = 0; i < order.size(); ++i) order[i] = Variants[i].Which;
  return order;
}();

// The transfers in use, part by part: the portable ones until the program
// chooses.
const Kernels::Table* blocks = &Kernels::Portable;
const Kernels::Table* sprites = &Kernels::Portable;
const Kernels::Table* flip = &Kernels::Portable;
Variant selected = Variant::Portable;

const Description* Find(Variant variant) {
  for (const Description& description : Variants) {
    if (description.Which == variant) return &description;
  }
  return nullptr;
}

}  // namespace

// Constant-initialized: tests and benchmarks read it while registering theirs.
constinit const std::span<const Variant> AllVariants{Order};

void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch) {
  blocks->CopyRows(dst, PagePitch, src, srcPitch, width, rows);
}

void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent) {
  sprites->SpriteRows(dst, src, width, rows, srcPitch, transparent);
}

void ShapedSpriteRows(uint8_t* dst, const uint8_t* src, const RowShape* rows, uint32_t left, uint32_t width,
                      uint32_t count, uint32_t srcPitch, uint8_t transparent) {
  sprites->ShapedSpriteRows(dst, src, rows, left, width, count, srcPitch, transparent);
}

namespace {

// The moves of a row's opaque run of n bytes at page and image: as many of
// the widest width that fits as cover it, the last one ending where the run
// ends (it may overlap the one before it, writing the same bytes again).
void AddMoves(Shape& shape, uint32_t page, uint32_t image, uint32_t n) {
  size_t k = 0;
  while (MoveWidths[k] > n) ++k;
  const uint32_t width = MoveWidths[k];
  std::vector<Move>& moves = shape.Moves[k];
  for (uint32_t i = 0; i + width < n; i += width) moves.push_back(Move{page + i, image + i});
  moves.push_back(Move{page + n - width, image + n - width});
}

template <uint32_t Width>
void MakeMoves(uint8_t* dst, const uint8_t* image, const std::vector<Move>& moves) {
  for (const Move& move : moves) std::memcpy(dst + move.Page, image + move.Image, Width);
}

}  // namespace

void Prepare(Shape& shape, const uint8_t* pixels, uint16_t width, uint16_t height, uint8_t transparent) {
  shape.Rows.assign(height, RowShape{0, 0, 1});
  shape.Solid = true;
  for (std::vector<Move>& moves : shape.Moves) moves.clear();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * width;
    uint32_t begin = 0;
    uint32_t end = width;
    while (begin < end && row[begin] == transparent) ++begin;
    while (end > begin && row[end - 1] == transparent) --end;
    const bool solid = std::find(row + begin, row + end, transparent) == row + end;
    shape.Rows[y] = RowShape{static_cast<uint16_t>(begin), static_cast<uint16_t>(end), uint16_t{solid}};
    shape.Solid = shape.Solid && solid;
    if (solid && begin < end) AddMoves(shape, y * PagePitch + begin, y * width + begin, end - begin);
  }
  if (!shape.Solid) {
    for (std::vector<Move>& moves : shape.Moves) moves = {};
  }
  shape.Transparent = transparent;
  shape.Made = true;
}

// Plain moves of fixed widths, the same for every variant: on an Intel Xeon
// they drew the frame's balls faster than any variant's rows (x the memcpy
// bound, portable 0.91 to 0.96, avx2 0.91 to 0.97,
// avx512bw 0.99 to 1.01).
void MovedSprite(uint8_t* dst, const uint8_t* image, const Shape& shape) {
  MakeMoves<16>(dst, image, shape.Moves[0]);
  MakeMoves<8>(dst, image, shape.Moves[1]);
  MakeMoves<4>(dst, image, shape.Moves[2]);
  MakeMoves<2>(dst, image, shape.Moves[3]);
  MakeMoves<1>(dst, image, shape.Moves[4]);
}

void CopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width, uint32_t rows) {
  flip->CopyRows(dst, dstPitch, src, srcPitch, width, rows);
}

void CopyPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right, uint32_t srcPitch,
                    uint32_t width, uint32_t rows) {
  flip->CopyPairedRows(dst, dstPitch, left, right, srcPitch, width, rows);
}

std::string_view Name(Variant variant) {
  const Description* description = Find(variant);
  return description != nullptr ? description->Name : "unknown";
}

std::string_view Needs(Variant variant) {
  const Description* description = Find(variant);
  return description != nullptr ? description->Needs : "";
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
#if HWY_ARCH_WASM
  // A WebAssembly module loads only where the engine runs every instruction
  // in it: the targets compiled in are the ones supported.
  constexpr int64_t targets = HWY_TARGETS;
#else
  // Asked once: Highway asks the processor (CPUID) at every call, which a
  // virtual machine's host answers slowly, and Select may be called often.
  static const int64_t targets = hwy::SupportedTargets();
#endif
  const Description* description = Find(variant);
  return description != nullptr && description->Table != nullptr &&
         (description->Target == 0 || (targets & description->Target) != 0);
}

Variant Best() {
  for (auto it = AllVariants.rbegin(); it != AllVariants.rend(); ++it) {
    if (Supported(*it)) return *it;
  }
  return Variant::Portable;
}

Processor ThisProcessor() {
#if HWY_ARCH_X86
  // Asked once, as the targets are.
  static const Processor processor = [] {
    static char vendor[13] = {};
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d) == 0) return Processor{};
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return Processor{vendor, 0};
    uint32_t family = (a >> 8) & 0xF;
    if (family == 0xF) family += (a >> 20) & 0xFF;
    return Processor{vendor, family};
  }();
  return processor;
#else
  return Processor{};
#endif
}

std::string_view Name(Part part) {
  switch (part) {
    case Part::Blocks: return "title blocks";
    case Part::Sprites: return "sprites";
    case Part::Flip: return "flip";
  }
  return "unknown";
}

Variant PartFrom(Variant variant, Part part, const Processor& processor) {
  for (const FamilyPath& path : FamilyPaths) {
    if (path.Selected == variant && path.Drawn == part && path.Vendor == processor.Vendor &&
        path.Family == processor.Family && Supported(path.From)) {
      return path.From;
    }
  }
  return variant;
}

bool Select(Variant variant, const Processor& processor) {
  if (!Supported(variant)) return false;
  blocks = Find(PartFrom(variant, Part::Blocks, processor))->Table;
  sprites = Find(PartFrom(variant, Part::Sprites, processor))->Table;
  flip = Find(PartFrom(variant, Part::Flip, processor))->Table;
  selected = variant;
  return true;
}

bool Select(Variant variant) { return Select(variant, ThisProcessor()); }

Variant Selected() { return selected; }

}  // namespace Video13h::RowTransfer
#endif  // HWY_ONCE
