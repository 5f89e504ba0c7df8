// SPDX-License-Identifier: MIT
// The blitters' row transfers: the one hot loop of the drawing, kept in one
// place so that it can be chosen for the processor.
//
// Every variant writes exactly the bytes that the transfers as written write
// (4-byte moves for opaque rows, 2-pixel reads with a test per pixel for
// transparent rows) and leaves every other byte as it was; they differ only
// in the width of the units they move. Sources and destinations never
// overlap. No variant reads a source byte outside the rows it was given.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Video13h::RowTransfer {

// Opaque rows: for each of rows rows, copies width bytes from src to dst;
// dst advances by the page's 320 bytes a row, src by srcPitch.
void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch);

// Transparent rows: as BlockRows, but a source byte equal to transparent
// leaves the page's byte as it was.
void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent);

// Opaque rows with any destination pitch: the flip's copies into the video
// window (two 320-byte halves of a 640-byte screen row, or one span).
void CopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width,
              uint32_t rows);

// Two sources side by side: for each of rows rows, width bytes from left and
// then width bytes from right at dst; dst advances by dstPitch, left and
// right by srcPitch. The flip's screen rows made of two quadrants' rows.
void CopyPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right,
                    uint32_t srcPitch, uint32_t width, uint32_t rows);

// The processor-specific versions, one kernel table each. The program
// chooses one when it starts (the best that the processor runs, unless told
// otherwise); until then the transfers are the portable ones. Tests and
// benchmarks may choose another.
enum class Variant : uint8_t {
  Portable,  // plain C++: word-wide moves and tests, any processor
  Sse2,      // 16-byte moves, compare-and-blend (every x86-64)
  Avx2,      // 32-byte moves, compare-and-blend
  Avx512,    // 64-byte moves, masked byte stores (AVX-512BW)
  Neon,      // 16-byte moves, compare-and-blend (every AArch64)
  Sve,       // moves of the processor's vector length, masked byte stores
  Sve2,      // as Sve, for processors with SVE2
};
// The variants of this build's processor family, from the slowest to the
// fastest.
#if defined(__x86_64__) || defined(__i386__)
constexpr std::array<Variant, 4> AllVariants{Variant::Portable, Variant::Sse2, Variant::Avx2,
                                             Variant::Avx512};
#elif defined(__aarch64__)
constexpr std::array<Variant, 4> AllVariants{Variant::Portable, Variant::Neon, Variant::Sve, Variant::Sve2};
#else
constexpr std::array<Variant, 1> AllVariants{Variant::Portable};
#endif

std::string_view Name(Variant variant);
// What the variant needs from the processor ("SSE2", "AVX2 (with ...)", "SVE");
// empty for the portable one.
std::string_view Needs(Variant variant);
// The variant of that name; false when there is none.
bool FindByName(std::string_view name, Variant& variant);
// Whether this processor (and this build) can run the variant.
bool Supported(Variant variant);
// The fastest supported variant: the one chosen when nothing else is.
Variant Best();
// Makes the transfers use variant; false, changing nothing, when it is not
// supported.
bool Select(Variant variant);
// The variant in use.
Variant Selected();

}  // namespace Video13h::RowTransfer
