// SPDX-License-Identifier: MIT
#include "platform/host/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/base/Printable.h"
#include "platform/host/Posix.h"

namespace Platform {

namespace {

std::string program = "vbebench";
int standardOutputError = 0;  // why a write to standard output failed, when one did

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

std::string OutputJudge(const std::string& path, OutputUse use) {
  int fd = -1;
  std::string why = Judge(path, use, fd);
  if (fd >= 0) ::close(fd);
  return why;
}

void OutputProgram(std::string_view name) { program = std::string(name); }

const std::string& OutputProgramName() { return program; }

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
    return program + ": " + file.Setting + ": " + what + ": " + why;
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

namespace {

// What a target is for the check that no two are one file: a regular file
// that exists, by its device and inode; a name still to be made, by its
// directory's and its own name; anything else does not count.
struct Identity {
  bool Counts = false;
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string NewName;
};

Identity IdentityOf(const std::string& path) {
  Identity identity;
  struct stat info {};
  if (path.empty()) return identity;
  if (::stat(path.c_str(), &info) == 0) {
    identity.Counts = S_ISREG(info.st_mode);
    identity.Exists = true;
  } else {
    if (errno != ENOENT || ::stat(DirectoryOf(path).c_str(), &info) != 0) return identity;
    const std::size_t slash = path.rfind('/');
    identity.Counts = true;
    identity.NewName = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  identity.Device = info.st_dev;
  identity.Inode = info.st_ino;
  return identity;
}

bool Same(const Identity& a, const Identity& b) {
  return a.Counts && b.Counts && a.Exists == b.Exists && a.Device == b.Device && a.Inode == b.Inode &&
         a.NewName == b.NewName;
}

std::string Quoted(const std::string& path) { return "\"" + Printable(path) + "\""; }

// A name for a temporary: ".vbebench-" and six letters or digits.
void TemporaryName(char (&name)[20], uint64_t& seed) {
  static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::memcpy(name, ".vbebench-", 10);
  for (int i = 0; i < 6; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    name[10 + i] = Letters[seed % (sizeof Letters - 1)];
  }
  name[16] = 0;
}

#ifdef O_PATH
constexpr int DirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

OutputTemporary* discardedOnSignal[4] = {};

void DiscardAndEnd(int signal) {
  for (OutputTemporary* temporary : discardedOnSignal) {
    if (temporary != nullptr) OutputTemporaryDiscard(*temporary);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void CheckStandardOutput() {
  errno = 0;
  int error = std::fflush(stdout) == 0 ? 0 : errno;
  if (error == 0 && (std::ferror(stdout) != 0 || standardOutputError != 0)) error = standardOutputError;
  if (error == 0 && std::ferror(stdout) != 0) error = EIO;
  if (error == 0) return;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program.c_str(), std::strerror(error));
  std::fflush(stderr);
  std::_Exit(74);
}

}  // namespace

std::string OutputsDistinct(const std::vector<OutputTarget>& targets, bool standardOutput) {
  std::vector<Identity> identities;
  for (const OutputTarget& target : targets) identities.push_back(IdentityOf(target.Path));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!Same(identities[j], identities[i])) continue;
      return program + ": " + targets[j].Setting + " and " + targets[i].Setting +
             " name the same file: " + Quoted(targets[j].Path) + " and " + Quoted(targets[i].Path);
    }
  }
  struct stat out {};
  if (!standardOutput || ::fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode)) return {};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Identity& identity = identities[i];
    if (identity.Counts && identity.Exists && identity.Device == out.st_dev && identity.Inode == out.st_ino) {
      return program + ": " + targets[i].Setting +
             " names the file that standard output writes to: " + Quoted(targets[i].Path);
    }
  }
  return {};
}

bool OutputSameFile(const std::string& a, const std::string& b) { return Same(IdentityOf(a), IdentityOf(b)); }

