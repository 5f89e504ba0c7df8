// SPDX-License-Identifier: MIT
#include "platform/display/Screenshot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/base/Printable.h"

namespace Platform::Screenshot {

namespace {

// libpng reports errors by longjmp; nothing between setjmp and the jump owns
// anything that needs a destructor.
bool WriteFile(std::FILE* file, const Display::Picture& picture, const char*& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    error = "libpng failed";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, Display::Width, Display::Height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i].red = picture.Palette[i].R;
    palette[i].green = picture.Palette[i].G;
    palette[i].blue = picture.Palette[i].B;
  }
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < Display::Height; ++y) {
    png_write_row(png, picture.Pixels + static_cast<std::size_t>(y) * Display::Width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool Write(const std::string& path, const Display::Picture& picture, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  const char* error = nullptr;
  const bool written = WriteFile(file, picture, error);
  const bool closed = std::fclose(file) == 0;
  if (!written) why = error;
  if (written && !closed) why = std::strerror(errno);
  return written && closed;
}

bool CanWriteTo(const std::string& path, std::string& why) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    why = "its directory \"" + Printable(directory) + "\": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    why = "\"" + Printable(directory) + "\" is not a directory";
    return false;
  }
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    why = "its directory \"" + Printable(directory) + "\" cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace Platform::Screenshot
