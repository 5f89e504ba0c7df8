// SPDX-License-Identifier: MIT
// The samples log (VBEBENCH_SAMPLES): a CSV of the run in intervals of
// 100 ms, one line each, with the frames that ended in the interval and
// their own frame times. The lines are kept in a buffer of fixed size and
// written when it fills and at the end, so a run of hours takes the same
// memory as a run of seconds. Not for use above the platform.
#pragma once
#include <string>

#include "platform/pc/FrameProbe.h"

namespace Platform {

// The log's first line, without its line break.
constexpr char SamplesHeader[] = "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max";

// An interval's line, without its line break: seconds since the first clock
// reading at its end (6 decimals), its frames, their rate over the interval
// (2 decimals) and the median, p99 and greatest frame time in microseconds
// (3 decimals; empty fields when no frame ended in it).
std::string SamplesLine(const FrameInterval& interval);

// --- the machine's side ---

// Power-on: judges path (empty: no log) as an output file that starts empty
// at its first lines; an empty text when it can take the log, else the
// refusal's line. Nothing is written before the first interval's line.
std::string SamplesPowerOn(const std::string& path);

// Whether a log is kept.
bool SamplesKept();

// Takes an interval's line; writes the buffer, header first, when it is
// full. A write that fails is told on standard error and ends the log; the
// program then ends with exit code 74 where it would end with 0.
void SamplesInterval(const FrameInterval& interval);

// On every way out: writes the lines not written yet, as above, and closes
// the file.
void SamplesShutdown();

}  // namespace Platform
