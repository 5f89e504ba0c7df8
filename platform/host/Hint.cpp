// SPDX-License-Identifier: MIT
#include "platform/host/Hint.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/Printable.h"
#include "platform/host/StatusLine.h"

namespace Platform {

void Hint(std::string_view text) {
  // The status line is erased first, so that the hint does not land in the middle of it.
  StatusLineErase();
  const std::string line = "vbebench: " + std::string(text) + "\n";
  // The hint is written as one string in one call and flushed at once.
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

std::string CurrentDirectoryName() {
  std::string path(4096, '\0');
  // If getcwd fails, for instance because the path does not fit in 4096 bytes, the hint names the
  // current directory by words instead.
  if (::getcwd(path.data(), path.size()) == nullptr) return "the current directory";
  path.resize(path.find('\0'));
  return Printable(path);
}

}  // namespace Platform
