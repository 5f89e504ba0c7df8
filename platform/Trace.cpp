#include "platform/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Devices.h"
#include "platform/Machine.h"
#include "platform/Settings.h"

namespace Platform {

namespace {

// Lines go to the file through a fixed buffer that is written out when full and
// at shutdown. Shutdown only calls write() and close(), so it may also run from
// a signal handler on the way out.
constexpr std::size_t BufferSize = 1 << 16;

bool on = false;
int fd = -1;
char buffer[BufferSize];
std::size_t used = 0;
std::string kept;  // the lines of a test run without a trace file

void WriteOut() {
  std::size_t done = 0;
  while (done < used) {
    const ssize_t n = ::write(fd, buffer + done, used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  used = 0;
}

void Append(const char* text, std::size_t length) {
  if (length > BufferSize - used) WriteOut();
  if (length > BufferSize) {
    // A line longer than the whole buffer goes out on its own.
    std::memcpy(buffer, text, BufferSize);
    used = BufferSize;
    WriteOut();
    Append(text + BufferSize, length - BufferSize);
    return;
  }
  std::memcpy(buffer + used, text, length);
  used += length;
}

}  // namespace

void Devices::TracePowerOn(bool test) {
  TraceShutdown();
  kept.clear();
  const std::string& path = CurrentSettings().Trace;
  if (path.empty()) {
    on = test;
    return;
  }
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "VBEBENCH_TRACE: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(64);
  }
  on = true;
}

void Devices::TraceShutdown() {
  if (fd >= 0) {
    WriteOut();
    ::close(fd);
    fd = -1;
  }
  on = false;
}

bool TraceOn() { return on; }

void TraceLine(const std::string& line) {
  if (!on) return;
  if (fd < 0) {
    kept += line;
    kept += '\n';
    return;
  }
  Append(line.data(), line.size());
  Append("\n", 1);
}

std::string TakeTrace() {
  std::string lines;
  lines.swap(kept);
  return lines;
}

}  // namespace Platform
