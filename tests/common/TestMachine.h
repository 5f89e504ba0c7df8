// SPDX-License-Identifier: MIT
// The test bench: a freshly powered-on machine for each test, and the
// program's end as an event a test can catch.
#pragma once
#include <functional>
#include <string>

#include "common/TestBench.h"
#include "platform/Platform.h"

namespace TestMachine {

// Settings for an in-process test: headless, everything else at its default.
Platform::Settings DefaultSettings();

// Powers the machine on afresh and puts every module's globals back to their
// values at program start.
void Fresh(const Platform::Settings& settings = DefaultSettings());

// Runs body, which is expected to end the program, and returns its exit code;
// -1 when body returned instead.
int ExitCodeOf(const std::function<void()>& body);

}  // namespace TestMachine
