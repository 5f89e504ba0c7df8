// SPDX-License-Identifier: MIT
// The samples log (VBEBENCH_SAMPLES): a CSV of the run in intervals of
// 100 ms, one line each, with the frames that ended in the interval and
// their own frame times. The lines are kept in a buffer of fixed size and
// written when it fills and at the end, so a run of hours takes the same
// memory as a run of seconds. A regular file is replaced whole at the end
// (a temporary beside it, renamed over it), on every way out that can be
// caught, signals included. Not for use above the platform.
#pragma once
#include <string>

#include "platform/probe/FrameProbe.h"

namespace Platform {

// The log's first line, without its line break.
constexpr char SamplesHeader[] = "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max";

// An interval's line, without its line break: seconds since the first clock
// reading at its end (6 decimals), its frames, their rate over the interval
// (2 decimals) and the median, p99 and greatest frame time in microseconds
// (3 decimals; empty fields when no frame ended in it).
std::string SamplesLine(const FrameInterval& interval);

// --- the machine's side ---

// Power-on: judges path (empty: no log) as an output file replaced whole (a
// FIFO or a device: one that takes the lines as they come); an empty text
// when it can take the log, else the refusal's line. Nothing is made before
// the first interval's line.
struct SamplesConfig {
  std::string Path;
};
std::string SamplesPowerOn(const SamplesConfig& config);

// Whether a log is kept.
bool SamplesKept();

// Takes an interval's line; writes the buffer, header first, when it is
// full. A write that fails is told on standard error and ends the log, the
// earlier file as it was; the program then ends with exit code 74 where it
// would end with 0.
void SamplesInterval(const FrameInterval& interval);

// On every way out: writes the lines not written yet, as above, puts the
// log in place and closes the file.
void SamplesShutdown();

// From a handler of a signal that ends the program (SIGTERM, SIGHUP, a
// crash): the lines gathered so far written whole and the log put in place,
// or, on a failure, the earlier file left as it was and one line on standard
// error. Async-signal-safe.
void SamplesFlushFromSignal();

}  // namespace Platform
