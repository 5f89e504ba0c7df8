// SPDX-License-Identifier: MIT
// The board's side of ResultFile.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/FrameHistogram.h"
#include "platform/dos/ResultFile.h"

namespace Platform {

// Power-on: judges path (empty: no result file) for appending; false, with
// the refusal's line in why, when it cannot take the line. Window and
// granularityKb are the machine's facts that the line reports.
bool ResultPowerOn(const std::string& path, bool window, uint16_t granularityKb, std::string& why);
void ResultShutdown();

// The facts' frame times from a histogram of nanoseconds.
void TakeFrameTimes(MachineFacts& facts, const FrameHistogram& times);

}  // namespace Platform
