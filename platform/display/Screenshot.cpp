// SPDX-License-Identifier: MIT
#include "platform/display/Screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "platform/host/OutputFailure.h"
#include "platform/pc/AdapterWiring.h"

namespace Platform::Screenshot {

namespace {

// libpng's own error texts are kept here for the one line that tells the
// failure; its warnings are not shown.
struct Sink {
  std::string* Bytes;
  std::string Error;
};

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<Sink*>(png_get_io_ptr(png))->Bytes->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

void Error(png_structp png, png_const_charp message) {
  static_cast<Sink*>(png_get_error_ptr(png))->Error = message;
  png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp) {}

}  // namespace

// libpng reports errors by longjmp; nothing between setjmp and the jump owns
// anything that needs a destructor (the sink and the bytes live outside).
bool Encode(const Display::Picture& picture, std::string& bytes, std::string& why) {
  bytes.clear();
  Sink sink{&bytes, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, Error, Warning);
  if (png == nullptr) {
    why = "libpng: out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    why = "libpng: " + (sink.Error.empty() ? std::string("out of memory") : sink.Error);
    return false;
  }
  png_set_write_fn(png, &sink, Append, Flush);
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

void Take(const OutputFile& file) {
  if (file.Path.empty()) return;
  std::string png, why;
  if (Encode(Display::PictureOf(VideoMemory(), DacEntries()), png, why)) {
    const int error = OutputReplace(file, png);
    if (error == 0) return;
    why = std::strerror(error);
  }
  OutputReportFailure(file, why);
}

}  // namespace Platform::Screenshot
