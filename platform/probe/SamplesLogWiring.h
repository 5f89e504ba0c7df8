// SPDX-License-Identifier: MIT
// The wiring's side of SamplesLog.h: the log's power-on, what the frame probe
// hands it and its ways out. Only platform/, the tests and the benchmarks
// include it.
#pragma once
#include <string>

#include "platform/probe/FrameProbe.h"
#include "platform/probe/SamplesLog.h"

namespace Platform {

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
