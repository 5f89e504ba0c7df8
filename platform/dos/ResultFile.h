// SPDX-License-Identifier: MIT
// The result file (VBEBENCH_RESULT): at a normal end, one JSON object a line,
// appended, so that a script can keep a run's figures without scraping the
// report.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// What the program measured, as its report has it before formatting.
struct RunFigures {
  int32_t Frames = 0;
  int32_t ElapsedHundredths = 0;  // the end clock reading minus the start reading
  double FramesPerSecond = 0;
  double KBytesPerSecond = 0;
  std::string_view RowTransfer;   // the name of the row transfer the frames used
};

// What the machine adds to them.
struct MachineFacts {
  double Seconds = 0;        // the monotonic time between the first and the last clock reading
  bool Window = false;       // whether a window was shown
  uint16_t GranularityKb = 0;
  std::string Cpu;           // the processor's model name
  std::string Version;       // as --version gives it
  std::string Start;         // the first clock reading in UTC, ISO 8601, ending in Z
};

// Appends the result line to the file of VBEBENCH_RESULT, when it is set; does
// nothing otherwise. The line goes out whole or not at all (see OutputFile.h).
// A write that fails: the file as it was, one line on standard error, and the
// program ends with exit code 74 (the report stays on standard output).
void ResultAppend(const RunFigures& figures);

// The line as it is written, without its line break. Keys in this order:
// frames, elapsed_hundredths, frames_per_second, kbytes_per_second, seconds,
// row_transfer, display, granularity_kb, cpu, version, start.
std::string ResultLine(const RunFigures& figures, const MachineFacts& facts);

// A JSON string: quoted, escaped, and any byte that is not part of valid
// UTF-8 replaced by U+FFFD.
std::string JsonString(std::string_view text);

// The processor's model name from a /proc/cpuinfo text; "unknown" without one.
std::string CpuModelName(std::string_view cpuinfo);

}  // namespace Platform
