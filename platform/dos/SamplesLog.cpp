// SPDX-License-Identifier: MIT
#include "platform/dos/SamplesLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/Console.h"
#include "platform/dos/ConsoleBoard.h"
#include "platform/base/Printable.h"
#include "platform/dos/Runtime.h"

namespace Platform {

namespace {

constexpr int WriteFailed = 74;            // EX_IOERR
constexpr std::size_t BufferBytes = 65536;  // about 20 minutes of lines

struct SamplesState {
  std::string Path;
  int Fd = -1;
  std::string Buffer;
};

SamplesState samples;

// Writes the whole buffer; the errno of the failure, 0 when it went.
int WriteBuffer() {
  std::size_t done = 0;
  int error = 0;
  while (done < samples.Buffer.size()) {
    const ssize_t n = ::write(samples.Fd, samples.Buffer.data() + done, samples.Buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  samples.Buffer.clear();
  return error;
}

[[noreturn]] void WriteFailure(int error) {
  if (samples.Fd >= 0) ::close(samples.Fd);
  samples.Fd = -1;
  ConsoleFlush();
  std::fprintf(stderr, "vbebench: VBEBENCH_SAMPLES: cannot write \"%s\": %s\n", Printable(samples.Path).c_str(),
               std::strerror(error));
  Halt(WriteFailed);
}

void Us(std::string& line, uint64_t ns) {
  char text[32];
  std::snprintf(text, sizeof text, ",%.3f", static_cast<double>(ns) / 1000);
  line += text;
}

}  // namespace

std::string SamplesLine(const FrameInterval& interval) {
  const FrameHistogram& times = *interval.Times;
  const double rate = interval.LengthSeconds > 0 ? static_cast<double>(times.Total) / interval.LengthSeconds : 0;
  char text[96];
  std::snprintf(text, sizeof text, "%.6f,%llu,%.2f", interval.EndSeconds,
                static_cast<unsigned long long>(times.Total), rate);
  std::string line = text;
  if (times.Total == 0) return line + ",,,";
  Us(line, HistogramPercentile(times, 50));
  Us(line, HistogramPercentile(times, 99));
  Us(line, times.Max);
  return line;
}

bool SamplesPowerOn(const std::string& path, std::string& why) {
  SamplesShutdown();
  samples = SamplesState{path, -1, {}};
  if (path.empty()) return true;
  // Not waiting for a reader: a FIFO that nobody reads is refused now rather
  // than hanging the run.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  samples.Fd = fd;
  samples.Buffer = std::string(SamplesHeader) + "\n";
  samples.Buffer.reserve(BufferBytes + 128);
  return true;
}

bool SamplesKept() { return samples.Fd >= 0; }

void SamplesInterval(const FrameInterval& interval) {
  if (samples.Fd < 0) return;
  samples.Buffer += SamplesLine(interval);
  samples.Buffer += '\n';
  if (samples.Buffer.size() < BufferBytes) return;
  const int error = WriteBuffer();
  if (error != 0) WriteFailure(error);
}

void SamplesFinish() {
  if (samples.Fd < 0) return;
  int error = WriteBuffer();
  if (::close(samples.Fd) != 0 && error == 0) error = errno;
  samples.Fd = -1;
  if (error != 0) WriteFailure(error);
}

void SamplesShutdown() {
  if (samples.Fd < 0) return;
  WriteBuffer();
  ::close(samples.Fd);
  samples.Fd = -1;
}

}  // namespace Platform
