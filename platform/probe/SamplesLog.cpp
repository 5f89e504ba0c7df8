// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/Printable.h"
#include "platform/host/OutputFailure.h"
#include "platform/host/Posix.h"
#include "platform/probe/SamplesLogWiring.h"

namespace Platform {

namespace {

constexpr std::size_t BufferBytes = 65536;  // about 20 minutes of lines
constexpr std::size_t LineBytes = 256;      // more than any line takes

// The log is kept whole: to a regular file (or a new one) it goes into a
// temporary beside it, renamed over it at the end, so that an earlier log
// stays as it was until the new one is complete, and one that cannot be
// written leaves it so; to a FIFO or a device it goes as it is written. A
// signal that ends the program writes the lines gathered and puts the
// temporary in place: what it reads changes only through atomics, on the
// program's thread, in an order that leaves whole lines to write at every
// point.
struct SamplesState {
  std::atomic<bool> On{false};
  std::atomic<bool> Pending{false};    // the buffer holds a line not written yet
  bool Whole = false;                  // through a temporary (else straight to the file)
  std::atomic<std::size_t> Length{0};  // the bytes of whole lines in the buffer
  std::atomic<int64_t> Written{0};     // the bytes in the temporary
  char Buffer[BufferBytes + LineBytes];
  std::string FailurePrefix;  // the failure's line up to its reason, for a signal handler
  OutputFile File;
  OutputTemporary Temporary;
};

SamplesState& samples = *new SamplesState;  // never destroyed: a signal handler may read it at exit

void Reset() {
  samples.On.store(false);
  samples.Pending.store(false);
  samples.Whole = false;
  samples.Length.store(0);
  samples.Written.store(0);
  samples.FailurePrefix.clear();
  samples.File = OutputFile{};
  if (samples.Temporary.DirectoryFd >= 0) ::close(samples.Temporary.DirectoryFd);
  samples.Temporary.DirectoryFd = -1;
  samples.Temporary.Fd = -1;
  samples.Temporary.Stage.store(0);
}

void Add(const char* text, std::size_t length) {
  const std::size_t at = samples.Length.load();
  std::memcpy(samples.Buffer + at, text, length);
  samples.Length.store(at + length);
}

// Every byte at offset; 0, or the errno. Async-signal-safe.
int WriteAt(int fd, const char* bytes, std::size_t size, int64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return 0;
}

// The lines of the buffer into the temporary, then the buffer emptied before
// the count of written bytes moves on: a signal handler that comes in
// between writes nothing twice. Async-signal-safe.
int WriteToTemporary() {
  const std::size_t length = samples.Length.load();
  const int64_t written = samples.Written.load();
  if (const int error = WriteAt(samples.Temporary.Fd, samples.Buffer, length, written); error != 0) return error;
  samples.Length.store(0);
  samples.Written.store(written + static_cast<int64_t>(length));
  return 0;
}

void Failed(int error) {
  samples.On.store(false);
  OutputTemporaryDiscard(samples.Temporary);
  OutputReportFailure(samples.File, std::strerror(error));
}

// Writes the buffer; a failure ends the log, and an earlier file stays as it
// was.
void WriteBuffer() {
  if (!samples.On.load() || !samples.Pending.load()) return;
  if (samples.Whole) {
    if (const int error = WriteToTemporary(); error != 0) return Failed(error);
  } else {
    const int error = OutputRecord(samples.File, std::string_view(samples.Buffer, samples.Length.load()));
    samples.Length.store(0);
    if (error != 0) return Failed(error);
  }
  samples.Pending.store(false);
}

// A failure told from a signal handler: only write() and a text from the C
// library's table.
void TellFromSignal([[maybe_unused]] int error) {
  const std::string& prefix = samples.FailurePrefix;
#ifdef __GLIBC__
  const char* why = strerrordesc_np(error);
#else
  const char* why = nullptr;
#endif
  if (why == nullptr) why = "write error";
  [[maybe_unused]] const int ignored = WriteAll(STDERR_FILENO, prefix.data(), prefix.size()) |
                                       WriteAll(STDERR_FILENO, why, std::strlen(why)) |
                                       WriteAll(STDERR_FILENO, "\n", 1);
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
  std::snprintf(text, sizeof text, "%.6f,%llu,%.2f", interval.EndSeconds, static_cast<unsigned long long>(times.Total),
                rate);
  std::string line = text;
  if (times.Total == 0) return line + ",,,";
  Us(line, HistogramPercentile(times, 50));
  Us(line, HistogramPercentile(times, 99));
  Us(line, times.Max);
  return line;
}

std::string SamplesPowerOn(const SamplesConfig& config) {
  const std::string& path = config.Path;
  SamplesShutdown();
  Reset();
  if (path.empty()) return {};
  // A regular file, or one still to be made, is written whole; a FIFO or a
  // device takes the lines as they come.
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  samples.Whole = !exists || S_ISREG(info.st_mode);
  if (!samples.Whole) {
    std::string refusal = OutputOpen(samples.File, "VBEBENCH_SAMPLES", path, OutputUse::StartEmpty);
    if (!refusal.empty()) return refusal;
  } else {
    // Judged as a file replaced whole (its directory must take the
    // temporary), told as any output that cannot be opened.
    if (const std::string why = OutputJudge(path, OutputUse::Replace); !why.empty()) {
      return OutputProgramName() + ": VBEBENCH_SAMPLES: cannot open \"" + Printable(path) + "\": " + why;
    }
    samples.File.Setting = "VBEBENCH_SAMPLES";
    samples.File.Path = path;
    samples.File.Use = OutputUse::Replace;
  }
  samples.FailurePrefix = OutputFailureLine(samples.File, "");
  Add(SamplesHeader, sizeof SamplesHeader - 1);
  Add("\n", 1);
  samples.On.store(true);
  return {};
}

bool SamplesKept() { return samples.On.load(); }

void SamplesInterval(const FrameInterval& interval) {
  if (!samples.On.load()) return;
  std::string line = SamplesLine(interval);
  line += '\n';
  if (line.size() > LineBytes) return;
  // The temporary is made with the first line, so that a signal finds it.
  if (samples.Whole && samples.Temporary.Stage.load() == 0) {
    if (const int error = OutputTemporaryMake(samples.Temporary, samples.File.Path); error != 0) return Failed(error);
  }
  Add(line.data(), line.size());
  samples.Pending.store(true);
  if (samples.Length.load() >= BufferBytes) WriteBuffer();
}

void SamplesShutdown() {
  WriteBuffer();
  if (samples.On.load() && samples.Whole && samples.Temporary.Stage.load() == 1) {
    if (const int error = OutputTemporaryCommit(samples.Temporary); error != 0) Failed(error);
  }
  samples.On.store(false);
  OutputTemporaryDiscard(samples.Temporary);
  OutputClose(samples.File);
}

void SamplesFlushFromSignal() {
  if (!samples.On.load() || !samples.Pending.load()) return;
  int error = 0;
  if (!samples.Whole) {
    error = samples.File.Fd >= 0 ? WriteAll(samples.File.Fd, samples.Buffer, samples.Length.load()) : 0;
  } else {
    // The temporary exists once there is a line; one that the program's
    // thread was putting in place is renamed again (or found renamed).
    const int stage = samples.Temporary.Stage.load();
    if (stage == 1) error = WriteToTemporary();
    if (error == 0 && (stage == 1 || stage == 2)) error = OutputTemporaryCommit(samples.Temporary);
    if (error != 0) OutputTemporaryDiscard(samples.Temporary);
  }
  samples.On.store(false);
  if (error != 0) TellFromSignal(error);
}

}  // namespace Platform
