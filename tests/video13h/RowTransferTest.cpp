// SPDX-License-Identifier: MIT
// Every row-transfer variant that this processor supports against the
// blitters written literally: 4-byte moves and the rest for opaque rows,
// 2-pixel reads and a test per pixel for transparent rows, clipped as the
// blitters clip. The bytes written and the bytes left untouched must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "common/TestMachine.h"
#include "literal/LiteralBlit.h"
#include "video13h/RowTransfer.h"
#include "video13h/Video13h.h"

namespace {

using Video13h::ClipRect;
using Video13h::PageBuffer;
using Video13h::Sprite;
namespace RowTransfer = Video13h::RowTransfer;
using RowTransfer::Variant;

// The literal algorithm is the reference (literal/LiteralBlit.h).

// ---- Test material ----------------------------------------------------------

// A block of bytes whose first byte lies at a chosen distance past a 64-byte
// boundary and whose last byte is the last of its allocation, so that the
// sanitizer sees any read past the end.
class Bytes {
 public:
  Bytes(uint32_t size, uint32_t alignment)
      : base_(static_cast<uint8_t*>(::operator new[](alignment + size, std::align_val_t{64}))),
        data_(base_ + alignment) {}
  ~Bytes() { ::operator delete[](base_, std::align_val_t{64}); }
  Bytes(const Bytes&) = delete;
  Bytes& operator=(const Bytes&) = delete;
  uint8_t* data() { return data_; }

 private:
  uint8_t* base_;
  uint8_t* data_;
};

// Pixels of which about `share` in 256 are the transparent colour, the rest
// any other value; a share of 0 or 256 gives rows of one kind only.
void FillPixels(std::mt19937& rng, uint8_t* pixels, uint32_t count, uint8_t transparent, uint32_t share) {
  for (uint32_t i = 0; i < count; ++i) {
    const bool clear = (rng() & 0xFF) < share;
    auto value = static_cast<uint8_t>(rng());
    if (!clear && value == transparent) value = static_cast<uint8_t>(value + 1);
    pixels[i] = clear ? transparent : value;
  }
}

// Random bytes, taken from a random place of a pool made once.
void FillRandom(std::mt19937& rng, uint8_t* bytes, uint32_t count) {
  static const std::vector<uint8_t> pool = [] {
    std::mt19937 poolRng(99);
    std::vector<uint8_t> bytes(1 << 18);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(poolRng());
    return bytes;
  }();
  std::memcpy(bytes, pool.data() + rng() % (pool.size() - count), count);
}

class RowTransferTest : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    if (!RowTransfer::Supported(GetParam())) {
      GTEST_SKIP() << "this processor lacks " << RowTransfer::Name(GetParam());
    }
    ASSERT_TRUE(RowTransfer::Select(GetParam()));
  }
  void TearDown() override { RowTransfer::Select(RowTransfer::Best()); }
};

// Every width 0..70 at every alignment of destination and source within a
// 64-byte line, three rows each, both transfers. The destination is three
// page rows and its neighbours, compared whole.
TEST_P(RowTransferTest, EveryWidthAndAlignmentMatchesTheLiteralRows) {
  std::mt19937 rng(11);
  constexpr uint32_t Rows = 3;
  constexpr uint32_t DestSize = 64 + 320 * Rows + 64;
  std::vector<uint8_t> before(DestSize), expected(DestSize), actual(DestSize);
  for (uint32_t width = 0; width <= 70; ++width) {
    for (uint32_t destAlign = 0; destAlign < 64; ++destAlign) {
      for (uint32_t sourceAlign = 0; sourceAlign < 64; ++sourceAlign) {
        const uint32_t pitch = width + (sourceAlign & 3);
        const uint32_t sourceSize = pitch * (Rows - 1) + width;
        Bytes source(sourceSize, sourceAlign);
        const auto transparent = static_cast<uint8_t>(sourceAlign % 3 == 0 ? 0 : rng());
        FillPixels(rng, source.data(), sourceSize, transparent, (destAlign * 37 + sourceAlign) % 5 * 64);
        FillRandom(rng, before.data(), DestSize);

        for (const bool sprite : {false, true}) {
          expected = before;
          actual = before;
          Bytes dest(DestSize, destAlign);
          std::memcpy(dest.data(), before.data(), DestSize);
          for (uint32_t row = 0; row < Rows; ++row) {
            uint8_t* d = expected.data() + 64 + row * 320;
            const uint8_t* s = source.data() + row * pitch;
            if (sprite) {
              Literal::SpriteRow(d, s, static_cast<int32_t>(width), transparent);
            } else {
              Literal::BlockRow(d, s, static_cast<int32_t>(width));
            }
          }
          if (sprite) {
            RowTransfer::SpriteRows(dest.data() + 64, source.data(), width, Rows, pitch, transparent);
          } else {
            RowTransfer::BlockRows(dest.data() + 64, source.data(), width, Rows, pitch);
          }
          std::memcpy(actual.data(), dest.data(), DestSize);
          ASSERT_EQ(expected, actual) << (sprite ? "SpriteRows" : "BlockRows") << " width " << width
                                      << ", destination at +" << destAlign << ", source at +" << sourceAlign;
        }
      }
    }
  }
}

