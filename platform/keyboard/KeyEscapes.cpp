// SPDX-License-Identifier: MIT
#include "platform/keyboard/KeyEscapes.h"

#include "platform/keyboard/PcKeys.h"

namespace Platform {

namespace {

constexpr uint8_t Escape = 27;

void Extended(uint8_t scan, std::string& keys) {
  keys.push_back('\0');
  keys.push_back(static_cast<char>(scan));
}

// The final letter of "ESC [ A" or "ESC O A" (also with modifiers, which are
// passed over): the scan code, or 0.
uint8_t LetterKey(uint8_t letter) {
  switch (letter) {
    case 'A': return PcKeys::Up;
    case 'B': return PcKeys::Down;
    case 'C': return PcKeys::Right;
    case 'D': return PcKeys::Left;
    case 'H': return PcKeys::Home;
    case 'F': return PcKeys::End;
    case 'P': return PcKeys::Function(1);
    case 'Q': return PcKeys::Function(2);
    case 'R': return PcKeys::Function(3);
    case 'S': return PcKeys::Function(4);
    default: return 0;
  }
}

// "ESC [ N ~": the scan code of N, or 0.
uint8_t TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return PcKeys::Home;
    case 2: return PcKeys::Insert;
    case 3: return PcKeys::Delete;
    case 4:
    case 8: return PcKeys::End;
    case 5: return PcKeys::PageUp;
    case 6: return PcKeys::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return PcKeys::Function(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return PcKeys::Function(n - 11);
    case 23:
    case 24: return PcKeys::Function(n - 12);
    default: return 0;
  }
}

// A complete control sequence "ESC [ params final" (or the Linux console's
// "ESC [ [ letter"): the scan code, or 0 for one that is no key of ours.
uint8_t SequenceKey(const EscapeDecoder& d, uint8_t final) {
  if (d.Count == 3 && d.Pending[2] == '[') {
    return final >= 'A' && final <= 'E' ? PcKeys::Function(final - 'A' + 1) : 0;  // F1..F5
  }
  // The first parameter, and whether a second (a modifier) follows.
  int first = -1;
  int i = 2;
  for (; i < d.Count && d.Pending[i] >= '0' && d.Pending[i] <= '9'; ++i) {
    first = (first < 0 ? 0 : first * 10) + (d.Pending[i] - '0');
  }
  if (i < d.Count && d.Pending[i] != ';') return 0;
  if (final == '~') return TildeKey(first);
  if (first > 1) return 0;
  return LetterKey(final);
}

void Emit(EscapeDecoder& d, std::string& keys) {
  keys.append(reinterpret_cast<const char*>(d.Pending), static_cast<std::size_t>(d.Count));
  d.Count = 0;
}

}  // namespace

void EscapeFeed(EscapeDecoder& d, uint8_t byte, std::string& keys) {
  if (d.Count == 0) {
    if (byte == Escape) {
      d.Pending[d.Count++] = byte;
    } else {
      keys.push_back(static_cast<char>(byte));
    }
    return;
  }
  if (d.Count == 1) {
    if (byte == '[' || byte == 'O') {
      d.Pending[d.Count++] = byte;
      return;
    }
    Emit(d, keys);  // Escape, then whatever came: a key of its own
    EscapeFeed(d, byte, keys);
    return;
  }
  if (d.Pending[1] == 'O') {
    if (const uint8_t scan = LetterKey(byte); scan != 0) {
      d.Count = 0;
      Extended(scan, keys);
      return;
    }
    Emit(d, keys);
    EscapeFeed(d, byte, keys);
    return;
  }
  // A control sequence: parameter bytes, then one final byte.
  const bool linuxFunction = d.Count == 2 && byte == '[';
  if ((byte >= 0x30 && byte <= 0x3F) || linuxFunction) {
    if (d.Count == EscapeDecoder::Longest) {
      Emit(d, keys);
      EscapeFeed(d, byte, keys);
      return;
    }
    d.Pending[d.Count++] = byte;
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    if (const uint8_t scan = SequenceKey(d, byte); scan != 0) {
      d.Count = 0;
      Extended(scan, keys);
      return;
    }
    Emit(d, keys);
    keys.push_back(static_cast<char>(byte));
    return;
  }
  Emit(d, keys);
  EscapeFeed(d, byte, keys);
}

bool EscapePending(const EscapeDecoder& d) { return d.Count > 0; }

void EscapeTimeout(EscapeDecoder& d, std::string& keys) { Emit(d, keys); }

}  // namespace Platform
