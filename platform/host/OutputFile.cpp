// SPDX-License-Identifier: MIT
#include "platform/host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Printable.h"
#include "platform/host/Posix.h"
#include "platform/host/StatusLine.h"

namespace Platform {

namespace {

bool someFailed = false;

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Why a file cannot be made in path's directory; empty when it can.
std::string DirectoryRefusal(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    return "its directory \"" + Printable(directory) + "\": " + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return "\"" + Printable(directory) + "\" is not a directory";
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    return "its directory \"" + Printable(directory) + "\" cannot be written: " + std::strerror(errno);
  }
  return {};
}

// A file with no write permission bit is read-only, also for root.
bool ReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0; }

// The descriptor back to blocking writes: a reader that is slow (a pipe into
// a compressor) is waited for, as any writer waits.
void Blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

bool IsRegular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// A regular file is opened for reading too, so that its last byte can be
// looked at; one that the user may not read is written without that look.
int OpenExisting(const std::string& path, bool regular) {
  constexpr int flags = O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (regular) {
    const int fd = ::open(path.c_str(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES) return fd;
  }
  return ::open(path.c_str(), O_WRONLY | flags);
}

// Why path cannot take the output; empty when it can (fd set for a file that
// exists and takes records).
std::string Judge(const std::string& path, OutputUse use, int& fd) {
  fd = -1;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    return DirectoryRefusal(path);
  }
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (ReadOnly(info)) return "the file is read-only";
  if (use == OutputUse::Replace) {
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return DirectoryRefusal(path);
  }
  fd = OpenExisting(path, S_ISREG(info.st_mode));
  if (fd < 0) {
    if (errno == ENXIO && S_ISFIFO(info.st_mode)) return "a FIFO that no process reads";
    return std::strerror(errno);
  }
  Blocking(fd);
  return {};
}

// The file made at the first record, for a path that did not exist at start.
int Create(OutputFile& file) {
  file.Fd = ::open(file.Path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (file.Fd >= 0) {
    file.Created = true;
  } else if (errno == EEXIST) {
    // Made by someone else since the start: taken as a file that existed.
    struct stat info {};
    file.Fd = OpenExisting(file.Path, ::stat(file.Path.c_str(), &info) == 0 && S_ISREG(info.st_mode));
  }
  if (file.Fd < 0) return errno == ENXIO ? EPIPE : errno;
  Blocking(file.Fd);
  file.Regular = IsRegular(file.Fd);
  return 0;
}

}  // namespace

std::string OutputOpen(OutputFile& file, std::string_view setting, const std::string& path, OutputUse use) {
  OutputClose(file);
  file = OutputFile{};
  file.Setting = std::string(setting);
  file.Path = path;
  file.Use = use;
  const std::string why = Judge(path, use, file.Fd);
  if (!why.empty()) {
    const std::string quoted = "\"" + Printable(path) + "\"";
    const std::string what = use == OutputUse::Append       ? "cannot open " + quoted + " for appending"
                             : use == OutputUse::StartEmpty ? "cannot open " + quoted
                                                            : "cannot write " + quoted;
    return "vbebench: " + file.Setting + ": " + what + ": " + why;
  }
  if (file.Fd >= 0) file.Regular = IsRegular(file.Fd);
  return {};
}

int OutputRecord(OutputFile& file, std::string_view record) {
  if (file.Fd < 0) {
    if (file.Started) return EBADF;
    if (const int error = Create(file); error != 0) {
      file.Started = true;
      return error;
    }
  }
  std::string repaired;
  if (!file.Started) {
    file.Started = true;
    if (file.Regular && file.Use == OutputUse::StartEmpty && ::ftruncate(file.Fd, 0) != 0) return errno;
    // A file that ends in the middle of a line gets its line break first.
    const off_t size = file.Regular ? ::lseek(file.Fd, 0, SEEK_END) : 0;
    char last = '\n';
    if (size > 0 && ::pread(file.Fd, &last, 1, size - 1) == 1 && last != '\n') {
      repaired = "\n";
      repaired.append(record);
      record = repaired;
    }
  }
  if (!file.Regular) return WriteAll(file.Fd, record.data(), record.size());
  const off_t before = ::lseek(file.Fd, 0, SEEK_END);
  if (before < 0) return errno;
  // One write() normally takes the whole record; the loop only learns why one
  // that came up short did.
  const int error = WriteAll(file.Fd, record.data(), record.size());
  if (error != 0) {
    while (::ftruncate(file.Fd, before) != 0 && errno == EINTR) {
    }
    return error;
  }
  file.Kept = before + static_cast<off_t>(record.size());
  return 0;
}

int OutputReplace(const OutputFile& file, std::string_view bytes) {
  std::string target = file.Path;
  struct stat info {};
  const bool existed = ::stat(target.c_str(), &info) == 0;
  if (existed) {
    char* resolved = ::realpath(target.c_str(), nullptr);
    if (resolved != nullptr) {
      target = resolved;
      std::free(resolved);
    }
  }
  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = directory + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int error = WriteAll(fd, bytes.data(), bytes.size());
  if (error == 0 && existed && ::fchmod(fd, info.st_mode & 07777) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

std::string OutputFailureLine(const OutputFile& file, std::string_view why) {
  return "vbebench: " + file.Setting + ": cannot write \"" + Printable(file.Path) + "\": " + std::string(why);
}

void OutputReportFailure(const OutputFile& file, std::string_view why) {
  StatusLineErase();
  std::fprintf(stderr, "%s\n", OutputFailureLine(file, why).c_str());
  someFailed = true;
}

bool OutputSomeFailed() { return someFailed; }

void OutputForgetFailures() { someFailed = false; }

void OutputClose(OutputFile& file) {
  if (file.Fd < 0) return;
  if (file.Created && file.Kept == 0) {
    // Removed only while the path still names the file this run made.
    struct stat opened {
    }, named{};
    if (::fstat(file.Fd, &opened) == 0 && opened.st_size == 0 && ::stat(file.Path.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      ::unlink(file.Path.c_str());
    }
  }
  ::close(file.Fd);
  file.Fd = -1;
}

}  // namespace Platform
