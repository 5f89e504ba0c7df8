// SPDX-License-Identifier: MIT
#include <string>

#include "platform/Platform.h"
#include "platform/base/Text.h"
#include "video13h/Video13h.h"

namespace Video13h {

namespace {

using Platform::IoCheck;

// The trailer starts with this tag within the last TrailerScan bytes.
constexpr std::string_view DimsTag = "DIMS:";
constexpr uint32_t TrailerScan = 50;
constexpr std::size_t NumberLength = 5;

// The working state of one LoadSprite call.
struct ImageFile {
  Platform::DosFile File;
  std::string_view Name;
  std::string Text;  // the scan window, then each number's text
  char Scratch = 0;
};

std::string OpenFailureMessage(std::string_view name) {
  return "Error occurred when trying to load \"" + std::string(name) + "\".";
}

std::string NotAnImageMessage(std::string_view name) {
  return "\"" + std::string(name) + "\" is not an PIXFORGE-File.";
}

// Reads one byte into the scratch character; a failure, the end of the file
// included, means that the file is no image file.
void ReadTrailerByte(ImageFile& image) {
  Platform::FileRead(image.File, &image.Scratch, 1, IoCheck::Tested);
  if (Platform::IoResult() != 0) SystemError(NotAnImageMessage(image.Name));
}

// Slides a five-character window over the file until it reads "DIMS:".
void FindTrailer(ImageFile& image) {
  image.Text = "01234";
  while (image.Text != DimsTag) {
    ReadTrailerByte(image);
    image.Text.erase(0, 1);
    image.Text += image.Scratch;
  }
}

// The next number of the trailer: everything up to a blank or the end of the
// file, of which the first five characters count.
uint16_t ReadDimsNumber(ImageFile& image) {
  image.Text.clear();
  for (;;) {
    ReadTrailerByte(image);
    if (image.Scratch == ' ') break;
    if (image.Text.size() < NumberLength) image.Text += image.Scratch;
    if (Platform::FileEof(image.File, IoCheck::Fatal)) break;
  }
  const Platform::ValResult number = Platform::TextToInt(image.Text);
  if (number.ErrorPos != 0) SystemError("Error in loading PIXFORGE-File.");
  return static_cast<uint16_t>(static_cast<uint32_t>(number.Value));
}

}  // namespace

void LoadSprite(std::string_view fileName, Sprite& sprite) {
  if (sprite.Pixels != nullptr) SystemError("Trying to load a Sprite in an exiting one!");

  ImageFile image;
  image.Name = Platform::AsText(fileName);
  Platform::FileOpen(image.File, image.Name, IoCheck::Tested);
  if (Platform::IoResult() != 0) SystemError(OpenFailureMessage(image.Name));

  const uint32_t size = Platform::FileSize(image.File, IoCheck::Tested);
  Platform::FileSeek(image.File, size > TrailerScan ? size - TrailerScan : 0, IoCheck::Tested);

  FindTrailer(image);
  const uint16_t x1 = ReadDimsNumber(image);
  const uint16_t y1 = ReadDimsNumber(image);
  const uint16_t x2 = ReadDimsNumber(image);
  const uint16_t y2 = ReadDimsNumber(image);

  const auto width = static_cast<uint16_t>(x2 - x1 + 1);
  const auto height = static_cast<uint16_t>(y2 - y1 + 1);
  // The pixels are counted in 16 bits: an image of more than 65535 pixels
  // would get a block smaller than the image that the blitters read.
  const uint32_t pixels = uint32_t{width} * height;
  if (pixels > 0xFFFF) SystemError(NotAnImageMessage(image.Name));
  const auto count = static_cast<uint16_t>(pixels);

  sprite.Width = width;
  sprite.Height = height;
  sprite.Pixels = static_cast<uint8_t*>(Platform::HeapAlloc(count));

  Platform::FileSeek(image.File, 0, IoCheck::Fatal);
  Platform::FileRead(image.File, sprite.Pixels, count, IoCheck::Fatal);
  Platform::FileRead(image.File, &image.Scratch, 1, IoCheck::Fatal);
  Platform::FileClose(image.File, IoCheck::Fatal);
}

void FreeSprite(Sprite& sprite) {
  const auto count = static_cast<uint16_t>(uint32_t{sprite.Width} * sprite.Height);
  if (count != 0) Platform::HeapFree(sprite.Pixels, count);
  sprite = Sprite{0, 0, nullptr};
}

}  // namespace Video13h
