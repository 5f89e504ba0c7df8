// The machine as a whole: the only place where the devices are wired to each
// other. It powers them on in order with their settings, routes the notices
// between them, and owns the shut-down order.
#pragma once
#include "platform/Settings.h"

namespace Platform {

// Powers the machine on from the process environment. A bad setting, a
// window that was asked for and cannot be opened, or a trace that cannot be
// opened is refused with one line on standard error and exit code 64.
void Boot();

// Powers the machine on with these settings, in-process, as a test bench
// does (see TestBench.h): the program's end is a ProgramEnd exception,
// console text is captured, the trace is kept in memory unless a trace path
// is set, no window is shown, standard input is not read, the terminal and
// the process's signals are left alone. Every device starts as at power-on.
void PowerOnForTest(const Settings& settings);

}  // namespace Platform
