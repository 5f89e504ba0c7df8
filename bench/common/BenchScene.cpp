// SPDX-License-Identifier: MIT
#include "common/BenchScene.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "SceneArt.h"
#include "benchmark/Benchmark.h"
#include "platform/Machine.h"
#include "platform/Platform.h"
#include "platform/dos/ConsoleWiring.h"

namespace BenchScene {

namespace fs = std::filesystem;

namespace {

Picture From(const SceneArt::Picture& p) { return Picture{p.Width, p.Height, p.Pixels}; }

}  // namespace

std::array<uint8_t, 768> Palette() { return SceneArt::PaletteFileBytes(); }
Picture Title(int n) { return From(SceneArt::TitleImage(n)); }
Picture Ball(int n) { return From(SceneArt::BallFrame(n)); }

fs::path WriteSceneDir() {
  std::string pattern = (fs::temp_directory_path() / "vbebench-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
  const fs::path dir(pattern);
  if (const std::string why = SceneArt::WriteScene(dir); !why.empty()) {
    throw std::runtime_error("cannot write the scene: " + why);
  }
  return dir;
}

void PowerOnHeadless() {
  static bool powered = false;
  if (powered) return;
  powered = true;
  const fs::path dir = WriteSceneDir();
  fs::current_path(dir);
  // Headless, and a run that no key and no frame count ends; nothing else of
  // the process's environment counts.
  Platform::Boot({.Environment = {"VBEBENCH_DISPLAY=none", "VBEBENCH_SECONDS=1000000"}});
  // The scene has been read once set-up is over; nothing needs the files then.
  std::atexit([] {
    std::error_code ignored;
    const fs::path here = fs::current_path(ignored);
    if (here.filename().string().rfind("vbebench-bench-", 0) == 0) fs::remove_all(here, ignored);
  });
}

void StartProgramScene() {
  // The adapter's report goes to the console, which is standard output.
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int devNull = ::open("/dev/null", O_WRONLY);
  if (saved >= 0 && devNull >= 0) ::dup2(devNull, 1);
  Benchmark::InitScene();
  Video13h::SetPalette(Benchmark::ScenePalette);
  Video100h::SetActiveVirtualPage(Benchmark::ScenePage);
  // The console keeps its text until a line break on a terminal, or until it
  // fills or the program ends elsewhere: out with it while it goes nowhere.
  Platform::ConsoleFlush();
  std::fflush(stdout);
  if (saved >= 0) {
    ::dup2(saved, 1);
    ::close(saved);
  }
  if (devNull >= 0) ::close(devNull);
}

void ProgramSceneOnce() {
  static const bool ready = [] {
    PowerOnHeadless();
    StartProgramScene();
    return true;
  }();
  (void)ready;
}

std::vector<uint8_t> ShownPicture() {
  const uint8_t* memory = Platform::VideoMemory();
  return std::vector<uint8_t>(memory, memory + 256000);
}

}  // namespace BenchScene
