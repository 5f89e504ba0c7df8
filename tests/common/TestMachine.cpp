// SPDX-License-Identifier: MIT
#include "common/TestMachine.h"

#include "benchmark/Benchmark.h"
#include "dpmi/DpmiServices.h"
#include "video100h/Video100h.h"
#include "video13h/Video13h.h"

namespace TestMachine {

Platform::Settings DefaultSettings() {
  Platform::Settings settings;
  // Display None keeps a test headless; every other field keeps its default value.
  settings.Display = Platform::DisplayKind::None;
  return settings;
}

void Fresh(const Platform::Settings& settings) {
  Platform::PowerOnForTest(settings);

  DpmiServices::Reset();
  Video13h::Reset();
  Video100h::Reset();
  Benchmark::Reset();
}

int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Platform::ProgramEnd& end) {
    return end.Code;
  }
  // -1 marks a body that returned without ending the program.
  return -1;
}

}  // namespace TestMachine
