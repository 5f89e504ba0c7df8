// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/SceneFiles.h"
#include "common/TestMachine.h"
#include "video13h/Video13h.h"

namespace {

using Video13h::Sprite;

const std::string Name = ".\\GFX\\TEST.CLB";
const std::string OpenFailure = "Video13hSystemError at: Error occurred when trying to load \"" + Name + "\".\n";
const std::string NotAnImage = "Video13hSystemError at: \"" + Name + "\" is not an PIXFORGE-File.\n";
const std::string BadNumber = "Video13hSystemError at: Error in loading PIXFORGE-File.\n";

std::string Pixels(std::size_t count) {
  std::string bytes;
  for (std::size_t k = 0; k < count; ++k) bytes.push_back(static_cast<char>(1 + k % 200));
  return bytes;
}

class SpriteFileTest : public ::testing::Test {
 protected:
  void SetUp() override { TestMachine::Fresh(); }

  void Write(const std::string& bytes) { TestMachine::WriteFile(files.Path() / "GFX" / "TEST.CLB", bytes); }

  // Loads the file, which must succeed, into a fresh sprite.
  Sprite Load(const std::string& bytes) {
    Write(bytes);
    Sprite sprite{};
    const int code = TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(Name, sprite); });
    EXPECT_EQ(code, -1) << Platform::ConsoleTakeCaptured();
    return sprite;
  }

  // Loads the file, which must end the program; returns the console text.
  std::string Fail(const std::string& bytes, int expectedCode = 1) {
    Write(bytes);
    Platform::ConsoleTakeCaptured();
    Sprite sprite{};
    EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(Name, sprite); }), expectedCode);
    return Platform::ConsoleTakeCaptured();
  }

  TestMachine::SceneFiles files;
};

TEST_F(SpriteFileTest, LoadsATwoByTwoImageAndFreeSpriteGivesTheBlockBack) {
  const int32_t freeBefore = Platform::MemAvail();
  Sprite sprite = Load(
      "\x01\x02\x03\x04"
      "DIMS:0 0 1 1");
  EXPECT_EQ(sprite.Width, 2);
  EXPECT_EQ(sprite.Height, 2);
  ASSERT_NE(sprite.Pixels, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(sprite.Pixels), 4), "\x01\x02\x03\x04");
  EXPECT_EQ(Platform::MemAvail(), freeBefore - 4);  // the shape of its rows lies outside the heap
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
  ASSERT_NE(sprite.Rows, nullptr);
  EXPECT_FALSE(sprite.Rows->Made);  // until the first draw

  Video13h::FreeSprite(sprite);
  EXPECT_EQ(sprite.Width, 0);
  EXPECT_EQ(sprite.Height, 0);
  EXPECT_EQ(sprite.Pixels, nullptr);
  EXPECT_EQ(sprite.Rows, nullptr);
  EXPECT_EQ(Platform::MemAvail(), freeBefore);
  Video13h::FreeSprite(sprite);  // an empty sprite: nothing happens
  EXPECT_EQ(Platform::MemAvail(), freeBefore);
}

TEST_F(SpriteFileTest, ReadsTheFourNumbersAsX1Y1X2Y2InEveryAcceptedSpelling) {
  const struct {
    const char* Trailer;
    uint16_t Width, Height;
  } cases[] = {
      {"DIMS:10 20 19 39", 10, 20},
      {"DIMS:10 20 19 39 ", 10, 20},
      {"DIMS:0 0 1 1 \r\n", 2, 2},  // a blank ends the last number before the line end
      {"DIMS:0 0 $13F 0", 320, 1},
      {"DIMS:0 0 $13f 0", 320, 1},
      {"DIMS:0 0 123456 0", 12346, 1},  // only the first five characters count
      {"DIMS:+7 0 9 0", 3, 1},
      {"DIMS:0 -1 2 0", 3, 2},  // -1 is FFFFh: 0 - FFFFh + 1 = 2
      {"DIMS:0 0 00003 00000 trailing text", 4, 1},
  };
  for (const auto& c : cases) {
    TestMachine::Fresh();
    const std::string pixels = Pixels(std::size_t{c.Width} * c.Height);
    Sprite sprite = Load(pixels + c.Trailer);
    EXPECT_EQ(sprite.Width, c.Width) << c.Trailer;
    EXPECT_EQ(sprite.Height, c.Height) << c.Trailer;
    ASSERT_NE(sprite.Pixels, nullptr) << c.Trailer;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sprite.Pixels), pixels.size()), pixels) << c.Trailer;
    Video13h::FreeSprite(sprite);
  }
}

TEST_F(SpriteFileTest, NumbersThatDoNotConvertAreRefused) {
  for (const char* trailer :
       {"DIMS: 0 0 1 1", "DIMS:0  0 1 1", "DIMS:0 0 1 1\r\n", "DIMS:0 0 1 x", "DIMS:0 0 $ 1", "DIMS:0 0 - 1"}) {
    TestMachine::Fresh();
    EXPECT_EQ(Fail(std::string("\x05\x06\x07\x08", 4) + trailer), BadNumber) << trailer;
  }
}

TEST_F(SpriteFileTest, FilesWithoutACompleteTrailerAreNoImageFiles) {
  const std::string cases[] = {
      "",                          // empty
      "DIMS",                      // too short to hold the tag
      Pixels(200),                 // no tag at all
      Pixels(4) + "dims:0 0 1 1",  // the tag is case-sensitive
      Pixels(6) + "DIMS:1 2 3",    // three numbers only
      Pixels(6) + "DIMS:1 2 3 ",   // the fourth never comes
  };
  for (const std::string& bytes : cases) {
    TestMachine::Fresh();
    EXPECT_EQ(Fail(bytes), NotAnImage) << bytes.size() << " bytes";
  }
}

