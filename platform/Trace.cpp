#include "platform/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Devices.h"
#include "platform/Machine.h"
#include "platform/Settings.h"

namespace Platform {

namespace {

// Each line goes to the file at once, in one write(): the trace is complete
// on every way out, a signal that ends the program included.
bool on = false;
int fd = -1;
std::string kept;  // the lines of a test run without a trace file

void WriteLine(const std::string& line) {
  std::string text = line + '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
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
  // Each run's trace starts empty.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Refuse("vbebench: VBEBENCH_TRACE: cannot open \"" + Printable(path) + "\": " + std::strerror(errno));
  on = true;
}

void Devices::TraceShutdown() {
  if (fd >= 0) {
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
  WriteLine(line);
}

std::string TakeTrace() {
  std::string lines;
  lines.swap(kept);
  return lines;
}

}  // namespace Platform
