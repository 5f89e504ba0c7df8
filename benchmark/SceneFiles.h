// SPDX-License-Identifier: MIT
// The scene's nine files, as the program opens them: DOS names relative to
// the current directory. The scene's art (tools/SceneArt.h) pairs each name
// with its bytes, for the scene tool, the tests and the benchmarks.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace Benchmark {

constexpr std::string_view PaletteFileName = ".\\PAL\\QUILX.PAL";
constexpr std::array<std::string_view, 4> TitleImageNames{".\\TITLE\\TITLE1.CLB", ".\\TITLE\\TITLE2.CLB",
                                                          ".\\TITLE\\TITLE3.CLB", ".\\TITLE\\TITLE4.CLB"};
constexpr std::array<std::string_view, 4> SpriteFrameNames{".\\GFX\\QUILX1-1.CLB", ".\\GFX\\QUILX1-2.CLB",
                                                           ".\\GFX\\QUILX1-3.CLB", ".\\GFX\\QUILX1-4.CLB"};

// All nine in the order the set-up loads them.
constexpr std::array<std::string_view, 9> SceneFileNames{PaletteFileName,     TitleImageNames[0],  TitleImageNames[1],
                                                         TitleImageNames[2],  TitleImageNames[3],  SpriteFrameNames[0],
                                                         SpriteFrameNames[1], SpriteFrameNames[2], SpriteFrameNames[3]};

// One of the names as a relative path on the host: ".\PAL\QUILX.PAL" is
// "PAL/QUILX.PAL".
inline std::string SceneFilePath(std::string_view dosName) {
  if (dosName.starts_with(".\\")) dosName.remove_prefix(2);
  std::string path(dosName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace Benchmark
