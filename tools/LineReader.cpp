// SPDX-License-Identifier: MIT
#include "LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace LineReader {

namespace {

constexpr std::size_t ChunkBytes = 65536;

}  // namespace

// Any descriptor still open is closed first, and the whole reader is reset, so Chunk, At and Ended
// from an earlier file never leak into this one.
int Open(Reader& reader, const std::string& name) {
  Close(reader);
  reader = Reader{};
  // "-" is standard input, read through a descriptor of its own.
  reader.Fd =
      name == "-" ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0) : ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  // Fd stays negative on failure, so a later Close does nothing.
  if (reader.Fd < 0) return errno;
  struct stat info {};
  // A directory can open but cannot be read as lines, so it is refused here; when fstat itself
  // fails, the file is kept.
  if (::fstat(reader.Fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    Close(reader);
    return EISDIR;
  }
  return 0;
}

Got Next(Reader& reader, std::string& line) {
  line.clear();
  for (;;) {
    const char* start = reader.Chunk.data() + reader.At;
    const std::size_t left = reader.Chunk.size() - reader.At;
    const void* end = std::memchr(start, '\n', left);
    const std::size_t take = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : left;
    // The bound is checked before appending, so line never grows past MaxLine.
    if (line.size() + take > MaxLine) return Got::TooLong;
    line.append(start, take);
    reader.At += take;
    if (end != nullptr) {
      ++reader.At;
      break;
    }
    if (reader.Ended) {
      // A file ending in a newline gives End on the next call, not an extra empty line.
      if (line.empty()) return Got::End;
      break;
    }
    reader.Chunk.resize(ChunkBytes);
    reader.At = 0;
    ssize_t n;
    do {
      n = ::read(reader.Fd, reader.Chunk.data(), ChunkBytes);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      const int error = errno;
      reader.Chunk.clear();
      // errno is restored after clearing so the caller sees the read's own error; At is 0 and
      // Chunk empty, so a later call reads again.
      errno = error;
      return Got::Failed;
    }
    reader.Chunk.resize(static_cast<std::size_t>(n));
    // A read of zero bytes marks the end; the loop runs once more to hand out any last line
    // without a newline.
    reader.Ended = n == 0;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Got::Line;
}

void Close(Reader& reader) {
  if (reader.Fd >= 0) ::close(reader.Fd);
  reader.Fd = -1;
}

}  // namespace LineReader
