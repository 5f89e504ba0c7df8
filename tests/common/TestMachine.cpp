#include "common/TestMachine.h"

#include "benchmark/Benchmark.h"
#include "dpmi/DpmiServices.h"
#include "video100h/Video100h.h"
#include "video13h/Video13h.h"

namespace TestMachine {

Platform::Settings DefaultSettings() {
  Platform::Settings settings;
  settings.Display = Platform::DisplayKind::None;
  return settings;
}

void Fresh(const Platform::Settings& settings) {
  Platform::BootForTest(settings);

  DpmiServices::LastDpmiError = 0;

  Video13h::ActivePage = nullptr;
  Video13h::ClipWindow = Video13h::ClipRect{0, 319, 0, 199};
  Video13h::TextMode = 3;

  Video100h::ActiveVirtualPage = Video100h::VirtualPage{};
  Video100h::SetClipWindow(0, 0, 639, 399);
  Video13h::ClipWindow = Video13h::ClipRect{0, 319, 0, 199};
  Video100h::VesaMode = 0x100;
  Video100h::VbeInfo.fill(0);
  Video100h::ModeInfo.fill(0);
  Video100h::GranulesPerBank = 0;
  Video100h::VbeRegisters = DpmiServices::RealModeRegisters{};
  Video100h::VbeBuffer = DpmiServices::DosMemoryBlock{};
  Video100h::FreeHeapAtStart = 0;

  Benchmark::TitleImages = {};
  Benchmark::SpriteFrames = {};
  Benchmark::TitleStrips = {};
  Benchmark::MovingSprites = {};
  Benchmark::ScenePalette.fill(0);
  Benchmark::ScenePage = Video100h::VirtualPage{};
  Benchmark::StartTime = 0;
  Benchmark::EndTime = 0;
  Benchmark::FrameCount = 0;
  Benchmark::RandomState = 0;
}

int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Platform::ProgramEnd& end) {
    return end.Code;
  }
  return -1;
}

}  // namespace TestMachine
