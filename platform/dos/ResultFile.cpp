// SPDX-License-Identifier: MIT
// The result file. Its path is judged at power-on, so that a path that
// cannot take the line is refused before the run rather than after it; the
// line goes out whole or not at all at a normal end, and nothing on any other
// way out.
#include "platform/dos/ResultFile.h"
#include "platform/dos/ResultFileBoard.h"

#include <time.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/base/BuildVersion.h"
#include "platform/pc/Clock.h"
#include "platform/pc/ClockBoard.h"
#include "platform/dos/Console.h"
#include "platform/dos/ConsoleBoard.h"
#include "platform/host/OutputFile.h"
#include "platform/dos/Runtime.h"
#include "platform/dos/RuntimeBoard.h"

namespace Platform {

namespace {

// The state that ResultPowerOn sets up whole: Window and GranularityKb go into the line's facts as
// given, and a File whose Path is empty makes ResultAppend do nothing.
struct ResultState {
  bool Window = false;
  uint16_t GranularityKb = 0;
  OutputFile File;  // no path: no result file
};

ResultState result;

// A number as JSON has it: the shortest text that reads back as the same
// double.
std::string JsonNumber(double value) {
  // JSON has no NaN or infinity, so either one is written as null.
  if (!std::isfinite(value)) return "null";
  char text[40];
  // to_chars with no format gives the shortest text that reads back as the same double, so 0.1
  // comes out as "0.1".
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

// The length of the valid UTF-8 sequence at the start of text, 0 when there
// is none (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point beyond U+10FFFF).
std::size_t Utf8Length(std::string_view text) {
  // Bytes are read as unsigned, so that the comparisons below against 0x80 and above work for high
  // bytes. The caller must pass non-empty text, since byte(0) is read first.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  uint32_t code;
  if (lead < 0x80) return 1;
  // The leads 0xC0 and 0xC1 are left out because they can only begin overlong forms. The lead's
  // payload bits start the code point.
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
  // A sequence cut short by the end of the text.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    // Each continuation byte must be 10xxxxxx and adds six bits. For example, ED A0 80 builds 0xD,
    // then 0x360, then 0xD800.
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  // The smallest code point that needs this length. E0 80 80 decodes to 0, below 0x800, so it is
  // overlong. F4 90 80 80 decodes to 0x110000, beyond the limit. ED A0 80 gives 0xD800, a
  // surrogate. All three return 0.
  const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string UtcText(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  tm utc{};
  // A time that gmtime_r cannot convert still gives a well-formed timestamp, the epoch's.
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
  const ClockMarks marks = ClockReadingMarks();
  MachineFacts facts;
  // The monotonic marks are in nanoseconds, so marks 1500000000 apart give 1.5 seconds.
  facts.Seconds = static_cast<double>(marks.LastMonotonicNs - marks.FirstMonotonicNs) / 1e9;
  facts.Window = result.Window;
  facts.GranularityKb = result.GranularityKb;
  // The processor name and the clock marks are taken when the line is made, not at power-on.
  facts.Cpu = CpuModelName(ReadCpuinfo());
  facts.Version = std::string(BuildVersion());
  facts.Start = UtcText(marks.FirstRealtimeSeconds);
  return facts;
}

}  // namespace

// The loop takes either one byte or one whole UTF-8 sequence per step, and used is how many bytes
// that step consumes.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t used = 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      used = Utf8Length(text);
      if (used == 0) {
        out += "\\ufffd";
        used = 1;
      } else {
        out.append(text.substr(0, used));
      }
    }
    text.remove_prefix(used);
  }
  out += '"';
  return out;
}

std::string CpuModelName(std::string_view cpuinfo) {
  while (!cpuinfo.empty()) {
    // A last line without a line break runs to the end of the text.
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
    // A model name with an empty value does not count. The search goes on, and the first non-empty
    // one wins.
    if (!value.empty()) return std::string(value);
  }
  return "unknown";
}

std::string ResultLine(const RunFigures& figures, const MachineFacts& facts) {
  std::string line = "{";
  // Numbers go in unquoted and every text goes through JsonString, in the key order that
  // ResultFile.h gives.
  line += "\"frames\":" + std::to_string(figures.Frames);
  line += ",\"elapsed_hundredths\":" + std::to_string(figures.ElapsedHundredths);
  line += ",\"frames_per_second\":" + JsonNumber(figures.FramesPerSecond);
  line += ",\"kbytes_per_second\":" + JsonNumber(figures.KBytesPerSecond);
  line += ",\"seconds\":" + JsonNumber(facts.Seconds);
  line += ",\"row_transfer\":" + JsonString(figures.RowTransfer);
  line += ",\"display\":" + JsonString(facts.Window ? "window" : "none");
  line += ",\"granularity_kb\":" + std::to_string(facts.GranularityKb);
  line += ",\"cpu\":" + JsonString(facts.Cpu);
  line += ",\"version\":" + JsonString(facts.Version);
  line += ",\"start\":" + JsonString(facts.Start);
  line += "}";
  return line;
}

bool ResultPowerOn(const std::string& path, bool window, uint16_t granularityKb, std::string& why) {
  // Any file from an earlier power-on is closed before the state is replaced. why is set only when
  // the path is refused.
  ResultShutdown();
  result = ResultState{window, granularityKb, {}};
  if (path.empty()) return true;
  why = OutputOpen(result.File, "VBEBENCH_RESULT", path, OutputUse::Append);
  return why.empty();
}

void ResultShutdown() { OutputClose(result.File); }

void ResultAppend(const RunFigures& figures) {
  // This does nothing with no path, and also once a line has gone out, because the file is reset
  // below. That means at most one line per power-on.
  if (result.File.Path.empty()) return;
  const int error = OutputRecord(result.File, ResultLine(figures, Facts()) + "\n");
  // The failure line is built before the reset, because it names the file's Setting and Path,
  // which the reset clears.
  const std::string failure = error != 0 ? OutputFailureLine(result.File, std::strerror(error)) : "";
  OutputClose(result.File);
  result.File = OutputFile{};
  if (error != 0) {
    // The console's pending output goes out before the failure line on standard error, and Halt
    // then ends with exit code 74.
    ConsoleFlush();
    std::fprintf(stderr, "%s\n", failure.c_str());
    Halt(WriteFailed);
  }
}

}  // namespace Platform
