// SPDX-License-Identifier: MIT
// The first megabyte: conventional memory and its DOS blocks.
#pragma once
#include <cstdint>

namespace Platform {

constexpr uint32_t RealMemorySize = 0x100000;

// The 1 MB real-mode address space; linear address = segment * 16 + offset.
uint8_t* RealModeMemory();

// The host environment's conventional-memory allocation: (segment << 16) |
// selector of a new block, or 0 when no block of that size can be had.
uint32_t GlobalDosAlloc(uint32_t bytes);

// Releases the block of a selector. Returns 0 on success, the selector otherwise.
uint16_t GlobalDosFree(uint16_t selector);

// Protected-mode access: the first byte of the block behind a selector, or
// nullptr for a selector that holds none.
uint8_t* SelectorBase(uint16_t selector);

}  // namespace Platform
