// SPDX-License-Identifier: MIT
// The machine as a whole: the only place where the devices are wired to each
// other. It powers them on in order with their settings, routes the notices
// between them, and owns the shut-down order.
#pragma once
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Settings.h"

namespace Platform {

// The program's own take of the one setting it reads itself: the row
// transfer's name, as VBEBENCH_ROW_TRANSFER gives it ("auto" when unset). An
// empty text when the program takes it, else the refusal's line.
using RowTransferTake = std::string (*)(const std::string& name);

// What the machine boots from: the command line (the program's name first;
// none at all is a command line without arguments), the settings as
// "NAME=VALUE" entries of an environment block (the process's environment,
// the page's query; only the VBEBENCH_* ones are read), the program's take of
// the row transfer (none: not taken), and what the program says of itself in
// its usage text.
struct BootInputs {
  std::vector<std::string> Arguments = {};
  std::vector<std::string> Environment = {};
  RowTransferTake RowTransfer = nullptr;
  ProgramUsage Usage = {};
};

// Takes the command line (see CommandLine.h), then powers the machine on with
// the settings. A bad argument or setting, a row transfer that the program
// refuses, a path that cannot be used, or a window that was asked for and
// cannot be opened is refused (Refuse), before anything else runs.
void Boot(const BootInputs& inputs);

// The machine's one way to refuse to start: the line on standard error and
// exit code 64 (under a test, a ProgramEnd with code 64).
[[noreturn]] void Refuse(const std::string& line);

// Powers the machine on with these settings, in-process, as a test bench
// does (see TestBench.h): the program's end is a ProgramEnd exception,
// console text is captured, the trace is kept in memory unless a trace path
// is set, no window is shown, standard input is not read, the terminal and
// the process's signals are left alone. Every device starts as at power-on.
void PowerOnForTest(const Settings& settings);

}  // namespace Platform
