// SPDX-License-Identifier: MIT
#include <string>

#include "platform/Platform.h"
#include "platform/base/Text.h"
#include "video13h/Video13h.h"

namespace Video13h {

namespace {
constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
}  // namespace

void LoadPalette(std::string_view fileName, Palette& palette) {
  using Platform::IoCheck;
  const std::string_view name = Platform::AsText(fileName);
  Platform::DosFile file;
  Platform::FileOpen(file, name, IoCheck::Tested);
  // The file holds red, green and blue of each colour in turn; the palette
  // keeps them in three planes. A failure is looked at once, after all reads.
  for (int i = 0; i < 256; ++i) {
    Platform::FileRead(file, &palette[i], 1, IoCheck::Tested);
    Platform::FileRead(file, &palette[256 + i], 1, IoCheck::Tested);
    Platform::FileRead(file, &palette[512 + i], 1, IoCheck::Tested);
  }
  if (Platform::IoResult() != 0) {
    SystemError("Error occurred when trying to load \"" + std::string(name) + "\".");
  }
  Platform::FileClose(file, IoCheck::Tested);
  Platform::IoResult();
}

void SetDacRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  Platform::PortOut(DacWriteIndex, index);
  Platform::PortOut(DacData, red);
  Platform::PortOut(DacData, green);
  Platform::PortOut(DacData, blue);
}

void SetPalette(const Palette& palette) {
  for (int i = 0; i < 256; ++i) {
    SetDacRegister(static_cast<uint8_t>(i), palette[i], palette[256 + i], palette[512 + i]);
  }
}

}  // namespace Video13h
