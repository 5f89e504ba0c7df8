// SPDX-License-Identifier: MIT
// A terminal's bytes as keys: the escape sequences of the keys without a
// character code become 0 and the PC scan code.
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard/KeyEscapes.h"

namespace {

// The keys of the bytes, with a pause (the escape wait running out) at the end.
std::string Keys(const std::string& bytes) {
  Platform::EscapeDecoder decoder;
  std::string keys;
  for (const char byte : bytes) Platform::EscapeFeed(decoder, static_cast<uint8_t>(byte), keys);
  Platform::EscapeTimeout(decoder, keys);
  return keys;
}

std::string Extended(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyEscapes, SequencesOfTheVtAndXtermKeysGiveTheirScanCodes) {
  const struct {
    const char* Bytes;
    uint8_t Scan;
  } cases[] = {
      {"\x1b[A", 0x48},
      {"\x1b[B", 0x50},
      {"\x1b[C", 0x4D},
      {"\x1b[D", 0x4B},
      {"\x1bOA", 0x48},
      {"\x1bOD", 0x4B},
      {"\x1b[H", 0x47},
      {"\x1b[F", 0x4F},
      {"\x1bOH", 0x47},
      {"\x1bOF", 0x4F},
      {"\x1b[1~", 0x47},
      {"\x1b[7~", 0x47},
      {"\x1b[4~", 0x4F},
      {"\x1b[8~", 0x4F},
      {"\x1b[2~", 0x52},
      {"\x1b[3~", 0x53},
      {"\x1b[5~", 0x49},
      {"\x1b[6~", 0x51},
      {"\x1bOP", 0x3B},
      {"\x1bOQ", 0x3C},
      {"\x1bOR", 0x3D},
      {"\x1bOS", 0x3E},
      {"\x1b[11~", 0x3B},
      {"\x1b[14~", 0x3E},
      {"\x1b[15~", 0x3F},
      {"\x1b[17~", 0x40},
      {"\x1b[18~", 0x41},
      {"\x1b[19~", 0x42},
      {"\x1b[20~", 0x43},
      {"\x1b[21~", 0x44},
      {"\x1b[23~", 0x85},
      {"\x1b[24~", 0x86},
      {"\x1b[[A", 0x3B},
      {"\x1b[[E", 0x3F},
      // With a modifier (Shift, Ctrl, Alt), the key itself.
      {"\x1b[1;5A", 0x48},
      {"\x1b[1;2P", 0x3B},
      {"\x1b[3;5~", 0x53},
      {"\x1b[24;2~", 0x86},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(c.Bytes), Extended(c.Scan)) << testing::PrintToString(std::string(c.Bytes));
  }
}

TEST(KeyEscapes, OtherBytesAreKeysAsTheyCame) {
  EXPECT_EQ(Keys("ab\r\x03\x7f"), "ab\r\x03\x7f");
  EXPECT_EQ(Keys("\x1b"), "\x1b");  // a lone Escape
  EXPECT_EQ(Keys("\x1b\x1b[A"), "\x1b" + Extended(0x48));
  EXPECT_EQ(Keys("\x1bx"), "\x1bx");                          // Alt+x on many terminals
  EXPECT_EQ(Keys("\x1b["), "\x1b[");                          // cut short
  EXPECT_EQ(Keys("\x1b[9~"), "\x1b[9~");                      // no key of ours
  EXPECT_EQ(Keys("\x1b[2;3;4;5;6;7~"), "\x1b[2;3;4;5;6;7~");  // too long
  EXPECT_EQ(Keys("\x1b[2A"), "\x1b[2A");                      // a count is no key
  EXPECT_EQ(Keys("\x1bOZ"), "\x1bOZ");
  EXPECT_EQ(Keys("x\x1b[Ay"), "x" + Extended(0x48) + "y");
}

TEST(KeyEscapes, ASequenceIsPendingUntilItsLastByte) {
  Platform::EscapeDecoder decoder;
  std::string keys;
  for (const char byte : std::string("\x1b[15")) {
    Platform::EscapeFeed(decoder, static_cast<uint8_t>(byte), keys);
    EXPECT_TRUE(Platform::EscapePending(decoder));
  }
  EXPECT_EQ(keys, "");
  Platform::EscapeFeed(decoder, '~', keys);
  EXPECT_FALSE(Platform::EscapePending(decoder));
  EXPECT_EQ(keys, Extended(0x3F));
}

}  // namespace
