// SPDX-License-Identifier: MIT
// The runtime's files: DOS names, 1-byte records, tested or fatal operations.
#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

// A tested operation records its failure as the pending error (see IoResult);
// a fatal one ends the program with the runtime's fault report.
enum class IoCheck { Tested, Fatal };

struct DosFile {
  int Handle = -1;    // host handle, -1 when not open
  uint32_t Size = 0;  // bytes, taken at open
  uint32_t Position = 0;
};

// Opens an existing file for reading and writing, record size 1. Failure:
// DOS error 2 (missing file), 3 (missing directory), 5 (refused, read-only,
// a directory).
void FileOpen(DosFile& file, std::string_view dosName, IoCheck check);
uint32_t FileSize(DosFile& file, IoCheck check);
void FileSeek(DosFile& file, uint32_t position, IoCheck check);
// Reads exactly count bytes; fewer is a failure (run-time error 100 when fatal).
void FileRead(DosFile& file, void* buffer, uint16_t count, IoCheck check);
bool FileEof(DosFile& file, IoCheck check);
void FileClose(DosFile& file, IoCheck check);

// The pending error code of the tested operations, cleared by the query.
uint16_t IoResult();

}  // namespace Platform
