// SPDX-License-Identifier: MIT
// The program's command line: it takes no arguments besides --help and
// --version.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// What the program says of itself in its usage text: what it is and does
// (after the usage line, before the settings), and its exit codes, one or
// more lines each ("  CODE  WHAT"). The machine adds the rest.
struct ProgramUsage {
  std::string_view About = {};
  std::string_view ExitCodes = {};
};

// What the command line asks for, from the arguments (the program's name
// first): to run (ExitCode -1), to write Out to standard output and end
// with exit code 0 (--help or -h: the usage text; --version: "vbebench
// VERSION"), or a refusal (ExitCode 64, Refusal the line without its line
// break) for any other argument.
struct ArgumentsOutcome {
  int ExitCode = -1;
  std::string Out;
  std::string Refusal;
};
ArgumentsOutcome JudgeArguments(std::span<const std::string> arguments, const ProgramUsage& usage);

// The usage text, as --help writes it: the usage line, the program's about,
// the settings, the program's exit codes.
std::string UsageText(const ProgramUsage& usage);

// Writes an answer to the command line (--help, --version) to standard output
// and ends the program with exit code 0; an answer that cannot be written is
// told on standard error, exit code 74.
[[noreturn]] void AnswerAndEnd(const std::string& out);

}  // namespace Platform
