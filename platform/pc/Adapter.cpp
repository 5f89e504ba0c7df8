// SPDX-License-Identifier: MIT
#include "platform/pc/Adapter.h"

#include <array>
#include <cstring>

#include "platform/pc/AdapterWiring.h"
#include "platform/probe/Trace.h"

namespace Platform {

namespace {

constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;

// Video memory with a window's length of slack behind it, so that a window
// placed near the end never reaches past the buffer. The slack is not shown.
// On a cache line, as the flip's wide moves like it.
alignas(64) std::array<uint8_t, VideoMemorySize + WindowSize> videoMemory{};

// The DAC: 256 entries of three 6-bit intensities. A write to 3C8h selects an
// entry; each write to 3C9h fills red, green, blue in turn, and after blue the
// index moves on to the next entry (wrapping after 255).
struct AdapterState {
  uint32_t WindowPosition = 0;
  uint16_t Mode = TextMode;
  std::array<DacColour, 256> Dac{};
  uint8_t DacIndex = 0;
  uint8_t DacComponent = 0;
  ModeSetNotice OnModeSet = nullptr;
};

AdapterState adapter;

}  // namespace

void AdapterPowerOn(const AdapterConfig& config) {
  videoMemory.fill(0);
  adapter = AdapterState{};
  adapter.OnModeSet = config.ModeSet;
}

void AdapterSetMode(uint16_t newMode, bool keepMemory) {
  const uint16_t oldMode = adapter.Mode;
  if (newMode == GraphicsMode && !keepMemory) std::memset(videoMemory.data(), 0, VideoMemorySize);
  adapter.WindowPosition = 0;
  adapter.Mode = newMode;
  TraceModeSet(newMode);
  if (adapter.OnModeSet != nullptr) adapter.OnModeSet(oldMode, newMode);
}

bool AdapterMoveWindow(uint32_t position) {
  if (position >= VideoMemorySize) return false;
  adapter.WindowPosition = position;
  return true;
}

uint32_t AdapterWindowPosition() { return adapter.WindowPosition; }

uint8_t* VideoWindow() { return videoMemory.data() + adapter.WindowPosition; }

void PortOut(uint16_t port, uint8_t value) {
  TracePortOut(port, value);
  if (port == DacWriteIndexPort) {
    adapter.DacIndex = value;
    adapter.DacComponent = 0;
  } else if (port == DacDataPort) {
    DacColour& entry = adapter.Dac[adapter.DacIndex];
    const uint8_t intensity = value & 0x3F;  // a VGA DAC keeps six bits
    if (adapter.DacComponent == 0) entry.Red = intensity;
    if (adapter.DacComponent == 1) entry.Green = intensity;
    if (adapter.DacComponent == 2) entry.Blue = intensity;
    if (++adapter.DacComponent == 3) {
      adapter.DacComponent = 0;
      ++adapter.DacIndex;
    }
  }
}

DacColour DacEntry(uint8_t index) { return adapter.Dac[index]; }

const DacColour* DacEntries() { return adapter.Dac.data(); }

const uint8_t* VideoMemory() { return videoMemory.data(); }

uint16_t AdapterMode() { return adapter.Mode; }

}  // namespace Platform
