// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Settings for a short run: one frame, no display, and a clock given two readings one second
// apart.
const std::map<std::string, std::string> OneFrame = {
    {"VBEBENCH_FRAMES", "1"}, {"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"}};

// True when line is a whole line of out, either at its start or after a line break, and ended by a
// line break. A last line without '\n' is not found, and a longer line that merely contains it
// does not count.
bool HasLine(const std::string& out, const std::string& line) {
  return out.rfind(line + "\n", 0) == 0 || out.find("\n" + line + "\n") != std::string::npos;
}

// Two scene directories made apart must hold byte-identical files.
TEST(SceneFiles, TheToolWritesTheSameCompleteSceneEveryTime) {
  E2e::SceneDir first;
  E2e::SceneDir second;
  // Size is the count of pixel bytes before the trailer, and a null Trailer marks the palette,
  // which has none. 32000 is 320 × 100, matching the inclusive bounds 0..319 by 0..99; 34 × 38
  // matches 0..33 by 0..37.
  const struct {
    const char* Path;
    std::size_t Size;
    const char* Trailer;
  } files[] = {
      {"PAL/QUILX.PAL", 768, nullptr},
      {"TITLE/TITLE1.CLB", 32000, "DIMS:0 0 319 99"},
      {"TITLE/TITLE2.CLB", 32000, "DIMS:0 0 319 99"},
      {"TITLE/TITLE3.CLB", 32000, "DIMS:0 0 319 99"},
      {"TITLE/TITLE4.CLB", 32000, "DIMS:0 0 319 99"},
      {"GFX/QUILX1-1.CLB", 34 * 38, "DIMS:0 0 33 37"},
      {"GFX/QUILX1-2.CLB", 34 * 38, "DIMS:0 0 33 37"},
      {"GFX/QUILX1-3.CLB", 34 * 38, "DIMS:0 0 33 37"},
      {"GFX/QUILX1-4.CLB", 34 * 38, "DIMS:0 0 33 37"},
  };
  for (const auto& f : files) {
    const std::string bytes = E2e::ReadFile(first.Path() / f.Path);
    EXPECT_EQ(bytes, E2e::ReadFile(second.Path() / f.Path)) << f.Path;
    if (f.Trailer == nullptr) {
      ASSERT_EQ(bytes.size(), f.Size);
      // Each palette byte must fit in 6 bits, that is, 0 to 63.
      for (const char c : bytes) ASSERT_LE(static_cast<uint8_t>(c), 63) << "6-bit intensities";
      continue;
    }
    // The bytes after the pixels must be exactly the trailer, which pins the file's total size as
    // well.
    EXPECT_EQ(bytes.substr(f.Size), f.Trailer) << f.Path;
    // Colour 0 stands on the title cards too, and all around the ball.
    EXPECT_NE(bytes.substr(0, f.Size).find('\0'), std::string::npos) << f.Path;
  }
  // The first and last pixels of frame 1 are colour 0. The pixel at row 19, column 17 of the
  // 34-wide frame is not.
  const std::string ball = E2e::ReadFile(first.Path() / "GFX" / "QUILX1-1.CLB");
  EXPECT_EQ(ball[0], 0);
  EXPECT_EQ(ball[34 * 38 - 1], 0);
  EXPECT_NE(ball[19 * 34 + 17], 0);
  EXPECT_NE(ball, E2e::ReadFile(first.Path() / "GFX" / "QUILX1-2.CLB"));  // the frames differ

  // Nothing else is left in the directories.
  std::size_t entries = 0;
  // Only regular files are counted, so the directories add nothing to the 9, one for each table
  // entry.
  for (const auto& entry : fs::recursive_directory_iterator(first.Path())) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 9u);
}

// An existing regular file given as the target makes the tool fail with a message; with no
// argument at all, it prints a usage text.
TEST(SceneFiles, TheToolRefusesAPlaceItCannotWriteTo) {
  E2e::ScratchDir scratch;
  E2e::WriteFile(scratch.Path() / "FILE", "x");
  const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, {(scratch.Path() / "FILE").string()}, scratch.Path());
  EXPECT_NE(run.ExitCode, 0);
  EXPECT_NE(run.Err, "");
  const E2e::RunResult usage = E2e::Run(VBEBENCH_SCENE_EXE, {}, scratch.Path());
  EXPECT_NE(usage.ExitCode, 0);
  EXPECT_NE(usage.Err.find("usage"), std::string::npos);
}

