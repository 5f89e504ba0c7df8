// SPDX-License-Identifier: MIT
#include "platform/dos/DosFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/DosFilesWiring.h"
#include "platform/dos/Runtime.h"

namespace Platform {

namespace {

// DOS error codes and the runtime's own I/O codes.
constexpr uint16_t FileNotFound = 2;
constexpr uint16_t PathNotFound = 3;
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;
constexpr uint16_t DiskReadError = 100;
constexpr uint16_t FileNotOpen = 103;

// The device's state.
struct DosFilesState {
  // The pending error of the tested operations: the first failure is kept
  // until IoResult takes it.
  uint16_t Pending = 0;
  // Host handles of the files that are open, closed at the next power-on.
  std::set<int> OpenHandles;
};

DosFilesState files;

void Fail(uint16_t code, IoCheck check) {
  if (check == IoCheck::Fatal) RunError(code);
  if (files.Pending == 0) files.Pending = code;
}

// A descriptor that closes itself.
struct HostFd {
  int Fd = -1;
  explicit HostFd(int fd) : Fd(fd) {}
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  ~HostFd() {
    if (Fd >= 0) ::close(Fd);
  }
  int Release() {
    const int fd = Fd;
    Fd = -1;
    return fd;
  }
};

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
    if (ca != cb) return false;
  }
  return true;
}

// The entry of the directory dirFd that the DOS component names: the entry of
// exactly that name, or else the first (in byte order) that differs from it
// only in letter case. Empty when there is none.
std::string FindEntry(int dirFd, const std::string& component) {
  if (component.empty() || component.find('/') != std::string::npos || component.find('\0') != std::string::npos) {
    return {};
  }
  struct stat st {};
  if (::fstatat(dirFd, component.c_str(), &st, 0) == 0) return component;

  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return {};
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return {};
  }
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (EqualIgnoringCase(name, component) && (found.empty() || name < found)) found = name;
  }
  ::closedir(dir);
  return found;
}

std::vector<std::string> SplitDosName(std::string_view dosName) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : dosName) {
    if (c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

struct Opened {
  int Fd = -1;
  uint32_t Size = 0;
  uint16_t Error = 0;
};

bool WritableByAttribute(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// Opens the file that a DOS name stands for as a read-write open would, but
// without ever holding it open for writing on the host: nothing is written.
Opened OpenForReadWrite(std::string_view dosName) {
  std::vector<std::string> parts = SplitDosName(dosName);

  // A leading "\" starts at the root; otherwise at the current directory.
  std::size_t first = 0;
  const char* start = ".";
  if (parts.size() > 1 && parts[0].empty()) {
    start = "/";
    first = 1;
  }
  HostFd dir(::open(start, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Fd < 0) return Opened{-1, 0, PathNotFound};

  for (std::size_t i = first; i + 1 < parts.size(); ++i) {
    const std::string entry = FindEntry(dir.Fd, parts[i]);
    if (entry.empty()) return Opened{-1, 0, PathNotFound};
    HostFd next(::openat(dir.Fd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (next.Fd < 0) return Opened{-1, 0, PathNotFound};
    ::close(dir.Release());
    dir.Fd = next.Release();
  }

  const std::string entry = FindEntry(dir.Fd, parts.back());
  if (entry.empty()) return Opened{-1, 0, FileNotFound};

  // Refuse what is not a plain file before opening it: a device or a pipe is
  // never opened at all.
  struct stat before {};
  if (::fstatat(dir.Fd, entry.c_str(), &before, 0) != 0) return Opened{-1, 0, FileNotFound};
  if (!S_ISREG(before.st_mode) || !WritableByAttribute(before)) return Opened{-1, 0, AccessDenied};
  if (::faccessat(dir.Fd, entry.c_str(), R_OK | W_OK, AT_EACCESS) != 0) return Opened{-1, 0, AccessDenied};

  HostFd file(::openat(dir.Fd, entry.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Fd < 0) {
    if (errno == EMFILE || errno == ENFILE) return Opened{-1, 0, TooManyOpenFiles};
    if (errno == ENOENT) return Opened{-1, 0, FileNotFound};
    return Opened{-1, 0, AccessDenied};
  }

  // What was opened must still be the plain file that was checked.
  struct stat after {};
  if (::fstat(file.Fd, &after) != 0 || !S_ISREG(after.st_mode) || after.st_dev != before.st_dev ||
      after.st_ino != before.st_ino || !WritableByAttribute(after)) {
    return Opened{-1, 0, AccessDenied};
  }
  // Sizes are 32-bit.
  if (after.st_size < 0 || static_cast<uint64_t>(after.st_size) > UINT32_MAX) return Opened{-1, 0, AccessDenied};

  return Opened{file.Release(), static_cast<uint32_t>(after.st_size), 0};
}

bool IsOpen(const DosFile& file) { return file.Handle >= 0; }

}  // namespace

void DosFilesPowerOn() {
  for (const int fd : files.OpenHandles) ::close(fd);
  files = DosFilesState{};
}

void FileOpen(DosFile& file, std::string_view dosName, IoCheck check) {
  if (IsOpen(file)) FileClose(file, IoCheck::Tested);
  const Opened opened = OpenForReadWrite(dosName);
  if (opened.Error != 0) {
    file = DosFile{};
    Fail(opened.Error, check);
    return;
  }
  files.OpenHandles.insert(opened.Fd);
  file = DosFile{opened.Fd, opened.Size, 0};
}

uint32_t FileSize(DosFile& file, IoCheck check) {
  if (!IsOpen(file)) {
    Fail(FileNotOpen, check);
    return 0;
  }
  return file.Size;
}

void FileSeek(DosFile& file, uint32_t position, IoCheck check) {
  if (!IsOpen(file)) {
    Fail(FileNotOpen, check);
    return;
  }
  file.Position = position;
}

void FileRead(DosFile& file, void* buffer, uint16_t count, IoCheck check) {
  if (!IsOpen(file)) {
    Fail(FileNotOpen, check);
    return;
  }
  uint8_t* target = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const uint64_t offset = uint64_t{file.Position} + done;
    if (offset >= file.Size) break;  // nothing past the end of the file, even if it grew
    const uint64_t wanted = std::min<uint64_t>(count - done, file.Size - offset);
    const ssize_t n = ::pread(file.Handle, target + done, static_cast<std::size_t>(wanted), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end, or a file that shrank, or a host read error
    done += static_cast<uint32_t>(n);
  }
  file.Position += done;
  if (done < count) Fail(DiskReadError, check);
}

bool FileEof(DosFile& file, IoCheck check) {
  if (!IsOpen(file)) {
    Fail(FileNotOpen, check);
    return true;
  }
  return file.Position >= file.Size;
}

void FileClose(DosFile& file, IoCheck check) {
  if (!IsOpen(file)) {
    Fail(FileNotOpen, check);
    return;
  }
  files.OpenHandles.erase(file.Handle);
  ::close(file.Handle);
  file = DosFile{};
}

uint16_t IoResult() {
  const uint16_t code = files.Pending;
  files.Pending = 0;
  return code;
}

}  // namespace Platform
