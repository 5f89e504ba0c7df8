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

// Power-on: starts the file of path empty, with the header (empty path: no
// log); false, with the reason, when it cannot be opened for writing (a
// directory, a FIFO that nobody reads, a missing directory).
bool SamplesPowerOn(const std::string& path, std::string& why);

// Whether a log is kept.
bool SamplesKept();

// Takes an interval's line; writes the buffer when it is full. A write that
// fails: one line on standard error, and the program ends with exit code 74.
void SamplesInterval(const FrameInterval& interval);

// At a normal end: writes the rest and closes the file; a failure as above.
void SamplesFinish();

// On any other way out: writes what is buffered, as far as it goes, and
// closes the file.
void SamplesShutdown();

}  // namespace Platform
