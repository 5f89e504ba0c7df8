// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/base/TextToInt.h"

namespace {

// Leading spaces, one sign, leading zeros and '$' for hexadecimal in either case are taken. Both
// ends of the 32-bit range read in decimal and in hexadecimal.
TEST(TextToInt, ConvertsDecimalAndHexadecimalTexts) {
  const struct {
    const char* Text;
    int32_t Value;
  } cases[] = {
      {"0", 0},
      {"12345", 12345},
      {"+7", 7},
      {"-1", -1},
      {"$13F", 319},
      {"$13f", 319},
      {"-$10", -16},
      {"  42", 42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"-$80000000", INT32_MIN},
  };
  for (const auto& c : cases) {
    const Platform::ValResult r = Platform::TextToInt(c.Text);
    // ErrorPos 0 marks success.
    EXPECT_EQ(r.ErrorPos, 0) << c.Text;
    EXPECT_EQ(r.Value, c.Value) << c.Text;
  }
}

// ErrorPos counts from 1 and points at the first character that cannot be taken. For text that
// ends too early it is one past the end: "" gives 1 and "-$" gives 3. On overflow it points at the
// digit that overflows: "2147483648" gives 10 and "$80000000" gives 9.
TEST(TextToInt, ReportsWhereAFailureLies) {
  const struct {
    const char* Text;
    uint16_t Position;
  } cases[] = {
      {"", 1},
      {" ", 2},
      {"-", 2},
      {"+", 2},
      {"$", 2},
      {"-$", 3},
      {"1\r\n", 2},
      {"12 ", 3},
      {"x1", 1},
      {"1x", 2},
      {"$G", 2},
      {"+-1", 2},
      {"$-1", 2},
      {"1.5", 2},
      {"2147483648", 10},
      {"-2147483649", 11},
      {"$80000000", 9},
      {"99999999999999999999", 10},
  };
  for (const auto& c : cases) {
    const Platform::ValResult r = Platform::TextToInt(c.Text);
    EXPECT_EQ(r.ErrorPos, c.Position) << '"' << c.Text << '"';
  }
}

}  // namespace
