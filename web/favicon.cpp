// SPDX-License-Identifier: MIT
// Writes the page's icon, favicon.ico, from the scene's own art: the first
// frame of the spinning ball in its palette's colours, its colour 0 clear, on
// a square of 48 x 48 pixels. Run by the page's build (under node); the icon
// holds one 32-bit picture with its mask, which every browser reads.
//   vbebench-favicon FILE
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/SceneArt.h"

namespace {

constexpr int Size = 48;

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

std::string Icon() {
  const SceneArt::Picture ball = SceneArt::BallFrame(1);
  const std::array<uint8_t, 768> palette = SceneArt::PaletteFileBytes();
  const auto scale = [](uint8_t v) { return static_cast<uint8_t>(((v & 0x3f) * 255 + 31) / 63); };
  const int left = (Size - ball.Width) / 2, top = (Size - ball.Height) / 2;
  // The picture's rows from the bottom, blue, green, red and alpha each.
  std::string pixels;
  std::string mask;
  const int maskRow = (Size + 31) / 32 * 4;
  for (int y = Size - 1; y >= 0; --y) {
    std::string maskBits(maskRow, '\0');
    for (int x = 0; x < Size; ++x) {
      const int bx = x - left, by = y - top;
      const bool inside = bx >= 0 && bx < ball.Width && by >= 0 && by < ball.Height;
      const uint8_t colour = inside ? ball.Pixels[by * ball.Width + bx] : 0;
      if (colour == 0) {
        pixels.append(4, '\0');
        maskBits[x / 8] = static_cast<char>(maskBits[x / 8] | (0x80 >> (x % 8)));
      } else {
        pixels += static_cast<char>(scale(palette[3 * colour + 2]));
        pixels += static_cast<char>(scale(palette[3 * colour + 1]));
        pixels += static_cast<char>(scale(palette[3 * colour]));
        pixels += static_cast<char>(0xff);
      }
    }
    mask += maskBits;
  }
  std::string bitmap;
  Put32(bitmap, 40);        // the header's size
  Put32(bitmap, Size);      // width
  Put32(bitmap, 2 * Size);  // height: the picture and its mask
  Put16(bitmap, 1);         // planes
  Put16(bitmap, 32);        // bits per pixel
  Put32(bitmap, 0);         // no compression
  Put32(bitmap, static_cast<uint32_t>(pixels.size() + mask.size()));
  for (int i = 0; i < 4; ++i) Put32(bitmap, 0);
  bitmap += pixels + mask;

  std::string icon;
  Put16(icon, 0);  // reserved
  Put16(icon, 1);  // an icon
  Put16(icon, 1);  // one picture
  icon += static_cast<char>(Size);
  icon += static_cast<char>(Size);
  icon += '\0';  // no palette
  icon += '\0';
  Put16(icon, 1);   // planes
  Put16(icon, 32);  // bits per pixel
  Put32(icon, static_cast<uint32_t>(bitmap.size()));
  Put32(icon, 6 + 16);  // where the picture starts
  return icon + bitmap;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vbebench-favicon FILE\n");
    return 64;
  }
  const std::string icon = Icon();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(icon.data(), 1, icon.size(), out) != icon.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "vbebench-favicon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
