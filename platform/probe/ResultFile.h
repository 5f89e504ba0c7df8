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
  std::string_view RowTransfer;  // the name of the row transfer the frames used
};

// What the machine adds to them.
struct MachineFacts {
  double Seconds = 0;   // the monotonic time between the first and the last clock reading
  bool Window = false;  // whether a window was shown
  uint16_t GranularityKb = 0;
  std::string Cpu;      // the processor's model name
  std::string Version;  // as --version gives it
  std::string Start;    // the first clock reading in UTC, ISO 8601, ending in Z
  // The frame times that the machine's probe measured, in microseconds (0:
  // none measured).
  double FrameUsMedian = 0;
  double FrameUsP99 = 0;
  double FrameUsP99_9 = 0;
  double FrameUsMax = 0;
};

// Appends the result line to the file of VBEBENCH_RESULT, when it is set; does
// nothing otherwise. The line goes out whole or not at all (see OutputFile.h).
// A write that fails: the file as it was, one line on standard error, and the
// program ends with exit code 74 (the report stays on standard output).
void ResultAppend(const RunFigures& figures);

// The line as it is written, without its line break. Keys in this order:
// frames, elapsed_hundredths, frames_per_second, kbytes_per_second, seconds,
// row_transfer, display, granularity_kb, cpu, version, start,
// monotonic_frames_per_second (frames over seconds), frame_us_median,
// frame_us_p99, frame_us_p99_9, frame_us_max, frames_per_second_1pct_low
// (a million over frame_us_p99). A figure that is not finite is null; a
// whole one is written without a fraction, any other as the shortest text
// that reads back as the same double.
std::string ResultLine(const RunFigures& figures, const MachineFacts& facts);

// A JSON string: quoted, escaped, and any byte that is not part of valid
// UTF-8 replaced by U+FFFD.
std::string JsonString(std::string_view text);

// The processor's model name from a /proc/cpuinfo text; "unknown" without one.
std::string CpuModelName(std::string_view cpuinfo);

}  // namespace Platform
