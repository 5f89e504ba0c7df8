// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "platform/web/PageKeyCodes.h"

namespace {

// Copies the first Count entries of Codes, so a key with no codes compares equal to an empty list.
std::vector<int> CodesOf(const char* key, bool ctrl) {
  const Platform::PageKeyCodes codes = Platform::PageKeyCodesOf(key, ctrl);
  return std::vector<int>(codes.Codes, codes.Codes + codes.Count);
}

// The page's keys give the codes of the native keyboard's.
TEST(PageKeyCodes, GiveTheNativeKeyboardsCodes) {
  // Each case lists the codes expected for a key. Printable ASCII gives its own character. With
  // Ctrl, a letter of either case gives its control code ('c' gives 3, 'Z' gives 26), while a
  // digit stays as it is. Named keys give a control code, or 0 followed by the scan code. F13, F0,
  // modifiers, a non-ASCII character and the empty string give no codes.
  const struct {
    const char* Key;
    bool Ctrl;
    std::vector<int> Codes;
  } cases[] = {
      {"a", false, {'a'}},       {"A", false, {'A'}},       {" ", false, {' '}},           {"c", true, {3}},
      {"Z", true, {26}},         {"1", true, {'1'}},        {"Enter", false, {13}},        {"Escape", true, {27}},
      {"Backspace", false, {8}}, {"Tab", false, {9}},       {"ArrowUp", false, {0, 0x48}}, {"Delete", false, {0, 0x53}},
      {"F1", false, {0, 0x3B}},  {"F10", false, {0, 0x44}}, {"F12", false, {0, 0x86}},     {"F13", false, {}},
      {"F0", false, {}},         {"Shift", false, {}},      {"\xC3\xA9", false, {}},  // a character outside ASCII
      {"", false, {}},
  };
  // The key is printed with any failure.
  for (const auto& c : cases) EXPECT_EQ(CodesOf(c.Key, c.Ctrl), c.Codes) << c.Key;
}

}  // namespace
