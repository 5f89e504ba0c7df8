// SPDX-License-Identifier: MIT
// Lines of a file read with a bound: a file that is not what it should be (a
// device that never ends a line, /dev/zero) takes neither all memory nor for
// ever, and a read that fails is told, not taken for the end.
#pragma once
#include <cstddef>
#include <string>

namespace LineReader {

// The longest line read; a result record or a samples line is a few hundred
// bytes.
constexpr std::size_t MaxLine = std::size_t{1} << 20;

struct Reader {
  int Fd = -1;
  std::string Chunk;  // read but not yet handed out
  std::size_t At = 0;
  bool Ended = false;
};

// Opens name for reading ("-": standard input): 0, or the errno (EISDIR for
// a directory).
int Open(Reader& reader, const std::string& name);

enum class Got { Line, End, TooLong, Failed };

// The next line, without its line break (and without a carriage return
// before it); the last one may end without a line break. TooLong: the line
// goes on past MaxLine bytes. Failed: the read failed, with errno set.
Got Next(Reader& reader, std::string& line);

void Close(Reader& reader);

}  // namespace LineReader
