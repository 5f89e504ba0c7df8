// SPDX-License-Identifier: MIT
// How a value shows in a refusal: one line, UTF-8 as it is where the locale
// is UTF-8, every other byte that could hide or break the line escaped.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Printable.h"

namespace {

using Platform::Printable;

TEST(Printable, Utf8ShowsAsItIsOnlyInAUtf8Locale) {
  const struct {
    std::string Value;
    std::string Utf8;
    std::string Other;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"fen\xC3\xAAtre \xE2\x82\xAC \xF0\x9F\x98\x80", "fen\xC3\xAAtre \xE2\x82\xAC \xF0\x9F\x98\x80",
       "fen\\xC3\\xAAtre \\xE2\\x82\\xAC \\xF0\\x9F\\x98\\x80"},
      {"a\"b\\c\x7F\n", "a\\x22b\\x5Cc\\x7F\\x0A", "a\\x22b\\x5Cc\\x7F\\x0A"},
      // A C1 control and the line separator, though well-formed.
      {"\xC2\x85|\xE2\x80\xA8", "\\xC2\\x85|\\xE2\\x80\\xA8", "\\xC2\\x85|\\xE2\\x80\\xA8"},
      // Overlong, a surrogate, above U+10FFFF, a lone continuation, cut short.
      {"\xC0\x80|\xED\xA0\x80|\xF4\x90\x80\x80|\x80|\xE2\x82",
       "\\xC0\\x80|\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80|\\x80|\\xE2\\x82",
       "\\xC0\\x80|\\xED\\xA0\\x80|\\xF4\\x90\\x80\\x80|\\x80|\\xE2\\x82"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printable(c.Value, true), c.Utf8);
    EXPECT_EQ(Printable(c.Value, false), c.Other);
  }
}

// A long value is cut after 64 bytes, never inside a character.
TEST(Printable, ALongValueIsCutBetweenCharacters) {
  const std::string head(63, 'a');
  EXPECT_EQ(Printable(head + "\xC3\xA9" + "b", true), head + "...");
  EXPECT_EQ(Printable(head + "b\xC3\xA9", true), head + "b...");
  EXPECT_EQ(Printable(head + "\xC3", true), head + "\\xC3");
  EXPECT_EQ(Printable(std::string(64, 'a'), true), std::string(64, 'a'));
}

}  // namespace
