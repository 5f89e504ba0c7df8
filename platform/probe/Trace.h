// SPDX-License-Identifier: MIT
// The hardware trace: one line per event, nothing when it is off. Every line's
// format is written here and nowhere else.
#pragma once
#include <cstdint>
#include <optional>

namespace Platform {

// True while events are recorded.
bool TraceOn();

// "int NN ax=.... bx=.... cx=.... dx=.... es=.... di=...." with " refused=CODE"
// when the DPMI host refused the call.
void TraceInterrupt(uint8_t number, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t es, uint16_t di,
                    std::optional<uint16_t> refused = std::nullopt);

// "out PPPP VV"
void TracePortOut(uint16_t port, uint8_t value);

// "mode MMMM"
void TraceModeSet(uint16_t mode);

}  // namespace Platform
