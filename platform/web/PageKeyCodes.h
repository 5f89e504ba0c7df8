// SPDX-License-Identifier: MIT
// A page's keydown as the codes the native keyboard gives: a control key's
// code, Ctrl+letter as 1..26, an ASCII character's code, or 0 and the PC scan
// code of a cursor or function key. Host-neutral: the native tests read it.
#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

struct PageKeyCodes {
  uint8_t Codes[2] = {0, 0};
  int Count = 0;  // 0: the key gives nothing (a modifier alone, a character outside ASCII)
};

// The codes of the key the DOM names key ("a", "Enter", "ArrowUp", "F11"),
// with Ctrl down or not.
PageKeyCodes PageKeyCodesOf(std::string_view key, bool ctrl);

}  // namespace Platform
