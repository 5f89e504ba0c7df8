// SPDX-License-Identifier: MIT
// The program's command line: it takes no arguments besides --help and
// --version.
#pragma once
#include <string>

namespace Platform {

// Takes the command line before anything else runs. --help (or -h) writes the
// usage text to standard output, --version writes "vbebench VERSION"; both end
// the program with exit code 0. Any other argument is refused with one line on
// standard error and exit code 64. Returns only when there is no argument.
void TakeArguments(int argc, const char* const* argv);

// What TakeArguments makes of the arguments after the program's name: the
// exit code (-1 to go on) and the texts for standard output and error.
struct ArgumentsOutcome {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};
ArgumentsOutcome JudgeArguments(int argc, const char* const* argv);

// The usage text, as --help writes it.
std::string UsageText();

}  // namespace Platform
