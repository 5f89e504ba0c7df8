#include "platform/Adapter.h"

#include <vector>

#include "platform/Devices.h"

namespace Platform {

namespace {
std::vector<uint8_t> videoMemory(VideoMemorySize + WindowSize);
uint16_t mode = 3;
}  // namespace

void Devices::AdapterPowerOn() {
  videoMemory.assign(VideoMemorySize + WindowSize, 0);
  mode = 3;
}

uint8_t* VideoWindow() { return videoMemory.data(); }
void PortOut(uint16_t, uint8_t) {}
DacColour DacEntry(uint8_t) { return DacColour{0, 0, 0}; }
const uint8_t* VideoMemory() { return videoMemory.data(); }
uint16_t DisplayMode() { return mode; }

}  // namespace Platform
