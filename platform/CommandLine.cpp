// SPDX-License-Identifier: MIT
#include "platform/CommandLine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/Settings.h"
#include "platform/base/BuildVersion.h"
#include "platform/dos/RuntimeWiring.h"

namespace Platform {

std::string UsageText(const ProgramUsage& usage) {
  return "usage: vbebench [--help | --version]\n"
         "\n" +
         std::string(usage.About) +
         "\n"
         "Settings (environment variables):\n" +
         SettingsUsage() +
         "\n"
         "Exit codes:\n" +
         std::string(usage.ExitCodes);
}

ArgumentsOutcome JudgeArguments(std::span<const std::string> arguments, const ProgramUsage& usage) {
  ArgumentsOutcome outcome;
  if (arguments.size() <= 1) return outcome;
  const std::string_view first = arguments[1];
  if (arguments.size() == 2 && (first == "--help" || first == "-h")) {
    outcome.ExitCode = 0;
    outcome.Out = UsageText(usage);
  } else if (arguments.size() == 2 && first == "--version") {
    outcome.ExitCode = 0;
    outcome.Out = "vbebench " + std::string(BuildVersion()) + "\n";
  } else {
    // The first argument that is not understood is named; after one that
    // would be understood alone, the next one is the one too many.
    const bool known = first == "--help" || first == "-h" || first == "--version";
    outcome.ExitCode = 64;
    if (known) {
      outcome.Refusal = "vbebench: unexpected argument \"" + Printable(arguments[2]) + "\" after \"" +
                        Printable(first) + "\"; it takes one argument at most, --help or --version";
    } else {
      outcome.Refusal = "vbebench: unexpected argument \"" + Printable(first) +
                        "\"; it takes none but --help and --version (settings are VBEBENCH_* environment "
                        "variables; see vbebench --help)";
    }
  }
  return outcome;
}

void AnswerAndEnd(const std::string& out) {
  // A closed output must not turn the answer into a SIGPIPE death.
  std::signal(SIGPIPE, SIG_IGN);
  int error = 0;
  if (std::fputs(out.c_str(), stdout) == EOF) error = errno;
  if (std::fflush(stdout) != 0 && error == 0) error = errno;
  // Text that did not reach standard output is a failure, as it is for any
  // tool: told on standard error, exit code 74.
  if (error != 0) {
    std::fprintf(stderr, "vbebench: cannot write standard output: %s\n", std::strerror(error));
    std::fflush(stderr);
    std::_Exit(WriteFailed);
  }
  std::_Exit(0);
}

}  // namespace Platform
