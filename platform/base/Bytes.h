// SPDX-License-Identifier: MIT
// Little-endian byte packing, as the PC lays out words and double words in
// memory and in the DPMI register block.
#pragma once
#include <cstdint>

namespace Platform {

inline uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

inline void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void Put32(uint8_t* at, uint32_t value) {
  Put16(at, static_cast<uint16_t>(value));
  Put16(at + 2, static_cast<uint16_t>(value >> 16));
}

// Two words as one double word, high word first: segment:offset, or the
// segment and selector pair of a DOS memory block.
constexpr uint32_t Join16(uint16_t high, uint16_t low) { return (static_cast<uint32_t>(high) << 16) | low; }

}  // namespace Platform
