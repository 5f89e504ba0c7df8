// SPDX-License-Identifier: MIT
// The result file. Its path is judged at power-on, so that a path that
// cannot take the line is refused before the run rather than after it; the
// line goes out whole or not at all at a normal end, and nothing on any other
// way out.
#include "platform/probe/ResultFile.h"

#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/BuildVersion.h"
#include "platform/host/OutputFile.h"
#include "platform/probe/FrameProbe.h"
#include "platform/probe/ResultFileWiring.h"

namespace Platform {

namespace {

struct ResultState {
  ResultConfig Config;
  OutputFile File;  // no path: no result file
};

ResultState result;

using Json = nlohmann::ordered_json;

// A figure as the record has it: a whole number without a fraction, null
// when it is not finite, else the shortest text that reads back the same.
Json Figure(double value) {
  if (!std::isfinite(value)) return nullptr;
  constexpr double Exact = 9007199254740992.0;  // 2^53
  if (value == std::trunc(value) && std::fabs(value) < Exact) return static_cast<int64_t>(value);
  return value;
}

// The length of the valid UTF-8 sequence at the start of text, 0 when there
// is none (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  uint32_t code;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// The text with each byte that is not part of a valid UTF-8 sequence replaced
// by U+FFFD.
std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t used = Utf8Length(text);
    if (used == 0) {
      out += "\xEF\xBF\xBD";
      used = 1;
    } else {
      out.append(text.substr(0, used));
    }
    text.remove_prefix(used);
  }
  return out;
}

std::string UtcText(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  tm utc{};
  if (gmtime_r(&t, &utc) == nullptr) return "1970-01-01T00:00:00Z";
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string ReadCpuinfo() {
  std::ifstream in("/proc/cpuinfo");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

MachineFacts Facts() {
  const RunSpan marks = result.Config.Span != nullptr ? result.Config.Span() : RunSpan{};
  MachineFacts facts;
  facts.Seconds = static_cast<double>(marks.LastMonotonicNs - marks.FirstMonotonicNs) / 1e9;
  facts.Window = result.Config.Window;
  facts.GranularityKb = result.Config.GranularityKb;
  facts.Cpu = CpuModelName(ReadCpuinfo());
  facts.Version = std::string(BuildVersion());
  facts.Start = UtcText(marks.FirstRealtimeSeconds);
  TakeFrameTimes(facts, FrameProbeTimes());
  return facts;
}

}  // namespace

std::string JsonString(std::string_view text) { return Json(ValidUtf8(text)).dump(); }

std::string CpuModelName(std::string_view cpuinfo) {
  while (!cpuinfo.empty()) {
    const std::size_t end = cpuinfo.find('\n');
    std::string_view line = cpuinfo.substr(0, end);
    cpuinfo.remove_prefix(end == std::string_view::npos ? cpuinfo.size() : end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    if (key != "model name") continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.remove_suffix(1);
    }
    if (!value.empty()) return std::string(value);
  }
  return "unknown";
}

std::string ResultLine(const RunFigures& figures, const MachineFacts& facts) {
  const double monotonicRate = static_cast<double>(figures.Frames) / facts.Seconds;
  Json line;
  line["frames"] = figures.Frames;
  line["elapsed_hundredths"] = figures.ElapsedHundredths;
  line["frames_per_second"] = Figure(figures.FramesPerSecond);
  line["kbytes_per_second"] = Figure(figures.KBytesPerSecond);
  line["seconds"] = Figure(facts.Seconds);
  line["row_transfer"] = ValidUtf8(figures.RowTransfer);
  line["display"] = facts.Window ? "window" : "none";
  line["granularity_kb"] = facts.GranularityKb;
  line["cpu"] = ValidUtf8(facts.Cpu);
  line["version"] = ValidUtf8(facts.Version);
  line["start"] = ValidUtf8(facts.Start);
  line["monotonic_frames_per_second"] = Figure(monotonicRate);
  line["frame_us_median"] = Figure(facts.FrameUsMedian);
  line["frame_us_p99"] = Figure(facts.FrameUsP99);
  line["frame_us_p99_9"] = Figure(facts.FrameUsP99_9);
  line["frame_us_max"] = Figure(facts.FrameUsMax);
  line["frames_per_second_1pct_low"] = Figure(1e6 / facts.FrameUsP99);
  return line.dump();
}

void TakeFrameTimes(MachineFacts& facts, const FrameHistogram& times) {
  const auto us = [](uint64_t ns) { return static_cast<double>(ns) / 1000; };
  facts.FrameUsMedian = us(HistogramPercentile(times, 50));
  facts.FrameUsP99 = us(HistogramPercentile(times, 99));
  facts.FrameUsP99_9 = us(HistogramPercentile(times, 99.9));
  facts.FrameUsMax = us(times.Max);
}

std::string ResultPowerOn(const ResultConfig& config) {
  ResultShutdown();
  result = ResultState{config, {}};
  if (config.Path.empty()) return "";
  return OutputOpen(result.File, "VBEBENCH_RESULT", config.Path, OutputUse::Append);
}

void ResultShutdown() { OutputClose(result.File); }

void ResultAppend(const RunFigures& figures) {
  if (result.File.Path.empty()) return;
  const int error = OutputRecord(result.File, ResultLine(figures, Facts()) + "\n");
  const std::string failure = error != 0 ? OutputFailureLine(result.File, std::strerror(error)) : "";
  OutputClose(result.File);
  result.File = OutputFile{};
  if (error != 0 && result.Config.WriteFailed != nullptr) result.Config.WriteFailed(failure);
}

}  // namespace Platform
