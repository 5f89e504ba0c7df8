// SPDX-License-Identifier: MIT
// The runtime: program end, the fault report and the heap.
//
// The fault report's place (SSSS:OOOO) is always 0000:0000: the program has no
// code segments on the host, and a fixed place keeps reports comparable from
// run to run.
#include "platform/dos/Runtime.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/dos/Console.h"
#include "platform/dos/ConsoleWiring.h"
#include "platform/dos/RuntimeWiring.h"
#include "platform/host/OutputFailure.h"

namespace Platform {

namespace {

constexpr uint16_t HeapOverflow = 203;
constexpr uint16_t InvalidPointer = 204;
// New blocks are filled with this byte, so that a reader of a block it never
// wrote sees the same bytes on every run.
constexpr uint8_t FreshBlockByte = 0xA5;

struct RuntimeState {
  bool Test = false;
  RuntimeShutdown Shutdown = nullptr;
  bool OutputFailed = false;
  uint32_t HeapSize = 0;
  uint32_t HeapHeld = 0;
  RuntimeFaultReported Reported = nullptr;
};

RuntimeState runtime;
// The blocks held, by address. Never destroyed, so that blocks a program
// still holds when it ends stay reachable rather than look leaked.
std::unordered_map<void*, uint16_t>& heapBlocks = *new std::unordered_map<void*, uint16_t>;

// Blocks start on a cache line, as the blitters and the flip like them.
constexpr std::size_t BlockAlignment = 64;

void ReleaseAllBlocks() {
  for (auto& [block, size] : heapBlocks) std::free(block);
  heapBlocks.clear();
}

}  // namespace

void RuntimePowerOn(const RuntimeConfig& config) {
  ReleaseAllBlocks();
  // The free-heap query is signed 32-bit.
  const uint32_t heapSize = config.HeapSize > 0x7FFFFFFFu ? 0x7FFFFFFFu : config.HeapSize;
  runtime = RuntimeState{config.Test, config.Shutdown, false, heapSize, 0, config.FaultReported};
}

[[noreturn]] void Halt(int code) {
  ConsoleFlush();
  // A second Halt reached while shutting down (a device failing on its way
  // out) carries the shutdown on from where it stands.
  if (runtime.Shutdown != nullptr) runtime.Shutdown();
  std::fflush(nullptr);
  // Standard output's failure is told once, when nothing more will be sent.
  if (const int error = ConsoleFailure(); error != 0) {
    std::fprintf(stderr, "vbebench: cannot write standard output: %s\n", std::strerror(error));
    runtime.OutputFailed = true;
  }
  if (code == 0 && (runtime.OutputFailed || OutputSomeFailed())) code = WriteFailed;
  if (runtime.Test) throw ProgramEnd{code};
  std::_Exit(code);
}

[[noreturn]] void RunError(uint16_t code) {
  char line[40];
  std::snprintf(line, sizeof line, "Runtime error %03u at 0000:0000.", static_cast<unsigned>(code));
  ConsoleWriteLine(line);
  if (runtime.Reported != nullptr) runtime.Reported(code);
  Halt(code);
}

void* HeapAlloc(uint16_t size) {
  if (size == 0) return nullptr;
  if (size > runtime.HeapSize - runtime.HeapHeld) RunError(HeapOverflow);
  const std::size_t rounded = (std::size_t{size} + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
  void* block = std::aligned_alloc(BlockAlignment, rounded);
  if (block == nullptr) RunError(HeapOverflow);
  std::memset(block, FreshBlockByte, size);
  heapBlocks.emplace(block, size);
  runtime.HeapHeld += size;
  return block;
}

void HeapFree(void* block, uint16_t size) {
  if (block == nullptr && size == 0) return;  // what HeapAlloc gave for 0 bytes
  const auto it = heapBlocks.find(block);
  if (it == heapBlocks.end() || it->second != size) RunError(InvalidPointer);
  heapBlocks.erase(it);
  runtime.HeapHeld -= size;
  std::free(block);
}

int32_t MemAvail() { return static_cast<int32_t>(runtime.HeapSize - runtime.HeapHeld); }

}  // namespace Platform
