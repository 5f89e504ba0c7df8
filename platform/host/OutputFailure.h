// SPDX-License-Identifier: MIT
// A failed write of one of the machine's outputs that the run survives (a
// trace line, the samples log, a screenshot): told at once, and remembered
// for the program's end. Not for use above the platform.
#pragma once
#include <string_view>

#include "platform/host/OutputFile.h"

namespace Platform {

// The status line out of the way, the failure's line on standard error, and
// the failure remembered for the program's end (exit code 74).
void OutputReportFailure(const OutputFile& file, std::string_view why);

// True once OutputReportFailure has told a failure, since the last
// OutputForgetFailures (the machine's power-on).
bool OutputSomeFailed();
void OutputForgetFailures();

}  // namespace Platform
