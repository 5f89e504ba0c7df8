// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/TestMachine.h"
#include "platform/Platform.h"

namespace FuzzSupport {

namespace {

// Changes to a directory for the life of the object and back afterwards.
struct InDirectory {
  // Descriptor of the directory that was current at construction; the destructor returns through
  // it with fchdir, so no path has to be kept.
  int Previous;
  // O_DIRECTORY makes the open fail unless "." is a directory, and O_CLOEXEC keeps the descriptor
  // out of any program started by exec.
  explicit InDirectory(const std::filesystem::path& dir) : Previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // Either failure aborts through Finding, so an object that exists has always entered dir.
    if (Previous < 0 || ::chdir(dir.c_str()) != 0) Finding("cannot enter the scratch directory");
  }
  // Copies are deleted so that exactly one object returns through Previous and closes it.
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  ~InDirectory() {
    // A failed return is a finding because libFuzzer's relative corpus and artifact paths would
    // then point elsewhere.
    if (::fchdir(Previous) != 0) Finding("cannot return from the scratch directory");
    ::close(Previous);
  }
};

}  // namespace

int RunOnFreshMachine(const std::function<void()>& body) {
  // The guard is built before the machine starts and destroyed after ExitCodeOf returns, so body
  // runs inside the scratch directory and the old directory comes back even when body ends the
  // program.
  const InDirectory inScratch(ScratchDir());
  TestMachine::Fresh();
  return TestMachine::ExitCodeOf(body);
}

const std::filesystem::path& ScratchDir() {
  // A function-local static is initialised once, on the first call, so every caller shares one
  // directory.
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vbebench-fuzz-XXXXXX").string();
    // mkdtemp replaces the Xs of pattern in place, so afterwards pattern holds the name of the
    // directory it made.
    if (::mkdtemp(pattern.data()) == nullptr) Finding("cannot make a scratch directory");
    std::atexit([] {
      // The error_code overload of remove_all reports failure through ignored instead of throwing
      // during process exit.
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void WriteInput(const std::filesystem::path& relative, const uint8_t* data, std::size_t size) {
  WriteInput(relative, std::string_view(reinterpret_cast<const char*>(data), size));
}

void WriteInput(const std::filesystem::path& relative, std::string_view bytes) {
  const std::filesystem::path path = ScratchDir() / relative;
  std::filesystem::create_directories(path.parent_path());
  // trunc drops the bytes of an earlier, longer input written to the same name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so both a failed open and a failed write count.
  if (!out) Finding("cannot write the input file");
}

void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  // abort raises SIGABRT, which libFuzzer reports as a crash, saving the input that led to it.
  std::abort();
}

}  // namespace FuzzSupport
