// Any bytes as a palette file.
#include "FuzzSupport.h"
#include "video13h/Video13h.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSupport::WriteInput("PAL/QUILX.PAL", data, size);
  FuzzSupport::RunOnFreshMachine([] {
    Video13h::Palette palette{};
    Video13h::LoadPalette(".\\PAL\\QUILX.PAL", palette);
    Video13h::SetPalette(palette);
  });
  return 0;
}
