/*
 * Keeps real-mode memory as one host buffer of RealMemorySize bytes, zeroed at each power-on; DOS
 * allocation yields no block and selectors have no base.
 */
#include "platform/RealMemory.h"

#include <vector>

#include "platform/Devices.h"

namespace Platform {

namespace {
std::vector<uint8_t> memory(RealMemorySize);
}

void Devices::RealMemoryPowerOn() { memory.assign(RealMemorySize, 0); }

uint8_t* RealModeMemory() { return memory.data(); }
uint32_t GlobalDosAlloc(uint32_t) { return 0; }
uint16_t GlobalDosFree(uint16_t selector) { return selector; }
uint8_t* SelectorBase(uint16_t) { return nullptr; }

}  // namespace Platform