// Random sprites at random places in random clip windows over random pages,
// drawn by the blitters (Video13h::DrawBlock and DrawSprite, which clip and
// hand the rows to the variant in use) and by the literal algorithm.
TEST_P(RowTransferTest, BlittersMatchTheLiteralAlgorithmOnRandomScenes) {
  TestMachine::Fresh();
  std::mt19937 rng(1234);
  auto page = std::make_unique<PageBuffer>();
  auto expected = std::make_unique<PageBuffer>();
  for (int round = 0; round < 3000; ++round) {
    const auto width = static_cast<uint16_t>(rng() % 71);
    const auto height = static_cast<uint16_t>(round % 10 == 0 ? rng() % 3 : rng() % 45);
    const uint32_t size = uint32_t{width} * height;
    Bytes pixels(size, rng() % 64);
    const auto transparent = static_cast<uint8_t>(round % 2 == 0 ? 0 : rng());
    FillPixels(rng, pixels.data(), size, transparent, rng() % 5 * 64);
    const Sprite sprite{width, height, size == 0 ? nullptr : pixels.data()};

    int16_t x1 = static_cast<int16_t>(rng() % 320), x2 = static_cast<int16_t>(rng() % 320);
    int16_t y1 = static_cast<int16_t>(rng() % 200), y2 = static_cast<int16_t>(rng() % 200);
    if (round % 4 == 0) x1 = 0, x2 = 319, y1 = 0, y2 = 199;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const ClipRect clip{x1, x2, y1, y2};
    const auto x = static_cast<int16_t>(static_cast<int32_t>(rng() % 420) - 80);
    const auto y = static_cast<int16_t>(static_cast<int32_t>(rng() % 270) - 50);

    FillRandom(rng, page->data(), Video13h::PageBytes);
    *expected = *page;
    const bool transparentMode = round % 3 != 0;
    Literal::Blit(expected->data(), clip, x, y, sprite.Width, sprite.Height, sprite.Pixels, transparentMode,
                  transparent);

    Video13h::ActivePage = page.get();
    Video13h::ClipWindow = clip;
    if (transparentMode) {
      Video13h::DrawSprite(x, y, transparent, sprite);
    } else {
      Video13h::DrawBlock(x, y, sprite);
    }
    ASSERT_TRUE(*expected == *page) << (transparentMode ? "DrawSprite " : "DrawBlock ") << width << " x " << height
                                    << " at (" << x << ", " << y << ") in (" << x1 << ".." << x2 << ", " << y1 << ".."
                                    << y2 << ")";
  }
  Video13h::ActivePage = nullptr;
}

