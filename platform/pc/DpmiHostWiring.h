// SPDX-License-Identifier: MIT
// The wiring's side of DpmiHost.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pc/DpmiHost.h"

namespace Platform {

// A call that the host refuses: requested AX, and the error code it answers.
struct DpmiRefusal {
  uint16_t Ax = 0;
  uint16_t Code = 0;
  bool operator==(const DpmiRefusal&) const = default;
};

struct DpmiHostConfig {
  std::vector<DpmiRefusal> Refusals;  // the calls to refuse
};

void DpmiHostPowerOn(const DpmiHostConfig& config);

}  // namespace Platform
