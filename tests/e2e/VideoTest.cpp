// SPDX-License-Identifier: MIT
// What the emulated adapter shows: the screenshot, the hardware trace and the
// window, checked against the reviewed pictures and against the X screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "SceneArt.h"
#include "common/Golden.h"
#include "common/TestMachine.h"
#include "e2e/RunProgram.h"
#include "video100h/Video100h.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  uint8_t R, G, B;
  bool operator==(const Rgb&) const = default;
};

struct PngPicture {
  int Width = 0;
  int Height = 0;
  std::vector<Rgb> Palette;
  std::vector<uint8_t> Pixels;  // palette indices, rows from the top
};

// Reads an 8-bit palette-indexed PNG from an open file into picture; false
// when libpng fails. The caller closes the file (one place, whichever way).
bool ReadPngFrom(std::FILE* file, PngPicture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8) {
    picture.Width = static_cast<int>(png_get_image_width(png, info));
    picture.Height = static_cast<int>(png_get_image_height(png, info));
    png_colorp plte = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &plte, &entries);
    for (int i = 0; i < entries; ++i) picture.Palette.push_back(Rgb{plte[i].red, plte[i].green, plte[i].blue});
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
      png_read_row(png, picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width, nullptr);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Reads an 8-bit palette-indexed PNG as it is stored: indices and PLTE.
PngPicture ReadPng(const fs::path& path) {
  PngPicture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return picture;
  if (!ReadPngFrom(file, picture)) picture = PngPicture{};
  std::fclose(file);
  return picture;
}

uint8_t Scale(uint8_t v) { return static_cast<uint8_t>(((v & 63) * 255 + 31) / 63); }

// The picture that the in-process machine's adapter holds now.
PngPicture AdapterPicture() {
  PngPicture picture{640, 400, {}, std::vector<uint8_t>(Platform::VideoMemory(), Platform::VideoMemory() + 256000)};
  for (int i = 0; i < 256; ++i) {
    const Platform::DacColour c = Platform::DacEntry(static_cast<uint8_t>(i));
    picture.Palette.push_back(Rgb{Scale(c.Red), Scale(c.Green), Scale(c.Blue)});
  }
  return picture;
}

void ExpectSamePicture(const PngPicture& actual, const PngPicture& expected) {
  ASSERT_EQ(actual.Width, 640);
  ASSERT_EQ(actual.Height, 400);
  ASSERT_EQ(actual.Palette.size(), 256u);
  EXPECT_TRUE(actual.Palette == expected.Palette);
  EXPECT_TRUE(actual.Pixels == expected.Pixels);
}

const std::string TwoReadings = "10:00:00.00,10:00:02.00";

// The run's screenshot is the reviewed picture of the default scene after as
// many frames, shown through the scene's palette; the trace holds the run's
// calls and no more.
TEST(Video, ScreenshotAndTraceAreThoseOfTheRun) {
  E2e::SceneDir scene;
  const fs::path shot = scene.Path() / "shot.png";
  const fs::path trace = scene.Path() / "trace.txt";
  const auto palette = SceneArt::PaletteFileBytes();
  std::vector<Rgb> expectedPalette;
  for (int i = 0; i < 256; ++i)
    expectedPalette.push_back(Rgb{Scale(palette[3 * i]), Scale(palette[3 * i + 1]), Scale(palette[3 * i + 2])});

  for (const Golden::Frame& golden : Golden::Frames) {
    fs::remove(shot);
    fs::remove(trace);  // a trace file is written on at its end
    const E2e::RunResult run = E2e::RunBench(scene.Path(), {{"VBEBENCH_FRAMES", std::to_string(golden.Number)},
                                                            {"VBEBENCH_CLOCK", TwoReadings},
                                                            {"VBEBENCH_DISPLAY", "none"},
                                                            {"VBEBENCH_SCREENSHOT", shot.string()},
                                                            {"VBEBENCH_TRACE", trace.string()}});
    ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    const PngPicture picture = ReadPng(shot);
    ASSERT_EQ(picture.Pixels.size(), 256000u) << golden.Number;
    EXPECT_EQ(Golden::Checksum(picture.Pixels.data()), golden.Checksum) << "after frame " << golden.Number;
    EXPECT_TRUE(picture.Palette == expectedPalette) << golden.Number;

    const std::string lines = E2e::ReadFile(trace);
    const auto count = [&](const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = lines.find(what); at != std::string::npos; at = lines.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("int 10 ax=4F00 "), 1u);
    EXPECT_EQ(count("int 10 ax=4F01 "), 1u);
    EXPECT_EQ(count("int 10 ax=4F05 "), golden.Number * 8u);
    EXPECT_EQ(count("out 03C8 "), 256u);
    EXPECT_EQ(count("out 03C9 "), 768u);
    EXPECT_EQ(count("mode 0100\n"), 1u);
    EXPECT_EQ(count("refused"), 0u);
    EXPECT_TRUE(lines.ends_with(" di=0000\nmode 0003\n"));
  }
}

