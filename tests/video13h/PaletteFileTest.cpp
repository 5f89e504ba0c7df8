// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/SceneFiles.h"
#include "common/TestMachine.h"
#include "video13h/Video13h.h"

namespace {

// The DOS-style name the loader is given; Write below places the file at the matching
// PAL/QUILX.PAL under the scene directory.
const std::string Name = ".\\PAL\\QUILX.PAL";
const std::string Failure = "Video13hSystemError at: Error occurred when trying to load \".\\PAL\\QUILX.PAL\".\n";

// Byte k is (7k + 3) mod 256. Because 7 is odd, any 256 consecutive bytes are all different, so a
// byte read from the wrong place shows up.
std::string FileBytes(std::size_t size) {
  std::string bytes;
  for (std::size_t k = 0; k < size; ++k) bytes.push_back(static_cast<char>((k * 7 + 3) % 256));
  return bytes;
}

class PaletteFileTest : public ::testing::Test {
 protected:
  void SetUp() override { TestMachine::Fresh(); }
  void Write(const std::string& bytes) { TestMachine::WriteFile(files.Path() / "PAL" / "QUILX.PAL", bytes); }

  TestMachine::SceneFiles files;
};

// The file holds a red, green, blue triplet per entry, and the palette keeps three planes of 256:
// red at i, green at 256 + i, blue at 512 + i. Entry 1's red comes from file byte 3, which is 7*3
// + 3 = 24.
TEST_F(PaletteFileTest, SplitsTheFileIntoRedGreenAndBluePlanes) {
  for (const std::size_t size : {768u, 800u}) {  // bytes past 767 are not read
    TestMachine::Fresh();
    const std::string bytes = FileBytes(size);
    Write(bytes);
    Video13h::Palette palette{};
    Video13h::LoadPalette(Name, palette);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(palette[i], static_cast<uint8_t>(bytes[3 * i])) << i;
      ASSERT_EQ(palette[256 + i], static_cast<uint8_t>(bytes[3 * i + 1])) << i;
      ASSERT_EQ(palette[512 + i], static_cast<uint8_t>(bytes[3 * i + 2])) << i;
    }
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
    EXPECT_EQ(Platform::IoResult(), 0);
  }
}

// Files of 767, 1 and 0 bytes, and a missing file, all end the program with exit code 1 and the
// same message naming the file.
TEST_F(PaletteFileTest, AShortEmptyOrMissingFileEndsTheProgram) {
  for (const std::size_t size : {767u, 1u, 0u}) {
    TestMachine::Fresh();
    Write(FileBytes(size));
    Video13h::Palette palette{};
    EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadPalette(Name, palette); }), 1) << size;
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), Failure) << size;
  }
  TestMachine::Fresh();
  std::remove((files.Path() / "PAL" / "QUILX.PAL").c_str());
  Video13h::Palette palette{};
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::LoadPalette(Name, palette); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), Failure);
}

// For each of the 256 entries in turn, SetPalette writes the index to port 03C8 and then red,
// green and blue to 03C9. It reads the palette without changing it.
TEST_F(PaletteFileTest, SetPaletteWritesEveryEntryWithItsOwnIndexInOrder) {
  Video13h::Palette palette{};
  for (int k = 0; k < 768; ++k) palette[k] = static_cast<uint8_t>(k * 13 + 1);
  // Entry 5's planes get 10, 20 and 30. The trace must show these as 03C8 05 followed by 0A, 14,
  // 1E, and the DAC must hold them afterwards.
  palette[5] = 10;
  palette[261] = 20;
  palette[517] = 30;
  palette[255] = 200;  // above 63: written to the port unchanged
  const Video13h::Palette copy = palette;
  Platform::TraceTakeKept();
  Video13h::SetPalette(palette);

  std::string expected;
  char line[32];
  for (int i = 0; i < 256; ++i) {
    std::snprintf(line, sizeof line, "out 03C8 %02X\n", i);
    expected += line;
    for (const int plane : {0, 256, 512}) {
      std::snprintf(line, sizeof line, "out 03C9 %02X\n", palette[plane + i]);
      expected += line;
    }
  }
  const std::string trace = Platform::TraceTakeKept();
  EXPECT_EQ(trace, expected);
  EXPECT_NE(trace.find("out 03C9 C8\n"), std::string::npos);
  EXPECT_NE(trace.find("out 03C8 05\nout 03C9 0A\nout 03C9 14\nout 03C9 1E\n"), std::string::npos);
  EXPECT_TRUE(palette == copy);
  const Platform::DacColour entry5 = Platform::DacEntry(5);
  EXPECT_EQ(entry5.Red, 10);
  EXPECT_EQ(entry5.Green, 20);
  EXPECT_EQ(entry5.Blue, 30);
}

}  // namespace
