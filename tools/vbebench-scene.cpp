// SPDX-License-Identifier: MIT
// vbebench-scene [--] DIR: writes the default scene (the palette, four title
// images and four sprite frames) into DIR, the same bytes on every run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "SceneArt.h"
#include "benchmark/SceneFiles.h"
#include "platform/base/BuildVersion.h"
#include "platform/base/Printable.h"
#include "platform/host/OutputFile.h"

namespace {

namespace fs = std::filesystem;

std::string Describe(const fs::path& path, int error) { return path.string() + ": " + std::strerror(error); }

// The file being written, which a signal removes; each file reaches the disk
// before it is renamed into place.
Platform::OutputTemporary temporary;

// Why a directory still to be made cannot be: the nearest one above it that
// exists must be a directory that can be written. Empty when it can.
std::string DirectoryRefusal(fs::path directory) {
  for (;;) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return Describe(directory, ENOTDIR);
      if (::access(directory.c_str(), W_OK | X_OK) != 0) return Describe(directory, errno);
      return {};
    }
    if (errno != ENOENT && errno != ENOTDIR) return Describe(directory, errno);
    if (!directory.has_relative_path() || directory.parent_path() == directory) return {};
    directory = directory.has_parent_path() ? directory.parent_path() : fs::path(".");
  }
}

// Every file of the scene judged before any is written: a directory, a
// device, a FIFO or a read-only file in a file's place, or a place where no
// directory can be made, refuses the whole scene. Empty when it can be written.
std::string SceneRefusal(const fs::path& dir) {
  for (const SceneArt::SceneFile& file : SceneArt::Files()) {
    const fs::path path = dir / Benchmark::SceneFilePath(file.DosName);
    std::string why;
    struct stat info {};
    if (::stat(path.parent_path().c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      why = Platform::OutputJudge(path.string(), Platform::OutputUse::Replace);
      if (!why.empty()) why = path.string() + ": " + why;
    } else {
      why = DirectoryRefusal(path.parent_path());
    }
    if (!why.empty()) return why;
  }
  return {};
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
    "Nothing is written when a file's place cannot take it (a directory, a device,\n"
    "a FIFO, a read-only file): each is judged first. Each file is written beside\n"
    "its place and renamed into it, so it is whole or as it was.\n"
    "\n"
    "Exit codes: 0 written; 1 a file or directory could not be written; 64 a bad\n"
    "argument; 74 standard output could not be written.\n";

}  // namespace

int main(int argc, char** argv) {
  // Standard output is checked at exit (SIGPIPE ignored, so that a closed
  // pipe is a failure told rather than a silent death).
  Platform::OutputProgram("vbebench-scene");
  Platform::OutputCheckStandardOutputAtExit();
  Platform::OutputDiscardOnEndingSignals({&temporary});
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
  // The directories made get 0755, the files 0644.
  ::umask(022);
  if (const std::string why = SceneRefusal(dir); !why.empty()) {
    std::fprintf(stderr, "vbebench-scene: cannot write the scene: %s\n", why.c_str());
    return 1;
  }
  temporary.Sync = true;
  if (const std::string why = SceneArt::WriteScene(dir, &temporary); !why.empty()) {
    std::fprintf(stderr, "vbebench-scene: cannot write the scene: %s\n", why.c_str());
    return 1;
  }
  std::printf("vbebench-scene: wrote the scene (PAL, TITLE and GFX, 9 files) into %s\n", dir);
  return 0;
}