TEST(Video, ScreenshotWhenAFaultEndsTheProgramInGraphicsMode) {
  E2e::ScratchDir dir;
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.Screenshot = (dir.Path() / "fault.png").string();
  TestMachine::Fresh(settings);
  Video100h::InitVesa();
  Video100h::SetVesaMode(0x100);
  Video13h::SetDacRegister(7, 63, 32, 0x41);  // bits above the sixth are not kept
  Video100h::SetBank(3);
  Platform::VideoWindow()[59391] = 7;  // the last pixel of the picture
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::RunError(200); }), 200);
  const PngPicture shot = ReadPng(settings.Screenshot);
  ExpectSamePicture(shot, AdapterPicture());
  ASSERT_EQ(shot.Pixels.size(), 256000u);
  EXPECT_EQ(shot.Pixels.back(), 7);
  EXPECT_EQ(shot.Palette[7], (Rgb{255, 130, 4}));
}

// --- the window ------------------------------------------------------------

// An environment variable of the test's own process, set or unset for the life
// of the object; the programs that the test runs inherit it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// The refusal says why in the user's terms: no display is named, or the one
// named cannot be opened. Nothing else runs: the trace stays unmade.
TEST(Video, AWindowThatCannotBeOpenedIsRefusedAtStart) {
  E2e::SceneDir scene;
  ScopedEnv onlyX("SDL_VIDEODRIVER", "x11");
  ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  const struct {
    const char* Display;
    const char* Why;
  } cases[] = {
      {nullptr, "DISPLAY and WAYLAND_DISPLAY are unset"},
      {"", "DISPLAY and WAYLAND_DISPLAY are unset"},  // an empty one names no display
      {":77", "the display \":77\" named by DISPLAY cannot be opened"},
  };
  for (const auto& c : cases) {
    ScopedEnv display("DISPLAY", c.Display);
    const E2e::RunResult run = E2e::RunBench(
        scene.Path(), {{"VBEBENCH_DISPLAY", "window"}, {"VBEBENCH_FRAMES", "1"}, {"VBEBENCH_TRACE", "t"}});
    EXPECT_EQ(run.ExitCode, 64);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(run.Err.rfind("vbebench: VBEBENCH_DISPLAY=window: no window can be opened: " + std::string(c.Why), 0), 0u)
        << run.Err;
    EXPECT_FALSE(std::filesystem::exists(scene.Path() / "t"));
  }
}

