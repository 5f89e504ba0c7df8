// SPDX-License-Identifier: MIT
#include "common/SceneFiles.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "SceneArt.h"
#include "benchmark/SceneFiles.h"

namespace TestMachine {

// Parent directories are created first. The file is truncated, and written in binary so the bytes
// stay unchanged.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Rows of pixels, then a text trailer, so 320 × 100 ends in "DIMS:0 0 319 99 ". A pixel is 0 where
// (x + y) % 3 == 0, else firstColour + (x + y) % 7; for example, x + y = 1 gives firstColour + 1.
std::string SceneFiles::ImageFile(int width, int height, uint8_t firstColour) {
  std::string bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      bytes.push_back(static_cast<char>((x + y) % 3 == 0 ? 0 : firstColour + (x + y) % 7));
  }
  bytes += "DIMS:0 0 " + std::to_string(width - 1) + " " + std::to_string(height - 1) + " ";
  return bytes;
}

SceneFiles::SceneFiles(Kind kind) {
  // mkdtemp rewrites the XXXXXX in place, which is why it is handed the string's writable buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "vbebench-unit-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  // The previous working directory is saved so the destructor can return to it.
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  if (kind == Kind::Default) {
    if (const std::string why = SceneArt::WriteScene(dir_); !why.empty()) throw std::runtime_error(why);
    return;
  }
  std::string palette;
  // 768 palette bytes with values 0..63, repeating.
  for (int i = 0; i < 768; ++i) palette.push_back(static_cast<char>(i % 64));
  WriteFile(dir_ / Benchmark::SceneFilePath(Benchmark::PaletteFileName), palette);
  for (int i = 1; i <= 4; ++i) {
    WriteFile(dir_ / Benchmark::SceneFilePath(Benchmark::TitleImageNames[i - 1]),
              ImageFile(320, 100, static_cast<uint8_t>(16 * i)));
    WriteFile(dir_ / Benchmark::SceneFilePath(Benchmark::SpriteFrameNames[i - 1]),
              ImageFile(34, 38, static_cast<uint8_t>(100 + i)));
  }
}

SceneFiles::~SceneFiles() {
  // Errors are collected rather than thrown, since this runs in a destructor. The working
  // directory is restored before the temporary directory is removed.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace TestMachine
