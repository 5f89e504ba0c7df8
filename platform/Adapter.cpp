#include "platform/Adapter.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/Devices.h"
#include "platform/Trace.h"

namespace Platform {

namespace {

constexpr uint16_t GraphicsMode = 0x100;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;

// Video memory with a window's length of slack behind it, so that a window
// placed near the end never reaches past the buffer. The slack is not shown.
// On a cache line, as the flip's wide moves like it.
alignas(64) std::array<uint8_t, VideoMemorySize + WindowSize> videoMemory{};
uint32_t windowPosition = 0;
uint16_t mode = 3;

// The DAC: 256 entries of three 6-bit intensities. A write to 3C8h selects an
// entry; each write to 3C9h fills red, green, blue in turn, and after blue the
// index moves on to the next entry (wrapping after 255).
std::array<DacColour, 256> dac{};
uint8_t dacIndex = 0;
uint8_t dacComponent = 0;

}  // namespace

void Devices::AdapterPowerOn() {
  videoMemory.fill(0);
  windowPosition = 0;
  mode = 3;
  dac.fill(DacColour{0, 0, 0});
  dacIndex = 0;
  dacComponent = 0;
}

void Devices::AdapterSetMode(uint16_t newMode, bool keepMemory) {
  const uint16_t oldMode = mode;
  if (newMode == GraphicsMode && !keepMemory) std::memset(videoMemory.data(), 0, VideoMemorySize);
  windowPosition = 0;
  mode = newMode;
  if (TraceOn()) {
    char line[16];
    std::snprintf(line, sizeof line, "mode %04X", static_cast<unsigned>(newMode));
    TraceLine(line);
  }
  DisplayModeChanged(oldMode, newMode);
}

bool Devices::AdapterMoveWindow(uint32_t position) {
  if (position >= VideoMemorySize) return false;
  windowPosition = position;
  return true;
}

uint32_t Devices::AdapterWindowPosition() { return windowPosition; }

uint8_t* VideoWindow() { return videoMemory.data() + windowPosition; }

void PortOut(uint16_t port, uint8_t value) {
  if (TraceOn()) {
    char line[16];
    std::snprintf(line, sizeof line, "out %04X %02X", static_cast<unsigned>(port), static_cast<unsigned>(value));
    TraceLine(line);
  }
  if (port == DacWriteIndexPort) {
    dacIndex = value;
    dacComponent = 0;
  } else if (port == DacDataPort) {
    DacColour& entry = dac[dacIndex];
    const uint8_t intensity = value & 0x3F;  // a VGA DAC keeps six bits
    if (dacComponent == 0) entry.Red = intensity;
    if (dacComponent == 1) entry.Green = intensity;
    if (dacComponent == 2) entry.Blue = intensity;
    if (++dacComponent == 3) {
      dacComponent = 0;
      ++dacIndex;
    }
  }
}

DacColour DacEntry(uint8_t index) { return dac[index]; }

const uint8_t* VideoMemory() { return videoMemory.data(); }

uint16_t DisplayMode() { return mode; }

}  // namespace Platform
