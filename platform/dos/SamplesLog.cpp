// SPDX-License-Identifier: MIT
#include "platform/dos/SamplesLog.h"

#include <cstdio>
#include <cstring>

#include "platform/host/OutputFile.h"

namespace Platform {

namespace {

constexpr std::size_t BufferBytes = 65536;  // about 20 minutes of lines

// On is false when there is no log and after a failed write. Either way, later intervals and the
// final write do nothing.
struct SamplesState {
  bool On = false;
  bool Pending = false;  // the buffer holds a line not written yet
  std::string Buffer;
  OutputFile File;
};

SamplesState samples;

// Writes the buffer as one record; a failure ends the log.
void WriteBuffer() {
  if (!samples.On || !samples.Pending) return;
  const int error = OutputRecord(samples.File, samples.Buffer);
  // The buffer is emptied even when the write failed, so those lines are dropped along with the
  // log.
  samples.Buffer.clear();
  samples.Pending = false;
  if (error != 0) {
    samples.On = false;
    OutputReportFailure(samples.File, std::strerror(error));
  }
}

void Us(std::string& line, uint64_t ns) {
  char text[32];
  // Nanoseconds are written as microseconds with three decimals, so 1234567 ns gives ",1234.567".
  std::snprintf(text, sizeof text, ",%.3f", static_cast<double>(ns) / 1000);
  line += text;
}

}  // namespace

std::string SamplesLine(const FrameInterval& interval) {
  const FrameHistogram& times = *interval.Times;
  // A zero-length interval gives a rate of 0 rather than a division by zero. Six frames over 0.1 s
  // give 60.00.
  const double rate = interval.LengthSeconds > 0 ? static_cast<double>(times.Total) / interval.LengthSeconds : 0;
  char text[96];
  std::snprintf(text, sizeof text, "%.6f,%llu,%.2f", interval.EndSeconds, static_cast<unsigned long long>(times.Total),
                rate);
  std::string line = text;
  // Three empty fields keep the line at six columns when no frame ended in the interval.
  if (times.Total == 0) return line + ",,,";
  Us(line, HistogramPercentile(times, 50));
  Us(line, HistogramPercentile(times, 99));
  Us(line, times.Max);
  return line;
}

std::string SamplesPowerOn(const std::string& path) {
  SamplesShutdown();
  samples = SamplesState{};
  if (path.empty()) return {};
  std::string refusal = OutputOpen(samples.File, "VBEBENCH_SAMPLES", path, OutputUse::StartEmpty);
  if (!refusal.empty()) return refusal;
  samples.On = true;
  // The header waits in the buffer, so it goes out with the first write. Room past the limit is
  // reserved because the line that crosses the limit is appended before the write.
  samples.Buffer = std::string(SamplesHeader) + "\n";
  samples.Buffer.reserve(BufferBytes + 128);
  return {};
}

bool SamplesKept() { return samples.On; }

void SamplesInterval(const FrameInterval& interval) {
  if (!samples.On) return;
  samples.Buffer += SamplesLine(interval);
  samples.Buffer += '\n';
  samples.Pending = true;
  if (samples.Buffer.size() >= BufferBytes) WriteBuffer();
}

void SamplesShutdown() {
  // Lines still buffered are written once before the file is closed.
  WriteBuffer();
  samples.On = false;
  OutputClose(samples.File);
}

}  // namespace Platform