// Images whose rows are prepared (as LoadSprite prepares them): runs of
// opaque pixels with and without holes, empty rows, images without any
// opaque pixel, widths 1 to 130, drawn again and again at random places in
// random clip windows, with the colour they were prepared for (at their first
// draw) and with other colours, which take the rows without a shape. Images
// without holes drawn with nothing cut are drawn from their moves.
TEST_P(RowTransferTest, PreparedImagesMatchTheLiteralAlgorithm) {
  TestMachine::Fresh();
  std::mt19937 rng(4321);
  auto page = std::make_unique<PageBuffer>();
  auto expected = std::make_unique<PageBuffer>();
  for (int image = 0; image < 300; ++image) {
    const auto width = static_cast<uint16_t>(1 + rng() % 130);
    const auto height = static_cast<uint16_t>(1 + rng() % 45);
    const uint32_t size = uint32_t{width} * height;
    Bytes pixels(size, rng() % 64);
    const auto key = static_cast<uint8_t>(image % 3 == 0 ? 0 : rng());
    const uint32_t kind = rng() % 4;  // 0: discs, 1: discs with holes, 2: random, 3: nothing opaque
    for (uint32_t j = 0; j < height; ++j) {
      const double dy = (j + 0.5) / height * 2 - 1;
      for (uint32_t i = 0; i < width; ++i) {
        const double dx = (i + 0.5) / width * 2 - 1;
        bool opaque = dx * dx + dy * dy <= 1 && j % 7 != 3;  // every seventh row empty
        if (kind == 1 && rng() % 9 == 0) opaque = false;
        if (kind == 2) opaque = rng() % 3 != 0;
        if (kind == 3) opaque = false;
        auto value = static_cast<uint8_t>(rng());
        if (value == key) value = static_cast<uint8_t>(value + 1);
        pixels.data()[j * width + i] = opaque ? value : key;
      }
    }
    Sprite sprite{width, height, pixels.data()};
    Video13h::PrepareSprite(sprite);
    ASSERT_NE(sprite.Rows, nullptr);
    for (int draw = 0; draw < 20; ++draw) {
      // The first draw prepares the rows for its colour.
      const auto transparent = static_cast<uint8_t>(draw % 5 == 4 ? key + 1 + rng() % 255 : key);
      int16_t x1 = static_cast<int16_t>(rng() % 320), x2 = static_cast<int16_t>(rng() % 320);
      int16_t y1 = static_cast<int16_t>(rng() % 200), y2 = static_cast<int16_t>(rng() % 200);
      if (draw % 4 == 0) x1 = 0, x2 = 319, y1 = 0, y2 = 199;
      if (x1 > x2) std::swap(x1, x2);
      if (y1 > y2) std::swap(y1, y2);
      const ClipRect clip{x1, x2, y1, y2};
      auto x = static_cast<int16_t>(static_cast<int32_t>(rng() % 480) - 140);
      auto y = static_cast<int16_t>(static_cast<int32_t>(rng() % 270) - 50);
      if (draw == 0) x = 5, y = 5;  // in sight: the draw that prepares

      FillRandom(rng, page->data(), Video13h::PageBytes);
      *expected = *page;
      Literal::Blit(expected->data(), clip, x, y, width, height, pixels.data(), true, transparent);
      Video13h::ActivePage = page.get();
      Video13h::ClipWindow = clip;
      Video13h::DrawSprite(x, y, transparent, sprite);
      ASSERT_TRUE(*expected == *page) << "image " << image << " (" << width << " x " << height << ", kind " << kind
                                      << ", prepared for " << int{key} << ") drawn with " << int{transparent} << " at ("
                                      << x << ", " << y << ") in (" << x1 << ".." << x2 << ", " << y1 << ".." << y2
                                      << ")";
    }
    if (kind == 0 || kind == 3) {
      EXPECT_TRUE(sprite.Rows->Solid) << "image " << image << ", kind " << kind;
    }
    EXPECT_TRUE(sprite.Rows->Made);
    EXPECT_EQ(sprite.Rows->Transparent, key);
    EXPECT_EQ(sprite.Rows->Rows.size(), height);
    Video13h::ReleaseRows(sprite);
    EXPECT_EQ(sprite.Rows, nullptr);
  }
  Video13h::ActivePage = nullptr;
}

