// SPDX-License-Identifier: MIT
// The runtime: program end, fault report and heap.
#pragma once
#include <cstdint>

namespace Platform {

// Thrown instead of ending the process while the machine runs under a test
// (see TestBench.h). Code is the exit code.
struct ProgramEnd {
  int Code;
};

// Ends the program with an exit code: the devices are shut down in order
// (screenshot, display, trace, terminal) and the process exits. When one of
// the machine's outputs could not be written (standard output, the trace, the
// screenshot), a normal end (code 0) becomes exit code 74; any other code
// stands.
[[noreturn]] void Halt(int code);

// The runtime's fault report "Runtime error NNN at SSSS:OOOO." on the console,
// then Halt(code). No display mode is restored.
[[noreturn]] void RunError(uint16_t code);

// A heap block of Size bytes; nullptr for 0. Run-time error 203 when the heap
// cannot supply it.
void* HeapAlloc(uint16_t size);

// Gives a block back. A pointer that is not held, or a size other than the one
// it was taken with, ends the program with run-time error 204.
void HeapFree(void* block, uint16_t size);

// The free heap in bytes: the heap's size minus the bytes held.
int32_t MemAvail();

}  // namespace Platform
