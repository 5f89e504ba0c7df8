// SPDX-License-Identifier: MIT
// A scene on disk for in-process runs: the palette and the eight images under
// a scratch directory, which becomes the current directory while the
// object lives.
#pragma once
#include <filesystem>
#include <string>

namespace TestMachine {

class SceneFiles {
 public:
  // Small images of a few colours; or, with Default, the default scene as
  // vbebench-scene makes it.
  enum class Kind { Small, Default };
  explicit SceneFiles(Kind kind = Kind::Small);
  ~SceneFiles();
  SceneFiles(const SceneFiles&) = delete;
  SceneFiles& operator=(const SceneFiles&) = delete;
  const std::filesystem::path& Path() const { return dir_; }

  // An image file: the pixels, then the "DIMS:" trailer.
  static std::string ImageFile(int width, int height, uint8_t firstColour);

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace TestMachine