TEST(SceneFiles, TheBenchmarkLoadsTheDefaultSceneWithoutAMessage) {
  E2e::SceneDir scene;
  // The report line shows that the run got past loading to its end.
  const E2e::RunResult run = E2e::RunBench(scene.Path(), OneFrame);
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(run.Out.find("SystemError"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("Runtime error"), std::string::npos) << run.Out;
  EXPECT_TRUE(HasLine(run.Out, "plus 250 KByte/Frame for copying virtual page to VideoMemory")) << run.Out;
}

TEST(SceneFiles, NamesOnDiskMayBeInAnyCase) {
  E2e::SceneDir scene;
  // Renamed after the tool wrote them: a directory, one frame file and the palette, each in
  // another case.
  fs::rename(scene.Path() / "GFX", scene.Path() / "gfx");
  fs::rename(scene.Path() / "gfx" / "QUILX1-3.CLB", scene.Path() / "gfx" / "quilx1-3.clb");
  fs::rename(scene.Path() / "PAL" / "QUILX.PAL", scene.Path() / "PAL" / "Quilx.Pal");
  const E2e::RunResult run = E2e::RunBench(scene.Path(), OneFrame);
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_EQ(run.Out.find("SystemError"), std::string::npos) << run.Out;
}

TEST(SceneFiles, EachMissingOrBrokenFileEndsTheRunWithItsLine) {
  // Each helper returns a closure that breaks one part of a fresh scene. Paths and bytes are
  // captured by value, so the closures outlive the helper call.
  const auto Replace = [](const char* path, std::string bytes) {
    return [path, bytes](const fs::path& dir) { E2e::WriteFile(dir / path, bytes); };
  };
  const auto Remove = [](const char* path) { return [path](const fs::path& dir) { fs::remove_all(dir / path); }; };
  const auto Cut = [](const char* path, std::size_t keep) {
    return [path, keep](const fs::path& dir) { E2e::WriteFile(dir / path, E2e::ReadFile(dir / path).substr(0, keep)); };
  };
  // Pixel bytes for one 34 × 38 frame, with no trailer.
  const std::string pixels(34 * 38, '\x07');
  const struct {
    const char* What;
    std::function<void(const fs::path&)> Break;
    std::string Line;
    int Code;
  } cases[] = {
      {"no palette", Remove("PAL/QUILX.PAL"),
       "Video13hSystemError at: Error occurred when trying to load \".\\PAL\\QUILX.PAL\".", 1},
      {"short palette", Cut("PAL/QUILX.PAL", 767),
       "Video13hSystemError at: Error occurred when trying to load \".\\PAL\\QUILX.PAL\".", 1},
      {"no title 3", Remove("TITLE/TITLE3.CLB"),
       "Video13hSystemError at: Error occurred when trying to load \".\\TITLE\\TITLE3.CLB\".", 1},
      {"read-only title 1", [](const fs::path& dir) { ::chmod((dir / "TITLE" / "TITLE1.CLB").c_str(), 0444); },
       "Video13hSystemError at: Error occurred when trying to load \".\\TITLE\\TITLE1.CLB\".", 1},
      {"no GFX directory", Remove("GFX"),
       "Video13hSystemError at: Error occurred when trying to load \".\\GFX\\QUILX1-1.CLB\".", 1},
      {"frame 2 without a trailer", Replace("GFX/QUILX1-2.CLB", pixels),
       "Video13hSystemError at: \".\\GFX\\QUILX1-2.CLB\" is not an PIXFORGE-File.", 1},
      {"frame 4 with a blank after the tag", Replace("GFX/QUILX1-4.CLB", pixels + "DIMS: 0 0 33 37"),
       "Video13hSystemError at: Error in loading PIXFORGE-File.", 1},
      {"title 2 too large", Replace("TITLE/TITLE2.CLB", pixels + "DIMS:0 0 319 299"),
       "Video13hSystemError at: \".\\TITLE\\TITLE2.CLB\" is not an PIXFORGE-File.", 1},
      {"frame 1 short of pixels", Replace("GFX/QUILX1-1.CLB", pixels.substr(0, 100) + "DIMS:0 0 33 37"),
       "Runtime error 100 at 0000:0000.", 100},
  };
  // Each case gets a new scene, so one break never carries into the next. ScratchDir's cleanup
  // restores write permission after the read-only case. The expected lines are searched for in
  // standard output.
  for (const auto& c : cases) {
    E2e::SceneDir scene;
    c.Break(scene.Path());
    const E2e::RunResult run = E2e::RunBench(scene.Path(), OneFrame);
    EXPECT_EQ(run.ExitCode, c.Code) << c.What << "\n" << run.Out;
    EXPECT_TRUE(HasLine(run.Out, c.Line)) << c.What << "\n" << run.Out;
  }
}

}  // namespace
