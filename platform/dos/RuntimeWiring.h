// SPDX-License-Identifier: MIT
// The wiring's side of Runtime.h: its power-on, shut-down and hooks, for the
// machine's wiring. Nothing above platform/ includes it.
#pragma once
#include <cstdint>

#include "platform/dos/Runtime.h"

namespace Platform {

// The exit code of a normal end whose output could not all be written
// (EX_IOERR).
constexpr int WriteFailed = 74;

// The machine's shut-down order, run by Halt before the process ends.
using RuntimeShutdown = void (*)();

// Called once a fault report is on the console, before the program ends with
// its code: what the machine adds on standard error (a hint).
using RuntimeFaultReported = void (*)(uint16_t code);

struct RuntimeConfig {
  uint32_t HeapSize = 0;  // bytes, no block held at power-on
  bool Test = false;      // the program's end is a ProgramEnd exception, not the process's exit
  RuntimeShutdown Shutdown = nullptr;
  RuntimeFaultReported FaultReported = nullptr;
};

void RuntimePowerOn(const RuntimeConfig& config);

}  // namespace Platform
