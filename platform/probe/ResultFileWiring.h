// SPDX-License-Identifier: MIT
// The wiring's side of ResultFile.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/FrameHistogram.h"
#include "platform/probe/FrameProbe.h"
#include "platform/probe/ResultFile.h"

namespace Platform {

struct ResultConfig {
  std::string Path;     // empty: no result file
  bool Window = false;  // the machine's facts that the line reports
  uint16_t GranularityKb = 0;
  RunSpan (*Span)() = nullptr;  // the clock's readings, when the line is made
  // A line that could not be appended: the failure's line, for the machine to
  // report and end the program with (it does not return).
  void (*WriteFailed)(const std::string& line) = nullptr;
};

// Power-on: judges the path for appending. The refusal's line when it cannot
// take the line, else an empty text.
std::string ResultPowerOn(const ResultConfig& config);
void ResultShutdown();

// The facts' frame times from a histogram of nanoseconds.
void TakeFrameTimes(MachineFacts& facts, const FrameHistogram& times);

}  // namespace Platform
