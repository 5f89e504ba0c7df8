// SPDX-License-Identifier: MIT
// Scene files that are not what they seem: a directory, a FIFO, a device, a
// socket, links to these, a dangling link, a link loop, sparse files of 4 GiB
// and more. A DOS machine had none of these: anything but a regular file is a
// refused open (DOS error 5), a name that leads nowhere a missing file, so the
// loader reports its open-failure line and the program ends with exit code 1.
// None may hang the program, crash it or change a file of the scene.
//
// A file that shrinks between the size query and the read cannot be made to
// happen at the right moment from outside the program; the file layer's own
// test covers it (the read fails instead of waiting).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> OneFrame = {
    {"VBEBENCH_FRAMES", "1"}, {"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"}};

// A hang is a failure too: the run is killed after this long (exit 137).
constexpr const char* RunLimitSeconds = "30";

bool HasLine(const std::string& out, const std::string& line) {
  return out.rfind(line + "\n", 0) == 0 || out.find("\n" + line + "\n") != std::string::npos;
}

std::string OpenFailure(const std::string& dosName) {
  return "Video13hSystemError at: Error occurred when trying to load \"" + dosName + "\".";
}

// Everything a run could change in the scene directory: each entry's type,
// size, modification time and link target, and the bytes of each regular
// file of moderate size.
std::string Snapshot(const fs::path& dir) {
  std::string state;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0) {
      state += entry.path().string() + " gone\n";
      continue;
    }
    state += entry.path().string() + " mode " + std::to_string(st.st_mode) + " size " + std::to_string(st.st_size) +
             " mtime " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) state += " -> " + fs::read_symlink(entry.path()).string();
    if (S_ISREG(st.st_mode) && st.st_size < (1 << 20)) state += " bytes " + E2e::ReadFile(entry.path());
    state += "\n";
  }
  return state;
}

E2e::RunResult RunLimited(const fs::path& dir) {
  return E2e::Run("/usr/bin/timeout", {"-s", "KILL", RunLimitSeconds, VBEBENCH_EXE}, dir, OneFrame);
}

// Ways of putting something else where a scene file (or directory) stands.
// Each returns false when the host does not let the test make it.
using Make = std::function<bool(const fs::path& where, const fs::path& sceneDir)>;

bool Replace(const fs::path& where) {
  std::error_code ignored;
  fs::remove_all(where, ignored);
  return true;
}

const Make Directory = [](const fs::path& where, const fs::path&) {
  return Replace(where) && fs::create_directory(where);
};
const Make Fifo = [](const fs::path& where, const fs::path&) {
  return Replace(where) && ::mkfifo(where.c_str(), 0666) == 0;
};
const Make DeviceNode = [](const fs::path& where, const fs::path&) {
  return Replace(where) && ::mknod(where.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
};
const Make Socket = [](const fs::path& where, const fs::path&) {
  Replace(where);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (where.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, where.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
};
Make LinkTo(const std::string& target) {
  return [target](const fs::path& where, const fs::path&) {
    return Replace(where) && ::symlink(target.c_str(), where.c_str()) == 0;
  };
}
// A link to something made beside the scene (a directory or a FIFO).
Make LinkToMade(const char* name, Make make) {
  return [name, make](const fs::path& where, const fs::path& sceneDir) {
    const fs::path target = sceneDir / name;
    return make(target, sceneDir) && Replace(where) && ::symlink(target.c_str(), where.c_str()) == 0;
  };
}
Make Sparse(uint64_t size) {
  return [size](const fs::path& where, const fs::path&) {
    Replace(where);
    E2e::WriteFile(where, "");
    return ::truncate(where.c_str(), static_cast<off_t>(size)) == 0;
  };
}

constexpr uint64_t FourGiB = uint64_t{1} << 32;

struct OddCase {
  const char* What;
  const char* Path;  // below the scene directory
  Make MakeIt;
  std::string Line;
  int Code;
};

void RunCases(const std::vector<OddCase>& cases) {
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.What);
    E2e::SceneDir scene;
    if (!c.MakeIt(scene.Path() / c.Path, scene.Path())) {
      ADD_FAILURE() << "could not make: " << c.What << " (" << std::strerror(errno) << ")";
      continue;
    }
    const std::string before = Snapshot(scene.Path());
    const E2e::RunResult run = RunLimited(scene.Path());
    EXPECT_EQ(run.ExitCode, c.Code) << run.Out << run.Err;
    EXPECT_TRUE(HasLine(run.Out, c.Line)) << run.Out;
    EXPECT_EQ(run.Out.find("Frames per second"), std::string::npos) << run.Out;
    EXPECT_EQ(Snapshot(scene.Path()), before) << "the run changed the scene";
  }
}

