// SPDX-License-Identifier: MIT
// A terminal's keys as the BIOS gives them: the VT and xterm escape sequences
// of the cursor keys, Home, End, Insert, Delete, Page Up, Page Down and F1 to
// F12 become 0 and the PC scan code; every other byte is its own key.
#pragma once
#include <cstdint>
#include <string>

namespace Platform {

struct EscapeDecoder {
  static constexpr int Longest = 8;  // longer sequences are no key of ours
  uint8_t Pending[Longest] = {};
  int Count = 0;
};

// Feeds one byte from the terminal; the key codes it completes are appended
// to keys.
void EscapeFeed(EscapeDecoder& decoder, uint8_t byte, std::string& keys);

// True while the bytes fed so far may begin a sequence: the reader waits a
// short time for the rest before EscapeTimeout.
bool EscapePending(const EscapeDecoder& decoder);

// Nothing more came in time: the pending bytes are keys as they came (a lone
// Escape is 27).
void EscapeTimeout(EscapeDecoder& decoder, std::string& keys);

}  // namespace Platform
