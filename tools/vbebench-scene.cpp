// vbebench-scene DIR: writes the default scene (the palette, four title images
// and four sprite frames) into DIR, the same bytes on every run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "SceneArt.h"
#include "benchmark/SceneFiles.h"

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

  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) fail(errno);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : EIO);
    written += static_cast<std::size_t>(n);
  }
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
  const auto write = [&dir](std::string_view dosName, const std::string& bytes) {
    const fs::path path = dir / Benchmark::SceneFilePath(dosName);
    MakeDirectory(path.parent_path());
    WriteWhole(path, bytes);
  };
  const auto palette = SceneArt::PaletteFileBytes();
  write(Benchmark::PaletteFileName, std::string(palette.begin(), palette.end()));
  for (int n = 1; n <= SceneArt::Titles; ++n) {
    write(Benchmark::TitleImageNames[n - 1], SceneArt::ImageFileBytes(SceneArt::TitleImage(n)));
  }
  for (int n = 1; n <= SceneArt::BallFrames; ++n) {
    write(Benchmark::SpriteFrameNames[n - 1], SceneArt::ImageFileBytes(SceneArt::BallFrame(n)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "vbebench-scene");
    return 64;
  }
  try {
    WriteScene(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vbebench-scene: cannot write the scene: %s\n", e.what());
    return 1;
  }
  return 0;
}
