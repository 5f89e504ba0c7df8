// SPDX-License-Identifier: MIT
// Any bytes as an image file: the loader either loads them whole or ends the
// program with its message or its run-time error; it never reads or writes
// outside a block, and what it loaded draws and gives back every byte.
//
// The first byte of the input chooses the file. Bit 0 clear: the rest of the
// input is the file. Bit 0 set: the file is the pixels of one of the default
// scene's title images (32000 bytes; bits 1-2 choose which) followed by the
// rest of the input, so that large images, a trailer far into the file and
// the scene's real files are fuzzed too.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzSupport.h"
#include "SceneArt.h"
#include "common/TestMachine.h"
#include "platform/Platform.h"
#include "video13h/Video13h.h"

namespace {

const std::string& TitlePixels(int n) {
  static const std::array<std::string, SceneArt::Titles> pixels = [] {
    std::array<std::string, SceneArt::Titles> all;
    for (int i = 1; i <= SceneArt::Titles; ++i) {
      const SceneArt::Picture title = SceneArt::TitleImage(i);
      all[static_cast<std::size_t>(i - 1)].assign(title.Pixels.begin(), title.Pixels.end());
    }
    return all;
  }();
  return pixels[static_cast<std::size_t>(n - 1)];
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file;
  if ((data[0] & 1) != 0) file = TitlePixels(((data[0] >> 1) & 3) + 1);
  file.append(rest);
  FuzzSupport::WriteInput("GFX/QUILX1-1.CLB", file);

  Video13h::Sprite sprite{0, 0, nullptr};
  const int code = FuzzSupport::RunOnFreshMachine([&] { Video13h::LoadSprite(".\\GFX\\QUILX1-1.CLB", sprite); });
  const std::string console = Platform::ConsoleTakeCaptured();
  if (code == 1) {
    if (!StartsWith(console, "Video13hSystemError at: ")) FuzzSupport::Finding("exit code 1 without the loader's line");
    return 0;
  }
  if (code == 100) {
    if (console != "Runtime error 100 at 0000:0000.\n") FuzzSupport::Finding("exit code 100 without its report");
    return 0;
  }
  if (code != -1) FuzzSupport::Finding("the loader ended the program with an unexpected code");

  // Loaded: the image is the file's first Width x Height bytes, and at least
  // one byte followed them.
  const uint32_t count = uint32_t{sprite.Width} * sprite.Height;
  if (count > 0xFFFF) FuzzSupport::Finding("an image larger than its 16-bit block");
  if ((count == 0) != (sprite.Pixels == nullptr)) FuzzSupport::Finding("a block that does not match the image");
  if (file.size() <= count) FuzzSupport::Finding("loaded without the byte after the pixels");
  if (count != 0 && std::memcmp(sprite.Pixels, file.data(), count) != 0) FuzzSupport::Finding("pixels differ");
  if (!console.empty()) FuzzSupport::Finding("a successful load wrote to the console");

  // Drawn as the run would, clipped at every edge of the page, then given back.
  const int32_t before = Platform::MemAvail();
  const int drawn = TestMachine::ExitCodeOf([&] {
    Video13h::PageBuffer* page = nullptr;
    Video13h::OpenPage(page);
    for (const auto& [x, y] : {std::pair<int16_t, int16_t>{0, 0}, {-3, -5}, {300, 190}, {-32768, 32767}}) {
      Video13h::DrawBlock(x, y, sprite);
      Video13h::DrawSprite(x, y, 0, sprite);
    }
    Video13h::ClosePage(page);
    Video13h::FreeSprite(sprite);
  });
  if (drawn != -1) FuzzSupport::Finding("drawing a loaded image ended the program");
  if (Platform::MemAvail() != before + static_cast<int32_t>(count)) FuzzSupport::Finding("the heap does not balance");
  return 0;
}