int OutputTemporaryMake(OutputTemporary& temporary, const std::string& path) {
  OutputTemporaryDiscard(temporary);
  temporary.Stage.store(0);
  std::string target = path;
  struct stat info {};
  temporary.KeepMode = ::stat(path.c_str(), &info) == 0;
  temporary.Mode = info.st_mode & 07777;
  if (temporary.KeepMode) {
    // A link is followed: the file it names is replaced, the link stays.
    if (char* resolved = ::realpath(path.c_str(), nullptr); resolved != nullptr) {
      target = resolved;
      std::free(resolved);
    }
  }
  const std::size_t slash = target.rfind('/');
  temporary.Directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  temporary.Name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (temporary.DirectoryFd >= 0) ::close(temporary.DirectoryFd);
  temporary.DirectoryFd = ::open(temporary.Directory.c_str(), DirectoryFlags);
  if (temporary.DirectoryFd < 0) return errno;
  uint64_t seed = static_cast<uint64_t>(MonotonicNs()) ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                  reinterpret_cast<uintptr_t>(&temporary);
  if (seed == 0) seed = 1;
  for (int attempt = 0; temporary.Fd < 0 && attempt < 100; ++attempt) {
    TemporaryName(temporary.Temporary, seed);
    temporary.Fd =
        ::openat(temporary.DirectoryFd, temporary.Temporary, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (temporary.Fd < 0 && errno != EEXIST) break;
  }
  if (temporary.Fd < 0) {
    const int error = errno;
    ::close(temporary.DirectoryFd);
    temporary.DirectoryFd = -1;
    return error;
  }
  temporary.Stage.store(1);
  // The earlier file's permissions, from the start: the file is whole only
  // once it is renamed, whatever happens before.
  if (temporary.KeepMode && ::fchmod(temporary.Fd, temporary.Mode) != 0) {
    const int error = errno;
    OutputTemporaryDiscard(temporary);
    return error;
  }
  return 0;
}

std::string OutputTemporaryPath(const OutputTemporary& temporary) {
  return (temporary.Directory == "/" ? "" : temporary.Directory) + "/" + temporary.Temporary;
}

int OutputTemporaryCommit(OutputTemporary& temporary) {
  const int stage = temporary.Stage.exchange(2);
  if (stage != 1 && stage != 2) {
    temporary.Stage.store(stage);
    return stage == 3 ? 0 : EBADF;
  }
  int error = 0;
  if (stage == 1) {
    if (temporary.Sync && ::fsync(temporary.Fd) != 0) error = errno;
    if (::close(temporary.Fd) != 0 && error == 0 && errno != EINTR) error = errno;
    temporary.Fd = -1;
  }
  // A second call (a signal handler that interrupted the first) only renames:
  // a temporary already renamed is not there any more.
  if (error == 0 &&
      ::renameat(temporary.DirectoryFd, temporary.Temporary, temporary.DirectoryFd, temporary.Name.c_str()) != 0) {
    if (stage == 1 || errno != ENOENT) error = errno;
  }
  if (error != 0) ::unlinkat(temporary.DirectoryFd, temporary.Temporary, 0);
  temporary.Stage.store(3);
  return error;
}

void OutputTemporaryDiscard(OutputTemporary& temporary) {
  const int stage = temporary.Stage.exchange(3);
  if (stage == 1 || stage == 2) {
    if (temporary.Fd >= 0) ::close(temporary.Fd);
    temporary.Fd = -1;
    ::unlinkat(temporary.DirectoryFd, temporary.Temporary, 0);
  }
}

int OutputWriteWhole(OutputTemporary& temporary, const std::string& path, std::string_view bytes) {
  int error = OutputTemporaryMake(temporary, path);
  if (error == 0) error = WriteAll(temporary.Fd, bytes.data(), bytes.size());
  if (error == 0) {
    error = OutputTemporaryCommit(temporary);
  } else {
    OutputTemporaryDiscard(temporary);
  }
  if (temporary.DirectoryFd >= 0) ::close(temporary.DirectoryFd);
  temporary.DirectoryFd = -1;
  return error;
}

int OutputReplace(const OutputFile& file, std::string_view bytes) {
  OutputTemporary temporary;
  return OutputWriteWhole(temporary, file.Path, bytes);
}

std::string OutputFailureLine(const OutputFile& file, std::string_view why) {
  return program + ": " + file.Setting + ": cannot write \"" + Printable(file.Path) + "\": " + std::string(why);
}

void OutputCheckStandardOutputAtExit() {
  std::signal(SIGPIPE, SIG_IGN);
  std::atexit(CheckStandardOutput);
}

void OutputDiscardOnEndingSignals(std::initializer_list<OutputTemporary*> temporaries) {
  std::size_t i = 0;
  for (OutputTemporary* temporary : temporaries) {
    if (i < std::size(discardedOnSignal)) discardedOnSignal[i++] = temporary;
  }
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (std::signal(signal, DiscardAndEnd) == SIG_IGN) std::signal(signal, SIG_IGN);
  }
}

void OutputStandardOutputFailed(int error) {
  if (standardOutputError == 0) standardOutputError = error;
}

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
