// SPDX-License-Identifier: MIT
#include "benchmark/Benchmark.h"

#include "platform/Platform.h"

namespace Benchmark {

// Reset returns this state to its defaults.
DriverState Driver{};

void Reset() { Driver = DriverState{}; }

namespace {

constexpr uint8_t Transparent = 0;

}  // namespace

uint16_t RandomBelow(uint16_t n) {
  // A linear congruential step.
  RandomState = RandomState * 134775813u + 1u;
  // Multiplies the state by n and keeps the bits above 32: a state of 0x80000000 with n 640 gives
  // 320.
  return static_cast<uint16_t>((static_cast<uint64_t>(RandomState) * n) >> 32);
}

void InitScene() {
  Video100h::InitVesa();
  Video100h::SetVesaMode(Video100h::VesaMode);
  Video100h::OpenVirtualPage(ScenePage);
  Video13h::LoadPalette(PaletteFileName, ScenePalette);
  for (int i = 1; i <= 4; ++i) {
    Video13h::LoadSprite(TitleImageNames[i - 1], TitleImages[i]);
    // The strips start side by side at X 0, 320, 640 and 960, strip i showing image i.
    TitleStrips[i] = TitleStrip{static_cast<int16_t>((i - 1) * 320), 0, static_cast<uint8_t>(i)};
  }
  for (int i = 1; i <= 4; ++i) Video13h::LoadSprite(SpriteFrameNames[i - 1], SpriteFrames[i]);
  for (int j = 1; j <= 50; ++j) {
    MovingSprite& m = MovingSprites[j];
    m.X = static_cast<int16_t>(RandomBelow(640));
    // Y falls in 20..379, and Speed in the next step falls in 2..5.
    m.Y = static_cast<int16_t>(RandomBelow(360) + 20);
    m.Frame = 1;
    m.Speed = static_cast<uint8_t>(RandomBelow(4) + 2);
  }
}

bool DrawFrame() {
  // The count wraps around past its maximum instead of overflowing.
  FrameCount = static_cast<int32_t>(static_cast<uint32_t>(FrameCount) + 1u);
  for (int i = 1; i <= 4; ++i) {
    TitleStrip& s = TitleStrips[i];
    const Video13h::Sprite& image = TitleImages[s.Image];
    Video100h::DrawBlock(s.X, s.Y, image);
    Video100h::DrawBlock(s.X, static_cast<int16_t>(s.Y + 200), image);
    // A strip moves 2 pixels left per frame; once at or past -320 it jumps to 960, behind the
    // other three.
    s.X = s.X <= -320 ? int16_t{960} : static_cast<int16_t>(s.X - 2);
  }
  for (int j = 1; j <= 50; ++j) {
    MovingSprite& m = MovingSprites[j];
    Video100h::DrawSprite(m.X, m.Y, Transparent, SpriteFrames[m.Frame]);
    // The frames cycle 1, 2, 3, 4, 1.
    m.Frame = m.Frame >= 4 ? uint8_t{1} : static_cast<uint8_t>(m.Frame + 1);
    // Past 639 a sprite restarts at -50, left of the screen.
    m.X = m.X >= 639 ? int16_t{-50} : static_cast<int16_t>(m.X + m.Speed);
  }
  Video100h::ShowVirtualPage(ScenePage);
  // True when a key is waiting, which ends Run's loop.
  return Platform::KeyWaiting();
}

// Frees what InitScene loaded, then returns to text mode.
void CloseScene() {
  for (int i = 1; i <= 4; ++i) Video13h::FreeSprite(SpriteFrames[i]);
  for (int i = 1; i <= 4; ++i) Video13h::FreeSprite(TitleImages[i]);
  Video100h::CloseVirtualPage(ScenePage);
  Video100h::CheckMemory();
  Video100h::SetVesaMode(Video13h::TextMode);
}

void Run() {
  InitScene();
  Video13h::SetPalette(ScenePalette);
  Video100h::SetActiveVirtualPage(ScenePage);
  StartTime = ReadClock();
  // Zeroed after set-up and the start time, so only the timed frames are counted.
  FrameCount = 0;
  while (!DrawFrame()) {
  }
  // Consumes the key that stopped the loop before the end time is read.
  Platform::ReadKeyChar();
  EndTime = ReadClock();
  CloseScene();
  PrintReport(StartTime, EndTime, FrameCount);
  WriteResult(StartTime, EndTime, FrameCount);
  Platform::Halt(0);
}

}  // namespace Benchmark