TEST_F(SpriteFileTest, TheTagMustStartWithinTheLast50Bytes) {
  // 4 pixels, filler, the trailer and padding: the tag's offset from the end
  // is 13 bytes of trailer plus the padding.
  const std::string head = Pixels(4) + std::string(100, 'f');
  const std::string trailer = "DIMS:0 0 1 1 ";
  Sprite sprite = Load(head + trailer + std::string(50 - trailer.size(), 'p'));  // at S - 50
  EXPECT_EQ(sprite.Width, 2);
  Video13h::FreeSprite(sprite);

  EXPECT_EQ(Fail(head + trailer + std::string(51 - trailer.size(), 'p')), NotAnImage);  // at S - 51

  // A second tag after one that lies too early is taken.
  TestMachine::Fresh();
  sprite = Load(head + trailer + std::string(10, 'p') + "DIMS:0 0 2 0 " + std::string(30, 'p'));
  EXPECT_EQ(sprite.Width, 3);
  EXPECT_EQ(sprite.Height, 1);
  Video13h::FreeSprite(sprite);
}

TEST_F(SpriteFileTest, AnEmptyImageTakesNoBlockAndMayBeLoadedAgain) {
  const int32_t freeBefore = Platform::MemAvail();
  Write("DIMS:5 0 4 0");  // x2 = x1 - 1: Width 0; only the "D" after no pixels is read
  Sprite sprite{};
  Video13h::LoadSprite(Name, sprite);
  EXPECT_EQ(sprite.Width, 0);
  EXPECT_EQ(sprite.Height, 1);
  EXPECT_EQ(sprite.Pixels, nullptr);
  EXPECT_EQ(sprite.Rows, nullptr);
  EXPECT_EQ(Platform::MemAvail(), freeBefore);
  Video13h::LoadSprite(Name, sprite);  // Pixels is null: allowed without FreeSprite
  Video13h::FreeSprite(sprite);
  EXPECT_EQ(Platform::MemAvail(), freeBefore);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
}

TEST_F(SpriteFileTest, ImagesOfMoreThan65535PixelsAreRefused) {
  // 256 x 257 would get a block of 256 bytes; 256 x 256 one of none.
  EXPECT_EQ(Fail(Pixels(10) + "DIMS:0 0 255 256"), NotAnImage);
  TestMachine::Fresh();
  EXPECT_EQ(Fail(Pixels(10) + "DIMS:0 0 255 255"), NotAnImage);
  TestMachine::Fresh();
  EXPECT_EQ(Fail(Pixels(10) + "DIMS:0 0 -2 1"), NotAnImage);  // 65535 x 2
  TestMachine::Fresh();
  Sprite sprite = Load(Pixels(65535) + "DIMS:0 0 65534 0");  // the largest that fits
  EXPECT_EQ(sprite.Width, 65535);
  Video13h::FreeSprite(sprite);
}

TEST_F(SpriteFileTest, FilesThatCannotBeOpenedForReadingAndWritingGetTheOpenFailureMessage) {
  Sprite sprite{};
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(Name, sprite); }), 1);  // no such file
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), OpenFailure);

  TestMachine::Fresh();
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(".\\NODIR\\TEST.CLB", sprite); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(),
            "Video13hSystemError at: Error occurred when trying to load \".\\NODIR\\TEST.CLB\".\n");

  // Readable but without a write permission bit: read-only, even for root.
  TestMachine::Fresh();
  Write(Pixels(4) + "DIMS:0 0 1 1");
  ASSERT_EQ(::chmod((files.Path() / "GFX" / "TEST.CLB").c_str(), 0444), 0);
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(Name, sprite); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), OpenFailure);

  TestMachine::Fresh();
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(".\\GFX", sprite); }), 1);  // a directory
  EXPECT_EQ(Platform::ConsoleTakeCaptured(),
            "Video13hSystemError at: Error occurred when trying to load \".\\GFX\".\n");

  // The message is cut with the text it is in.
  TestMachine::Fresh();
  const std::string longName = ".\\" + std::string(240, 'N') + ".CLB";
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(longName, sprite); }), 1);
  const std::string line = "Error occurred when trying to load \"" + longName + "\".";
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: " + line.substr(0, 255) + "\n");
}

TEST_F(SpriteFileTest, ASpriteThatHoldsPixelsIsNotLoadedAgain) {
  Sprite sprite = Load(Pixels(4) + "DIMS:0 0 1 1");
  Platform::ConsoleTakeCaptured();
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadSprite(Name, sprite); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: Trying to load a Sprite in an exiting one!\n");
}

TEST_F(SpriteFileTest, TooFewPixelBytesAreRunTimeError100) {
  // 5 x 5 pixels announced, but the file holds 17 bytes in all.
  EXPECT_EQ(Fail(Pixels(5) + "DIMS:0 0 4 4", 100), "Runtime error 100 at 0000:0000.\n");
  // Exactly Width x Height bytes and nothing after them: the extra byte is missing.
  TestMachine::Fresh();
  EXPECT_EQ(Fail(std::string("DIMS:0 0 13 0"), 100), "Runtime error 100 at 0000:0000.\n");
}

}  // namespace
