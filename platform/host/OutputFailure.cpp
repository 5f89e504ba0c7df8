// SPDX-License-Identifier: MIT
#include "platform/host/OutputFailure.h"

#include <cstdio>

#include "platform/host/StatusLine.h"

namespace Platform {

namespace {

// One flag is shared by every output. Any reported failure sets it, only OutputForgetFailures
// clears it, and Halt reads it to turn exit code 0 into 74.
bool someFailed = false;

}  // namespace

void OutputReportFailure(const OutputFile& file, std::string_view why) {
  StatusLineErase();
  std::fprintf(stderr, "%s\n", OutputFailureLine(file, why).c_str());
  someFailed = true;
}

bool OutputSomeFailed() { return someFailed; }

void OutputForgetFailures() { someFailed = false; }

}  // namespace Platform
