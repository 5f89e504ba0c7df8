// SPDX-License-Identifier: MIT
#include "platform/web/PageKeyCodes.h"

#include <array>

#include "platform/keyboard/PcKeys.h"

namespace Platform {

namespace {

// One DOM key name and the single byte it stands for in a lookup table.
struct NamedKey {
  std::string_view Name;
  uint8_t Code;
};

// Keys that give one ASCII control code: 13 carriage return, 27 escape, 8 backspace, 9 tab.
constexpr std::array<NamedKey, 4> ControlKeys{{{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9}}};

// Keys that give two codes: a 0, then the key's PC scan code.
constexpr std::array<NamedKey, 10> CursorKeys{{
    {"Home", PcKeys::Home},
    {"ArrowUp", PcKeys::Up},
    {"PageUp", PcKeys::PageUp},
    {"ArrowLeft", PcKeys::Left},
    {"ArrowRight", PcKeys::Right},
    {"End", PcKeys::End},
    {"ArrowDown", PcKeys::Down},
    {"PageDown", PcKeys::PageDown},
    {"Insert", PcKeys::Insert},
    {"Delete", PcKeys::Delete},
}};

// The scan code of F1..F12, or 0.
uint8_t FunctionKey(std::string_view key) {
  // Takes "F1".."F9", and with three characters only "F10".."F12". "F0" and "Fx" fail the
  // second-character test; "F13" and "F21" fail the third. Example: "F11" gives n = 1, then 10 + 1
  // = 11.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F' || key[1] < '1' || key[1] > '9') return 0;
  int n = key[1] - '0';
  if (key.size() == 3) {
    if (n != 1 || key[2] < '0' || key[2] > '2') return 0;
    n = 10 + key[2] - '0';
  }
  return PcKeys::Function(n);
}

// A single code; the second slot stays 0 and is not counted.
PageKeyCodes One(uint8_t code) { return {{code, 0}, 1}; }

}  // namespace

// The named tables are tried before the one-character rule, so a name such as "Shift" gives Count
// 0 at the length test.
PageKeyCodes PageKeyCodesOf(std::string_view key, bool ctrl) {
  for (const NamedKey& named : ControlKeys) {
    if (key == named.Name) return One(named.Code);
  }
  for (const NamedKey& named : CursorKeys) {
    if (key == named.Name) return {{0, named.Code}, 2};
  }
  if (const uint8_t scan = FunctionKey(key); scan != 0) return {{0, scan}, 2};
  if (key.size() != 1) return {};
  const auto c = static_cast<uint8_t>(key[0]);
  // c | 0x20 lower-cases the letter, and subtracting 0x60 maps 'a' or 'A' to 1 and 'z' or 'Z' to
  // 26. Ctrl with a non-letter falls through and gives the plain code.
  if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return One(static_cast<uint8_t>((c | 0x20) - 0x60));
  return c < 0x80 ? One(c) : PageKeyCodes{};
}

}  // namespace Platform