// The flip's copies: any destination pitch, widths from none to more than a
// screen row, every byte of each row and nothing around it; single rows and
// rows made of two sources side by side.
TEST_P(RowTransferTest, CopyRowsCopiesExactlyTheRows) {
  std::mt19937 rng(7);
  for (int round = 0; round < 800; ++round) {
    const bool paired = round % 2 != 0;
    const uint32_t width = round < 400 ? static_cast<uint32_t>(round / 2) : rng() % 700;
    const uint32_t rows = 1 + rng() % 4;
    const uint32_t destPitch = (paired ? 2 * width : width) + rng() % 70;
    const uint32_t sourcePitch = width + rng() % 9;
    const uint32_t destSize = destPitch * rows + 32;
    const uint32_t sourceSize = sourcePitch * (rows - 1) + width;
    Bytes left(sourceSize, rng() % 64);
    Bytes right(sourceSize, rng() % 64);
    FillRandom(rng, left.data(), sourceSize);
    FillRandom(rng, right.data(), sourceSize);
    Bytes dest(destSize, rng() % 64);
    std::vector<uint8_t> expected(destSize);
    FillRandom(rng, expected.data(), destSize);
    std::memcpy(dest.data(), expected.data(), destSize);
    for (uint32_t row = 0; row < rows; ++row) {
      uint8_t* d = expected.data() + 16 + row * destPitch;
      std::memcpy(d, left.data() + row * sourcePitch, width);
      if (paired) std::memcpy(d + width, right.data() + row * sourcePitch, width);
    }
    if (paired) {
      RowTransfer::CopyPairedRows(dest.data() + 16, destPitch, left.data(), right.data(), sourcePitch, width, rows);
    } else {
      RowTransfer::CopyRows(dest.data() + 16, destPitch, left.data(), sourcePitch, width, rows);
    }
    ASSERT_EQ(0, std::memcmp(expected.data(), dest.data(), destSize))
        << (paired ? "paired, " : "") << "width " << width << ", " << rows << " rows, pitches " << destPitch << " and "
        << sourcePitch;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, RowTransferTest, ::testing::ValuesIn(RowTransfer::AllVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           return std::string(RowTransfer::Name(info.param));
                         });

TEST(RowTransferChoice, TheBestSupportedVariantIsChosenAndOthersCanBeForced) {
  EXPECT_TRUE(RowTransfer::Supported(Variant::Portable));
  const Variant best = RowTransfer::Best();
  EXPECT_TRUE(RowTransfer::Supported(best));
  for (const Variant v : RowTransfer::AllVariants) {
    if (static_cast<int>(v) > static_cast<int>(best)) {
      EXPECT_FALSE(RowTransfer::Supported(v));
    }
  }
  ASSERT_TRUE(RowTransfer::Select(Variant::Portable));
  EXPECT_EQ(Variant::Portable, RowTransfer::Selected());
  for (const Variant v : RowTransfer::AllVariants) {
    if (!RowTransfer::Supported(v)) {
      EXPECT_FALSE(RowTransfer::Select(v));
      EXPECT_EQ(Variant::Portable, RowTransfer::Selected());
    }
  }
  ASSERT_TRUE(RowTransfer::Select(best));
  EXPECT_EQ(best, RowTransfer::Selected());
}

// A processor family that draws a part with another variant's rows (an AMD
// Zen 4's title blocks with avx2's 32-byte lines under avx512bw) still draws
// the literal bytes, and the parts it does not name keep the variant's rows.
TEST(RowTransferChoice, AFamilysPreferredPartsDrawTheLiteralBytes) {
  const RowTransfer::Processor zen4{"AuthenticAMD", 25};
  if (!RowTransfer::Supported(Variant::Avx512)) GTEST_SKIP() << "this processor lacks avx512bw";
  EXPECT_EQ(Variant::Avx2, RowTransfer::PartFrom(Variant::Avx512, RowTransfer::Part::Blocks, zen4));
  EXPECT_EQ(Variant::Avx512, RowTransfer::PartFrom(Variant::Avx512, RowTransfer::Part::Flip, zen4));
  EXPECT_EQ(Variant::Avx512, RowTransfer::PartFrom(Variant::Avx512, RowTransfer::Part::Blocks,
                                                   RowTransfer::Processor{"GenuineIntel", 6}));
  ASSERT_TRUE(RowTransfer::Select(Variant::Avx512, zen4));
  std::mt19937 rng(25);
  constexpr uint32_t Rows = 4;
  for (const uint32_t width : {1u, 33u, 64u, 100u, 319u, 320u}) {
    for (const uint32_t destAlign : {0u, 1u, 31u, 32u, 63u}) {
      std::vector<uint8_t> source(width * Rows), expected(64 + 320 * Rows + 64);
      FillRandom(rng, source.data(), static_cast<uint32_t>(source.size()));
      FillRandom(rng, expected.data(), static_cast<uint32_t>(expected.size()));
      Bytes dest(static_cast<uint32_t>(expected.size()), destAlign);
      std::memcpy(dest.data(), expected.data(), expected.size());
      for (uint32_t row = 0; row < Rows; ++row) {
        Literal::BlockRow(expected.data() + 64 + row * 320, source.data() + row * width, static_cast<int32_t>(width));
      }
      RowTransfer::BlockRows(dest.data() + 64, source.data(), width, Rows, width);
      ASSERT_EQ(0, std::memcmp(expected.data(), dest.data(), expected.size()))
          << "width " << width << ", destination at +" << destAlign;
    }
  }
  RowTransfer::Select(RowTransfer::Best());
}

}  // namespace
