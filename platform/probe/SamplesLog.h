// SPDX-License-Identifier: MIT
// The samples log (VBEBENCH_SAMPLES): a CSV of the run in intervals of
// 100 ms, one line each, with the frames that ended in the interval and
// their own frame times. The lines are kept in a buffer of fixed size and
// written when it fills and at the end, so a run of hours takes the same
// memory as a run of seconds. A regular file is replaced whole at the end
// (a temporary beside it, renamed over it), on every way out that can be
// caught, signals included. This header holds the log's format; its
// power-on and the rest are the wiring's (SamplesLogWiring.h).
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

}  // namespace Platform
