// SPDX-License-Identifier: MIT
// What the benchmarks share: the default scene's pictures, the scene written
// to disk for the program's own loaders, and the emulated machine powered on
// as the program powers it on, headless.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace BenchScene {

// One picture of the default scene, as vbebench-scene makes it.
struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

std::array<uint8_t, 768> Palette();
Picture Title(int n);  // 1..4, 320 x 100
Picture Ball(int n);   // 1..4, 34 x 38, colour 0 transparent

// Writes the default scene into a new temporary directory and returns it.
std::filesystem::path WriteSceneDir();

// Powers the emulated machine on through the program's own boot path (once
// per process), headless, with the timed keyboard script set so far ahead
// that no key arrives, and the trace and screenshot off. The current
// directory becomes a scratch directory holding the default scene.
void PowerOnHeadless();

// The program's set-up before its first frame, with the console's report of
// the adapter discarded: InitScene, SetPalette, SetActiveVirtualPage.
// PowerOnHeadless first. Only once per process.
void StartProgramScene();

// PowerOnHeadless and StartProgramScene, the first time it is called; later
// calls do nothing. For benchmarks that share the program's scene.
void ProgramSceneOnce();

// The 256000 bytes of the picture in video memory.
std::vector<uint8_t> ShownPicture();

}  // namespace BenchScene
