/*
 * Supplies the program's runtime: its end, runtime errors and a heap capped by the HeapSize
 * setting. Each HeapAlloc block is recorded with its size, so HeapFree can check it and power-on
 * can free all. Halt shuts the devices down, then exits or, in test mode, throws ProgramEnd.
 */
#include "platform/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/Console.h"
#include "platform/Devices.h"

namespace Platform {

namespace {
bool testMode = false;
uint32_t heapHeld = 0;
std::unordered_map<void*, uint16_t> heapBlocks;

void ReleaseAllBlocks() {
  for (auto& [block, size] : heapBlocks) std::free(block);
  heapBlocks.clear();
  heapHeld = 0;
}
}  // namespace

void Devices::RuntimePowerOn(bool test) {
  testMode = test;
  ReleaseAllBlocks();
}

[[noreturn]] void Halt(int code) {
  Devices::ShutdownAll();
  std::fflush(stdout);
  if (testMode) throw ProgramEnd{code};
  std::_Exit(code);
}

[[noreturn]] void RunError(uint16_t code) {
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03u at 0000:0000.", static_cast<unsigned>(code));
  ConsoleWriteLine(line);
  Halt(code);
}

void* HeapAlloc(uint16_t size) {
  if (size == 0) return nullptr;
  // Error 203 when the held total would pass HeapSize, or when malloc fails.
  if (heapHeld + size > CurrentSettings().HeapSize) RunError(203);
  void* block = std::malloc(size);
  if (block == nullptr) RunError(203);
  heapBlocks.emplace(block, size);
  heapHeld += size;
  return block;
}

void HeapFree(void* block, uint16_t size) {
  auto it = heapBlocks.find(block);
  // Error 204 for a block not handed out, or for a size other than the allocated one.
  if (it == heapBlocks.end() || it->second != size) RunError(204);
  heapBlocks.erase(it);
  heapHeld -= size;
  std::free(block);
}

int32_t MemAvail() { return static_cast<int32_t>(CurrentSettings().HeapSize - heapHeld); }

}  // namespace Platform
