/*
 * Keeps one pending DOS error code: opening any file sets 2 and reading sets 100. Size and seek
 * use only the DosFile's own fields.
 */
#include "platform/DosFiles.h"

#include "platform/Devices.h"
#include "platform/Runtime.h"

namespace Platform {

namespace {
uint16_t pending = 0;
}

void Devices::FilesPowerOn() { pending = 0; }

void FileOpen(DosFile&, std::string_view, IoCheck) { pending = 2; }
uint32_t FileSize(DosFile& file, IoCheck) { return file.Size; }
void FileSeek(DosFile& file, uint32_t position, IoCheck) { file.Position = position; }
void FileRead(DosFile&, void*, uint16_t, IoCheck) { pending = 100; }
bool FileEof(DosFile&, IoCheck) { return true; }
void FileClose(DosFile&, IoCheck) {}

// Hands back the pending code once and clears it, so a second call gives 0.
uint16_t IoResult() {
  const uint16_t code = pending;
  pending = 0;
  return code;
}

ValResult TextToInt(std::string_view) { return ValResult{0, 1}; }

}  // namespace Platform