TEST(OddFiles, AnImageThatIsNoRegularFileIsARefusedOpen) {
  const std::string line = OpenFailure(".\\GFX\\QUILX1-1.CLB");
  const char* frame = "GFX/QUILX1-1.CLB";
  RunCases({
      {"a directory", frame, Directory, line, 1},
      {"a FIFO", frame, Fifo, line, 1},
      {"a socket", frame, Socket, line, 1},
      {"a link to /dev/zero", frame, LinkTo("/dev/zero"), line, 1},
      {"a link to /dev/null", frame, LinkTo("/dev/null"), line, 1},
      {"a link to a terminal device", frame, LinkTo("/dev/tty"), line, 1},
      {"a link to a directory", frame, LinkToMade("ELSEWHERE", Directory), line, 1},
      {"a link to a FIFO", frame, LinkToMade("PIPE", Fifo), line, 1},
      {"a dangling link", frame, LinkTo("NOWHERE.CLB"), line, 1},
      {"a link to itself", frame, LinkTo("QUILX1-1.CLB"), line, 1},
      {"a sparse file of 4 GiB", frame, Sparse(FourGiB), line, 1},
      {"a sparse file of 6 GiB", frame, Sparse(FourGiB + (FourGiB >> 1)), line, 1},
      // Just under 4 GiB the size fits: the loader reads the last 50 bytes,
      // finds no trailer among the zeros and says so.
      {"a sparse file of 4 GiB less one byte", frame, Sparse(FourGiB - 1),
       "Video13hSystemError at: \".\\GFX\\QUILX1-1.CLB\" is not an PIXFORGE-File.", 1},
      // A directory on the way that is something else: a missing path.
      {"the GFX directory a FIFO", "GFX", Fifo, line, 1},
      {"the GFX directory a dangling link", "GFX", LinkTo("NOWHERE"), line, 1},
  });
}

TEST(OddFiles, ADeviceNodeIsARefusedOpen) {
  E2e::ScratchDir probe;
  if (!DeviceNode(probe.Path() / "NODE", probe.Path())) GTEST_SKIP() << "device nodes cannot be made here";
  RunCases({
      {"a character device", "GFX/QUILX1-1.CLB", DeviceNode, OpenFailure(".\\GFX\\QUILX1-1.CLB"), 1},
      {"a character device as palette", "PAL/QUILX.PAL", DeviceNode, OpenFailure(".\\PAL\\QUILX.PAL"), 1},
  });
}

TEST(OddFiles, APaletteThatIsNoRegularFileIsARefusedOpen) {
  const std::string line = OpenFailure(".\\PAL\\QUILX.PAL");
  const char* palette = "PAL/QUILX.PAL";
  RunCases({
      {"a directory", palette, Directory, line, 1},
      {"a FIFO", palette, Fifo, line, 1},
      // /dev/zero would give 768 zero bytes at once if it were read.
      {"a link to /dev/zero", palette, LinkTo("/dev/zero"), line, 1},
      {"a link to /dev/null", palette, LinkTo("/dev/null"), line, 1},
      {"a link to a FIFO", palette, LinkToMade("PIPE", Fifo), line, 1},
      {"a dangling link", palette, LinkTo("NOWHERE.PAL"), line, 1},
      {"a sparse file of 4 GiB", palette, Sparse(FourGiB), line, 1},
  });
}

TEST(OddFiles, LinksToRegularFilesAndDirectoriesAreFollowed) {
  // A link is no odd file when it leads to what the program wants.
  E2e::SceneDir scene;
  const fs::path gfx = scene.Path() / "GFX";
  fs::rename(gfx / "QUILX1-2.CLB", scene.Path() / "FRAME2.CLB");
  fs::create_symlink("../FRAME2.CLB", gfx / "QUILX1-2.CLB");
  fs::rename(scene.Path() / "TITLE", scene.Path() / "TITLES");
  fs::create_directory_symlink("TITLES", scene.Path() / "TITLE");
  const std::string before = Snapshot(scene.Path());
  const E2e::RunResult run = RunLimited(scene.Path());
  EXPECT_EQ(run.ExitCode, 0) << run.Out;
  EXPECT_TRUE(HasLine(run.Out, "plus 250 KByte/Frame for copying virtual page to VideoMemory")) << run.Out;
  EXPECT_EQ(Snapshot(scene.Path()), before);
}

}  // namespace
