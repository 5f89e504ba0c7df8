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
#include <span>
#include <string_view>
#include <vector>

namespace Video13h::RowTransfer {

// The bytes from one row of a page to the next.
constexpr uint32_t PagePitch = 320;

// Opaque rows: for each of rows rows, copies width bytes from src to dst;
// dst advances by the page's pitch, src by srcPitch.
void BlockRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch);

// Transparent rows: as BlockRows, but a source byte equal to transparent
// leaves the page's byte as it was. Without masked stores, a row's units are
// blended with the page's bytes whatever they hold (no test per unit), and a
// row of up to two units loads all its bytes before its first store.
void SpriteRows(uint8_t* dst, const uint8_t* src, uint32_t width, uint32_t rows, uint32_t srcPitch,
                uint8_t transparent);

// An image's rows as one transparent colour leaves them, worked out once per
// image (Prepare) so that the sprite rows need not find them again on every
// draw: where each row's opaque pixels begin and end, and whether any
// transparent pixel lies between. The pixels it was made from must not
// change while it is used.
struct RowShape {
  uint16_t Begin;  // the row's first opaque pixel; Begin == End: none
  uint16_t End;    // one past its last opaque pixel
  uint16_t Solid;  // 1: every pixel from Begin to End - 1 is opaque
};
static_assert(sizeof(RowShape) == 6);

// A move of a fixed number of bytes: from Image bytes past the image's first
// pixel to Page bytes past the page's pixel under it.
struct Move {
  uint32_t Page;
  uint32_t Image;
};

// The widths of the moves, widest first.
inline constexpr std::array<uint32_t, 5> MoveWidths{16, 8, 4, 2, 1};

struct Shape {
  bool Made = false;           // false until the first Prepare
  uint8_t Transparent = 0;     // the colour the rows were worked out for
  std::vector<RowShape> Rows;  // one per row of the image, from the top
  // Whether no row has a hole; then Moves draw the whole image: each row's
  // opaque run in one or two moves of the widest width that fits it (more
  // for a run wider than 32 bytes), the moves of MoveWidths[k] in Moves[k].
  bool Solid = false;
  std::array<std::vector<Move>, MoveWidths.size()> Moves;
};

// Works out shape's rows from an image of width x height pixels, rows
// `width` bytes apart, for the transparent colour.
void Prepare(Shape& shape, const uint8_t* pixels, uint16_t width, uint16_t height, uint8_t transparent);

// Draws a whole image of solid rows (shape.Solid), none of it cut, from its
// moves: dst is the page's pixel under the image's first, image that pixel.
// Writes exactly the bytes that SpriteRows writes for the colour shape was
// made for. The moves need no test on a row's length, which the rows do.
void MovedSprite(uint8_t* dst, const uint8_t* image, const Shape& shape);

// As SpriteRows, for rows of an image that shape describes, drawn with the
// colour it was made for: src is the pixel in column left of the row that
// rows[0] describes, and the rows are cut to columns left .. left + width - 1.
// Writes exactly the bytes that SpriteRows writes.
void ShapedSpriteRows(uint8_t* dst, const uint8_t* src, const RowShape* rows, uint32_t left, uint32_t width,
                      uint32_t count, uint32_t srcPitch, uint8_t transparent);

// Opaque rows with any destination pitch: the flip's copies into the video
// window (two 320-byte halves of a 640-byte screen row, or one span).
void CopyRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t width, uint32_t rows);

// Two sources side by side: for each of rows rows, width bytes from left and
// then width bytes from right at dst; dst advances by dstPitch, left and
// right by srcPitch. The flip's screen rows made of two quadrants' rows.
void CopyPairedRows(uint8_t* dst, uint32_t dstPitch, const uint8_t* left, const uint8_t* right, uint32_t srcPitch,
                    uint32_t width, uint32_t rows);

// The processor-specific versions, one kernel table each. The program
// chooses one when it starts (the best that the processor runs, unless told
// otherwise); until then the transfers are the portable ones. Tests and
// benchmarks may choose another. Each variant of this build's processor
// family is described once, by one row in RowTransfer.cpp: its name, what it
// needs from the processor, its kernel table and its Highway target.
enum class Variant : uint8_t { Portable, Avx2, Avx512, Neon, Sve, Sve2, Wasm };
// The variants of this build's processor family, from the slowest to the
// fastest on every processor measured.
extern const std::span<const Variant> AllVariants;

// The variant's name ("portable", "avx2", ...); "unknown" for a variant of
// another processor family.
std::string_view Name(Variant variant);
// What the variant needs from the processor ("AVX2 (with ...)", "SVE");
// empty for the portable one and for a variant of another family.
std::string_view Needs(Variant variant);
// The variant of that name; false when there is none.
bool FindByName(std::string_view name, Variant& variant);
// Whether this processor (and this build) can run the variant.
bool Supported(Variant variant);
// The fastest supported variant: the one chosen when nothing else is.
Variant Best();

// A processor as the choice sees it: its maker ("GenuineIntel",
// "AuthenticAMD", as the processor names itself) and its family number.
struct Processor {
  std::string_view Vendor;
  uint32_t Family = 0;
};
// The processor this runs on; an empty vendor where none is known.
Processor ThisProcessor();

// The parts of a frame, each drawn by its own rows.
enum class Part : uint8_t { Blocks, Sprites, Flip };
// The part's name ("title blocks", "sprites", "flip").
std::string_view Name(Part part);
// The variant whose rows draw part when variant is selected on processor: the
// variant itself, unless a row of the family table in RowTransfer.cpp says
// that this processor family draws the part faster with another.
Variant PartFrom(Variant variant, Part part, const Processor& processor);

// Makes the transfers use variant on this processor; false, changing
// nothing, when it is not supported.
bool Select(Variant variant);
// As Select, with the parts taken as processor's family prefers them (tests).
bool Select(Variant variant, const Processor& processor);
// The variant in use.
Variant Selected();

}  // namespace Video13h::RowTransfer
