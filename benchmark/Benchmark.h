// SPDX-License-Identifier: MIT
// The benchmark driver: the scene, the frame loop, the timing and the report.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "benchmark/SceneFiles.h"
#include "video100h/Video100h.h"
#include "video13h/Video13h.h"

namespace Benchmark {

// An array indexed from 1.
template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> Items{};
  T& operator[](std::size_t i) { return Items[i - 1]; }
  const T& operator[](std::size_t i) const { return Items[i - 1]; }
};

struct TitleStrip {
  int16_t X;
  int16_t Y;
  uint8_t Image;
};

struct MovingSprite {
  int16_t X;
  int16_t Y;
  uint8_t Frame;
  uint8_t Speed;
};

constexpr int32_t BytesPerFrame = 320600;

// The driver's globals, with their values at program start.
struct DriverState {
  OneBased<Video13h::Sprite, 4> TitleImages{};
  OneBased<Video13h::Sprite, 4> SpriteFrames{};
  OneBased<TitleStrip, 4> TitleStrips{};
  OneBased<MovingSprite, 50> MovingSprites{};
  Video13h::Palette ScenePalette{};
  Video100h::VirtualPage ScenePage{};
  int32_t StartTime = 0;
  int32_t EndTime = 0;
  int32_t FrameCount = 0;
  uint32_t RandomState = 0;
};
extern DriverState Driver;
inline constexpr OneBased<Video13h::Sprite, 4>& TitleImages = Driver.TitleImages;
inline constexpr OneBased<Video13h::Sprite, 4>& SpriteFrames = Driver.SpriteFrames;
inline constexpr OneBased<TitleStrip, 4>& TitleStrips = Driver.TitleStrips;
inline constexpr OneBased<MovingSprite, 50>& MovingSprites = Driver.MovingSprites;
inline constexpr Video13h::Palette& ScenePalette = Driver.ScenePalette;
inline constexpr Video100h::VirtualPage& ScenePage = Driver.ScenePage;
inline constexpr int32_t& StartTime = Driver.StartTime;
inline constexpr int32_t& EndTime = Driver.EndTime;
inline constexpr int32_t& FrameCount = Driver.FrameCount;
inline constexpr uint32_t& RandomState = Driver.RandomState;

void Reset();

uint16_t RandomBelow(uint16_t n);
void InitScene();
void CloseScene();
// One frame of the loop; returns true when a key is waiting after it.
bool DrawFrame();
// The whole run, from set-up to the report; ends the program.
[[noreturn]] void Run();

int32_t ReadClock();
// The report's figures before formatting; run-time error 200 when no time
// has passed.
struct ReportFigures {
  int32_t Elapsed = 0;  // hundredths of a second
  double FramesPerSecond = 0;
  double KBytesPerSecond = 0;
};
ReportFigures Figures(int32_t startTime, int32_t endTime, int32_t frameCount);
void PrintReport(int32_t startTime, int32_t endTime, int32_t frameCount);
// Appends the run's result line to the result file, when one is set.
void WriteResult(int32_t startTime, int32_t endTime, int32_t frameCount);
// Takes VBEBENCH_ROW_TRANSFER's value when the program starts: "auto" selects
// the best variant, a name selects that one. Returns the refusal's line for a
// name that is none or a variant that the processor cannot run, else "".
std::string TakeRowTransferSetting(const std::string& name);
// Before the run: when the current directory holds no scene (no palette
// file, or not even its folder), a hint on standard error names the
// directory and how to make a scene there. The run then goes on as ever and
// fails where the palette is loaded.
void HintWhenNoScene();
// A figure of the report: two decimals, right-aligned in five characters.
std::string FormatFigure(double value);

}  // namespace Benchmark
