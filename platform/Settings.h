// SPDX-License-Identifier: MIT
// The emulated machine's jumpers: the VBEBENCH_* environment variables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Printable.h"
#include "platform/display/Display.h"
#include "platform/pc/Clock.h"
#include "platform/pc/DpmiHostWiring.h"

namespace Platform {

struct Settings {
  DisplayKind Display = DisplayKind::Auto;
  uint32_t Frames = 0;  // 0: not set
  double Seconds = 0;   // 0: not set
  std::vector<ClockReading> Clock;
  uint32_t HeapSize = 16777216;
  uint32_t DosMemory = 409600;
  bool VbePresent = true;
  uint16_t VbeGranularity = 64;
  std::vector<DpmiRefusal> DpmiRefuse;
  std::string Screenshot;  // empty: not set
  std::string Trace;       // empty: not set
  std::string Result;      // empty: not set
  std::string Samples;     // empty: not set
  // The row transfer's name as given: "auto", or a name that the program
  // checks against the variants it has.
  std::string RowTransfer = "auto";
  bool operator==(const Settings&) const = default;
};

// Reads the VBEBENCH_* entries of an environment block ("NAME=VALUE" strings;
// other names are passed over). Returns an empty text when every value is
// good, else the one line that refuses the first bad one, naming its variable.
std::string ParseSettings(const std::vector<std::string>& environment, Settings& out);

// The settings as the usage text lists them, one line each, VBEBENCH_DISPLAY
// first, in the order of the machine's documentation: "  NAME=VALUE", then
// what it sets, in a column of its own.
std::string SettingsUsage();

}  // namespace Platform