// A Wayland display that is not there is one line too, in window mode, and
// nothing at all in auto mode: the Wayland library's own complaint stays
// off standard error.
TEST(Video, AWaylandDisplayThatIsNotThereIsOneLine) {
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "a DRM device could give a window without a display";
  E2e::SceneDir scene;
  ScopedEnv anyDriver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv noX("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-9");
  const std::string runtime = scene.Path().string();
  const struct {
    const char* RuntimeDir;
    std::string Why;
  } cases[] = {
      {nullptr, "XDG_RUNTIME_DIR is unset"},
      {runtime.c_str(), "\"" + runtime + "/wayland-9\": No such file or directory"},
  };
  for (const auto& c : cases) {
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", c.RuntimeDir);
    const E2e::RunResult window =
        E2e::RunBench(scene.Path(), {{"VBEBENCH_DISPLAY", "window"}, {"VBEBENCH_FRAMES", "1"}});
    EXPECT_EQ(window.ExitCode, 64);
    EXPECT_EQ(window.Err,
              "vbebench: VBEBENCH_DISPLAY=window: no window can be opened: the display \"wayland-9\" named by "
              "WAYLAND_DISPLAY cannot be opened (" +
                  c.Why + ")\n");
    const E2e::RunResult automatic = E2e::RunBench(
        scene.Path(),
        {{"VBEBENCH_DISPLAY", "auto"}, {"VBEBENCH_FRAMES", "3"}, {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"}});
    EXPECT_EQ(automatic.ExitCode, 0);
    EXPECT_EQ(automatic.Err, "");
  }
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// An X screen of exactly the window's size: with no window manager the window
// covers it whole, so the screen is the window. The server picks a display
// number that is free and tells it once it takes connections (-displayfd), so
// no number is guessed and no socket left by an earlier server is taken for
// this one's. One at a time: the tests that show a window take both cores, and
// a window's picture comes late when two run at once.
class VirtualX {
 public:
  explicit VirtualX(const std::string& xvfb) {
    lock_ = open("/tmp/vbebench-tests-xvfb.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0) flock(lock_, LOCK_EX);
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      std::freopen("/dev/null", "w", stderr);
      execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "640x400x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The number comes as a line; the pipe ends without one when the server
    // cannot start.
    std::string line;
    pollfd wait{ready[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (poll(&wait, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t got = read(ready[0], buffer, sizeof buffer);
      if (got <= 0) break;
      line.append(buffer, static_cast<std::size_t>(got));
    }
    close(ready[0]);
    if (line.find('\n') != std::string::npos) number_ = std::atoi(line.c_str());
  }
  ~VirtualX() {
    Kill(SIGTERM);
    if (lock_ >= 0) close(lock_);
  }
  // Ends the X server at once. A server killed outright leaves its lock file
  // and socket behind: they go too.
  void Kill(int signal) {
    if (pid_ > 0) {
      kill(pid_, signal);
      waitpid(pid_, nullptr, 0);
      if (signal == SIGKILL && number_ >= 0) {
        std::error_code ignored;
        fs::remove("/tmp/.X" + std::to_string(number_) + "-lock", ignored);
        fs::remove("/tmp/.X11-unix/X" + std::to_string(number_), ignored);
      }
    }
    pid_ = -1;
  }
  // Whether the server takes connections.
  bool Ready() const { return number_ >= 0; }
  std::string Display() const { return ":" + std::to_string(number_); }

 private:
  int number_ = -1;
  int lock_ = -1;
  pid_t pid_ = -1;
};

// The root window of an xwd dump as 0xRRGGBB values, or empty when the dump
// is not a 24-bit true-colour ZPixmap.
std::vector<uint32_t> ReadXwd(const std::string& bytes, int& width, int& height) {
  const auto word = [&](std::size_t index) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + 4 * index;
    return static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
  };
  if (bytes.size() < 100) return {};
  const uint32_t headerSize = word(0), format = word(2), byteOrder = word(7), bitsPerPixel = word(11),
                 bytesPerLine = word(12), redMask = word(14), colours = word(19);
  width = static_cast<int>(word(4));
  height = static_cast<int>(word(5));
  if (format != 2 || bitsPerPixel != 32 || redMask != 0xFF0000) return {};
  const std::size_t start = headerSize + colours * 12;
  if (bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return {};
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + start + y * bytesPerLine + 4 * x;
      const uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16) : (p[3] | p[2] << 8 | p[1] << 16);
      pixels.push_back(v & 0xFFFFFF);
    }
  }
  return pixels;
}

// A scene whose picture stands still: every title strip is the same pattern of
// rows and column pairs (the strips scroll two columns a frame), and the
// sprites are wholly transparent.
void WriteStillScene(const fs::path& dir) {
  std::string palette(768, '\0');
  for (int i = 0; i < 256; ++i) {
    palette[i] = static_cast<char>(i & 63);
    palette[256 + i] = static_cast<char>((i * 7) & 63);
    palette[512 + i] = static_cast<char>((i * 13 + (i >> 6)) & 63);
  }
  E2e::WriteFile(dir / "PAL" / "QUILX.PAL", palette);
  std::string title;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 320; ++x) title.push_back(static_cast<char>(1 + (2 * y + (x & 1)) % 255));
  }
  title += "DIMS:0 0 319 99 ";
  const std::string sprite = std::string(34 * 38, '\0') + "DIMS:0 0 33 37 ";
  for (int i = 1; i <= 4; ++i) {
    E2e::WriteFile(dir / "TITLE" / ("TITLE" + std::to_string(i) + ".CLB"), title);
    E2e::WriteFile(dir / "GFX" / ("QUILX1-" + std::to_string(i) + ".CLB"), sprite);
  }
}

TEST(Video, WindowShowsThePictureOnAnXScreen) {
  const std::string xvfb = FindProgram("Xvfb");
  const std::string xwd = FindProgram("xwd");
  if (xvfb.empty() || xwd.empty()) GTEST_SKIP() << "Xvfb and xwd are needed";
  VirtualX x(xvfb);
  ASSERT_TRUE(x.Ready()) << "the X server did not start";
  E2e::ScratchDir scene;
  WriteStillScene(scene.Path());
  const fs::path shot = scene.Path() / "shot.png";
  const fs::path result = scene.Path() / "runs.jsonl";

  // The screen is captured again and again for as long as the run goes on:
  // on a busy machine the window may come up seconds late. A capture the same
  // as the one before (the black screen before the window, mostly) is not kept.
  ScopedEnv onX("DISPLAY", x.Display().c_str());
  ScopedEnv anyDriver("SDL_VIDEODRIVER", nullptr);
  E2e::RunResult run;
  std::atomic<bool> ended{false};
  std::thread program([&] {
    run = E2e::RunBench(scene.Path(), {{"VBEBENCH_DISPLAY", "window"},
                                       {"VBEBENCH_SECONDS", "5"},
                                       {"VBEBENCH_SCREENSHOT", shot.string()},
                                       {"VBEBENCH_RESULT", result.string()}});
    ended = true;
  });
  std::vector<std::string> dumps;
  const fs::path dump = scene.Path() / "screen.xwd";
  while (!ended) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (E2e::Run(xwd, {"-root", "-silent", "-display", x.Display(), "-out", dump.string()}, scene.Path()).ExitCode !=
        0) {
      continue;
    }
    std::string bytes = E2e::ReadFile(dump);
    if (dumps.empty() || bytes != dumps.back()) dumps.push_back(std::move(bytes));
  }
  program.join();
  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  // The result tells that a window showed the run.
  EXPECT_NE(E2e::ReadFile(result).find(",\"display\":\"window\","), std::string::npos) << E2e::ReadFile(result);
  ASSERT_FALSE(dumps.empty()) << "no capture of the X screen";

  // The window covers the screen and shows the picture through the palette.
  const PngPicture picture = ReadPng(shot);
  ASSERT_EQ(picture.Pixels.size(), 256000u);
  std::vector<uint32_t> expected;
  for (uint8_t index : picture.Pixels) {
    const Rgb c = picture.Palette[index];
    expected.push_back(static_cast<uint32_t>(c.R) << 16 | c.G << 8 | c.B);
  }
  std::string differences;
  for (const std::string& dump : dumps) {
    int width = 0, height = 0;
    const std::vector<uint32_t> screen = ReadXwd(dump, width, height);
    ASSERT_EQ(screen.size(), 256000u) << "an X screen of 640 x 400 at 24 bits was asked for";
    if (screen == expected) return;
    differences.clear();
    for (std::size_t i = 0; i < screen.size() && differences.size() < 200; ++i) {
      if (screen[i] != expected[i]) {
        char line[64];
        std::snprintf(line, sizeof line, "(%zu,%zu): %06X not %06X\n", i % 640, i / 640, screen[i], expected[i]);
        differences += line;
      }
    }
  }
  ADD_FAILURE() << "no capture shows the picture; the last differs at\n" << differences;
}

// A run in a window on x, in scene, with a trace and a result file, and
// standard input open and silent, so that only the window can end it.
struct WindowRun {
  pid_t Pid = -1;
  int Keys = -1;  // the writing end of standard input's pipe
  fs::path Out, Err, Result;
};

// Starts the run and returns once the graphics mode is set (the trace says
// so) and the window has been shown for a while.
WindowRun StartWindowRun(const E2e::SceneDir& scene, const VirtualX& x) {
  WindowRun run;
  run.Result = scene.Path() / "runs.jsonl";
  run.Out = scene.Path() / "out.txt";
  run.Err = scene.Path() / "err.txt";
  int keys[2];
  if (pipe(keys) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    close(keys[1]);
    dup2(keys[0], 0);
    if (chdir(scene.Path().c_str()) != 0 || !std::freopen(run.Out.c_str(), "w", stdout) ||
        !std::freopen(run.Err.c_str(), "w", stderr)) {
      _exit(127);
    }
    for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "VBEBENCH_FRAMES", "VBEBENCH_SECONDS",
                             "VBEBENCH_CLOCK", "VBEBENCH_SCREENSHOT"}) {
      unsetenv(name);
    }
    setenv("VBEBENCH_TRACE", "trace.txt", 1);
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("VBEBENCH_DISPLAY", "window", 1);
    setenv("VBEBENCH_RESULT", run.Result.c_str(), 1);
    execl(VBEBENCH_EXE, VBEBENCH_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keys[0]);
  run.Pid = pid;
  run.Keys = keys[1];
  for (int i = 0; i < 1200 && E2e::ReadFile(scene.Path() / "trace.txt").find("\nmode 0100\n") == std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  return run;
}

// Waits up to 30 s for the run to end, then ends it; its wait status, and
// whether it ended on its own.
int AwaitEnd(WindowRun& run, bool& ended) {
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 600 && done == 0; ++i) {
    done = waitpid(run.Pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (done == 0) {
    kill(run.Pid, SIGKILL);
    waitpid(run.Pid, &status, 0);
  }
  close(run.Keys);
  ended = done != 0;
  return status;
}

// The run ended as after Escape: the report, the result line, exit code 0,
// nothing on standard error.
void ExpectEndedLikeAClosedWindow(const WindowRun& run, int status) {
  const std::string errors = E2e::ReadFile(run.Err);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << ": " << errors;
  EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
  EXPECT_NE(E2e::ReadFile(run.Out).find(" Frames per second\n"), std::string::npos) << E2e::ReadFile(run.Out);
  EXPECT_EQ(errors, "");
  const std::string line = E2e::ReadFile(run.Result);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_NE(line.find(",\"display\":\"window\","), std::string::npos) << line;
}

// The X server killed in the middle of a run: the window is gone, which the
// run takes as the window's closing. It ends as after Escape: the report, the
// result line, exit code 0; no abort, and no wait for the dead connection.
// Standard input stays open and silent, so only the window can end the run.
// The server is killed once the graphics mode is set (the trace says so) and
// the window has been shown for a while: a server that dies while the window
// is being opened may take Mesa's GLX down with it inside SDL.
TEST(Video, AWindowWhoseXServerDiesEndsTheRunLikeAClosedWindow) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is needed";
  VirtualX x(xvfb);
  ASSERT_TRUE(x.Ready()) << "the X server did not start";
  E2e::SceneDir scene;
  WindowRun run = StartWindowRun(scene, x);
  ASSERT_GT(run.Pid, 0) << "the run did not start";
  x.Kill(SIGKILL);
  bool ended = false;
  const int status = AwaitEnd(run, ended);
  ASSERT_TRUE(ended) << "the run did not end within 30 s of the X server's death";
  ExpectEndedLikeAClosedWindow(run, status);
}

// Another client destroys the window in the middle of a run (XDestroyWindow,
// as `xdotool windowclose` does): the window is lost, which the run takes as
// its closing. It ends as after Escape: the report, the result line, exit
// code 0, and no Xlib text on standard error.
TEST(Video, AWindowDestroyedByAnotherClientEndsTheRunLikeAClosedWindow) {
#ifndef DESTROY_X_WINDOW_EXE
  GTEST_SKIP() << "this build has no X client to destroy the window";
#else
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is needed";
  VirtualX x(xvfb);
  ASSERT_TRUE(x.Ready()) << "the X server did not start";
  E2e::SceneDir scene;
  WindowRun run = StartWindowRun(scene, x);
  ASSERT_GT(run.Pid, 0) << "the run did not start";
  ScopedEnv onX("DISPLAY", x.Display().c_str());
  int destroyed = -1;
  for (int i = 0; i < 100 && destroyed != 0; ++i) {
    destroyed = E2e::Run(DESTROY_X_WINDOW_EXE, {"vbebench"}, scene.Path()).ExitCode;
    if (destroyed != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  bool ended = false;
  const int status = AwaitEnd(run, ended);
  ASSERT_EQ(destroyed, 0) << "no window named vbebench was found";
  ASSERT_TRUE(ended) << "the run did not end within 30 s of the window's destruction";
  ExpectEndedLikeAClosedWindow(run, status);
#endif
}

}  // namespace
