// SPDX-License-Identifier: MIT
// vbebench-scene [--] DIR: writes the default scene (the palette, four title
// images and four sprite frames) into DIR, the same bytes on every run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "SceneArt.h"
#include "benchmark/SceneFiles.h"
#include "platform/base/BuildVersion.h"
#include "platform/base/Printable.h"
#include "platform/host/Posix.h"

namespace {

namespace fs = std::filesystem;

struct WriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Describe(const fs::path& path, int error) { return path.string() + ": " + std::strerror(error); }

// Writes bytes to path whole or not at all: a temporary file beside it that
// is renamed into place once it is complete.
void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw WriteError(Describe(path, errno));
  const auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw WriteError(Describe(path, error));
  };

  // 0644 whatever the umask: vbebench opens the scene's files for reading
  // and writing, as DOS does, and refuses a file without write permission.
  if (::fchmod(fd, 0644) != 0) fail(errno);

  if (const int error = Platform::WriteAll(fd, bytes.data(), bytes.size()); error != 0) fail(error);
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw WriteError(Describe(path, error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw WriteError(Describe(path, error));
  }
}

void MakeDirectory(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) throw WriteError(path.string() + ": " + error.message());
  if (!fs::is_directory(path, error)) throw WriteError(path.string() + ": not a directory");
}

void WriteScene(const fs::path& dir) {
  for (const SceneArt::SceneFile& file : SceneArt::Files()) {
    const fs::path path = dir / Benchmark::SceneFilePath(file.DosName);
    MakeDirectory(path.parent_path());
    WriteWhole(path, file.Bytes);
  }
}

constexpr const char* Usage = "usage: vbebench-scene [--help | --version] [--] DIR";

// A refusal: one line on standard error, with the usage; exit code 64.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "vbebench-scene: %s; %s\n", why.c_str(), Usage);
  return 64;
}

// An argument as a refusal quotes it.
std::string Quoted(std::string_view arg) { return "\"" + Platform::Printable(arg) + "\""; }

constexpr const char* HelpText =
    "usage: vbebench-scene [--help | --version] [--] DIR\n"
    "\n"
    "Writes the default scene of vbebench into DIR (made if missing):\n"
    "  PAL/QUILX.PAL                        the palette, 768 bytes\n"
    "  TITLE/TITLE1.CLB .. TITLE4.CLB       the title images, 320 x 100 each\n"
    "  GFX/QUILX1-1.CLB .. QUILX1-4.CLB     the sprite frames, 34 x 38 each\n"
    "The same bytes on every run; files already there are replaced whole. The\n"
    "files are made 0644 and the directories 0755, whatever the umask: vbebench\n"
    "opens the files for reading and writing, as DOS does. Run vbebench in DIR.\n"
    "An argument starting with - is an option; -- ends the options, so that a\n"
    "directory whose name starts with - can be given.\n"
    "\n"
    "Exit codes: 0 written; 1 a file or directory could not be written; 64 a bad\n"
    "argument.\n";

}  // namespace

int main(int argc, char** argv) {
  // A closed output must not turn a line below into a SIGPIPE death.
  std::signal(SIGPIPE, SIG_IGN);
  // --help and --version stand alone.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    const bool help = arg == "--help" || arg == "-h";
    if (!help && arg != "--version") continue;
    if (argc > 2) {
      return Refuse(std::string(arg) + " takes no other argument, got " + Quoted(argv[i == 1 ? 2 : 1]));
    }
    if (help) {
      std::fputs(HelpText, stdout);
    } else {
      std::printf("vbebench-scene %.*s\n", static_cast<int>(Platform::BuildVersion().size()),
                  Platform::BuildVersion().data());
    }
    return 0;
  }
  const char* dir = nullptr;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && !arg.empty() && arg[0] == '-') {
      return Refuse("unknown option " + Quoted(arg));
    } else if (dir != nullptr) {
      return Refuse("one directory only, got " + Quoted(dir) + " and " + Quoted(arg));
    } else {
      dir = argv[i];
    }
  }
  if (dir == nullptr) return Refuse("no directory given");
  if (dir[0] == '\0') return Refuse("the directory name is empty (\"\"); give a directory, such as . for this one");
  // The directories made get 0755, the files 0644 (see WriteWhole).
  ::umask(022);
  try {
    WriteScene(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vbebench-scene: cannot write the scene: %s\n", e.what());
    return 1;
  }
  std::printf("vbebench-scene: wrote the scene (PAL, TITLE and GFX, 9 files) into %s\n", dir);
  return 0;
}
