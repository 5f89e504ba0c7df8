// SPDX-License-Identifier: MIT
// Any bytes as a palette file: a file of 768 bytes or more loads its first 768
// bytes, red, green and blue of each colour into the three planes; a shorter
// one ends the program with the loader's line and exit code 1.
#include <string>

#include "FuzzSupport.h"
#include "common/TestBench.h"
#include "platform/Platform.h"
#include "video13h/Video13h.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSupport::WriteInput("PAL/QUILX.PAL", data, size);
  Video13h::Palette palette{};
  const int code = FuzzSupport::RunOnFreshMachine([&] {
    Video13h::LoadPalette(".\\PAL\\QUILX.PAL", palette);
    Video13h::SetPalette(palette);
  });
  const std::string console = Platform::ConsoleTakeCaptured();
  if (size < 768) {
    if (code != 1) FuzzSupport::Finding("a short palette file did not end the program with exit code 1");
    if (console != "Video13hSystemError at: Error occurred when trying to load \".\\PAL\\QUILX.PAL\".\n") {
      FuzzSupport::Finding("a short palette file without the loader's line");
    }
    return 0;
  }
  if (code != -1) FuzzSupport::Finding("a palette file of 768 bytes or more did not load");
  for (std::size_t i = 0; i < 256; ++i) {
    if (palette[i] != data[3 * i] || palette[256 + i] != data[3 * i + 1] || palette[512 + i] != data[3 * i + 2]) {
      FuzzSupport::Finding("a colour was not taken from its three bytes");
    }
    const Platform::DacColour entry = Platform::DacEntry(static_cast<uint8_t>(i));
    // The bytes pass to the DAC unchanged; the DAC keeps their low six bits.
    if (entry.Red != (palette[i] & 0x3F) || entry.Green != (palette[256 + i] & 0x3F) ||
        entry.Blue != (palette[512 + i] & 0x3F)) {
      FuzzSupport::Finding("the DAC does not hold the palette");
    }
  }
  return 0;
}
