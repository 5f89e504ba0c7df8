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

std::string UsageText() {
  return "usage: vbebench [--help | --version]\n"
         "\n"
         "A graphics throughput benchmark on a small emulated PC: VBE mode 100h\n"
         "(640 x 400, 256 colours), four scrolling title strips and 50 sprites drawn\n"
         "into an off-screen page and copied into banked video memory, frame after\n"
         "frame, until a key is pressed. Then it prints frames per second and KBytes\n"
         "per second.\n"
         "\n"
         "It takes no other arguments. It reads its scene from the current directory:\n"
         "PAL\\QUILX.PAL, TITLE\\TITLE1.CLB..TITLE4.CLB and GFX\\QUILX1-1.CLB..QUILX1-4.CLB\n"
         "(vbebench-scene DIR writes them). The files must be writable by the user:\n"
         "they are opened for reading and writing, as DOS opens them.\n"
         "\n"
         "Settings (environment variables):\n" +
         SettingsUsage() +
         "\n"
         "Exit codes:\n"
         "  0    a completed run (also after a real-mode call that the DPMI host refused)\n"
         "  1    no VBE, or a video error written on the console: a scene file missing,\n"
         "       refused (read-only too) or malformed ends so\n"
         "  2    the heap does not balance at the end\n"
         "  64   a bad argument or setting; nothing was run\n"
         "  74   an output could not be written (result file, samples log, trace,\n"
         "       screenshot, standard output); the line on standard error says which\n"
         "  100  run-time error: a scene image file shorter than its trailer says\n"
         "  200  run-time error: no time passed between the clock readings (a division by 0)\n"
         "  203  run-time error: the heap cannot supply a block (VBEBENCH_HEAP)\n"
         "  204  run-time error: a heap block released that is not held\n"
         "  255  a break (Ctrl-Break, or SIGINT)\n";
}

ArgumentsOutcome JudgeArguments(int argc, const char* const* argv) {
  ArgumentsOutcome outcome;
  if (argc <= 1) return outcome;
  const std::string_view first = argv[1];
  if (argc == 2 && (first == "--help" || first == "-h")) {
    outcome.ExitCode = 0;
    outcome.Out = UsageText();
  } else if (argc == 2 && first == "--version") {
    outcome.ExitCode = 0;
    outcome.Out = "vbebench " + std::string(BuildVersion()) + "\n";
  } else {
    // The first argument that is not understood is named; after one that
    // would be understood alone, the next one is the one too many.
    const bool known = first == "--help" || first == "-h" || first == "--version";
    outcome.ExitCode = 64;
    if (known) {
      outcome.Err = "vbebench: unexpected argument \"" + Printable(argv[2]) + "\" after \"" + Printable(first) +
                    "\"; it takes one argument at most, --help or --version\n";
    } else {
      outcome.Err = "vbebench: unexpected argument \"" + Printable(first) +
                    "\"; it takes none but --help and --version (settings are VBEBENCH_* environment "
                    "variables; see vbebench --help)\n";
    }
  }
  return outcome;
}

void TakeArguments(int argc, const char* const* argv) {
  const ArgumentsOutcome outcome = JudgeArguments(argc, argv);
  if (outcome.ExitCode < 0) return;
  // A closed output must not turn these lines into a SIGPIPE death.
  std::signal(SIGPIPE, SIG_IGN);
  int error = 0;
  if (std::fputs(outcome.Out.c_str(), stdout) == EOF) error = errno;
  if (std::fflush(stdout) != 0 && error == 0) error = errno;
  std::fputs(outcome.Err.c_str(), stderr);
  std::fflush(stderr);
  // Text that did not reach standard output is a failure, as it is for any
  // tool: told on standard error, exit code 74.
  if (error != 0 && !outcome.Out.empty()) {
    std::fprintf(stderr, "vbebench: cannot write standard output: %s\n", std::strerror(error));
    std::_Exit(WriteFailed);
  }
  std::_Exit(outcome.ExitCode);
}

}  // namespace Platform
