// SPDX-License-Identifier: MIT
// vbebench-report [--compare] [--by KEY[,KEY...]] [--json] [--svg OUT] FILE...:
// reads result files (JSON Lines, as VBEBENCH_RESULT appends them) and prints
// one row per group of runs: the runs, the median, lowest and highest frames
// per second, the spread and the median p99 frame time. --compare sets two
// files, or two values of one key, against each other. --svg draws the
// groups, the comparison, or a samples log (VBEBENCH_SAMPLES) over its run,
// with gnuplot.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "LineReader.h"
#include "ReportCharts.h"
#include "ReportCompare.h"
#include "RunReport.h"
#include "platform/base/BuildVersion.h"
#include "platform/host/OutputFile.h"
#include "platform/host/Posix.h"

extern char** environ;

namespace {

// The exit codes, as sysexits.h names them.
constexpr int Usage = 64;         // EX_USAGE
constexpr int NoRecords = 65;     // EX_DATAERR
constexpr int CannotOpen = 66;    // EX_NOINPUT
constexpr int NoGnuplot = 69;     // EX_UNAVAILABLE
constexpr int Software = 70;      // EX_SOFTWARE
constexpr int CannotCreate = 73;  // EX_CANTCREAT
constexpr int WriteFailed = 74;   // EX_IOERR

constexpr char UsageLine[] = "usage: vbebench-report [--compare] [--by KEY[,KEY...]] [--json] [--svg OUT] FILE...";

std::string UsageText() {
  return std::string(UsageLine) +
         "\n"
         "       vbebench-report --compare A.jsonl B.jsonl\n"
         "       vbebench-report --compare --by KEY A B FILE...\n"
         "Reads result files (VBEBENCH_RESULT, one JSON record a line; - is standard input) and prints one\n"
         "row per group of runs: the runs, the median, lowest and highest frames per second, the\n"
         "interquartile range as a percentage of the median, and the median p99 frame time in microseconds.\n"
         "A line that is no sound record is skipped with one line on standard error naming its key.\n"
         "\n"
         "  --by KEY[,KEY...]  group by these keys of the record (cpu,row_transfer,display,version)\n"
         "  --compare          compare two sets of runs: the records of two files, or with --by KEY those\n"
         "                     whose KEY is A and those whose KEY is B; for each figure both have, the\n"
         "                     medians, the ratio B/A with its 95% interval and a verdict\n"
         "  --json             print the table as JSON\n"
         "  --svg OUT          also draw the groups or the comparison into OUT with gnuplot; given a\n"
         "                     samples log (VBEBENCH_SAMPLES), draw its run instead\n"
         "  -h, --help         print this text\n"
         "  --version          print the version\n"
         "An option's value may follow it (--by KEY) or be joined to it (--by=KEY).\n"
         "\n"
         "Exit codes: 0 done; 64 a bad argument; 65 no record read (or a set to compare without one, or\n"
         "a samples log too short to draw); 66 a file cannot be opened; 69 --svg without gnuplot;\n"
         "70 gnuplot failed; 73 the chart cannot be written; 74 the output cannot be written.\n";
}

// The chart's temporaries beside it: the picture gnuplot draws, its data and
// its script. Every way out removes what is left of them.
Platform::OutputTemporary chartFile, chartData, chartScript;

void RemoveTemporaries() {
  for (Platform::OutputTemporary* temporary : {&chartFile, &chartData, &chartScript}) {
    Platform::OutputTemporaryDiscard(*temporary);
  }
}

[[noreturn]] void Fail(int code, const std::string& line) {
  RemoveTemporaries();
  std::fflush(stdout);
  std::fprintf(stderr, "vbebench-report: %s\n", line.c_str());
  std::exit(code);
}

[[noreturn]] void UsageError(const std::string& line) {
  std::fprintf(stderr, "vbebench-report: %s\n%s\n", line.c_str(), UsageLine);
  std::exit(Usage);
}

// A file name as a line may show it.
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

// A file's name as the lines name it: standard input for -.
std::string FileShown(const std::string& name) { return name == "-" ? "standard input" : Shown(name); }

struct Options {
  std::vector<std::string> Keys = RunReport::DefaultGrouping();
  bool KeysGiven = false;
  bool Json = false;
  bool Compare = false;
  std::string Svg;
  std::vector<std::string> Files;
  std::string ValueA;  // --compare --by KEY A B: the two values
  std::string ValueB;
};

// The record's keys, as a refusal lists them.
std::string KeyList() {
  std::string list;
  for (const std::string& key : RunReport::RecordKeys()) list.append(list.empty() ? "" : ",").append(key);
  return list;
}

Options TakeArguments(int argc, char** argv) {
  Options options;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // --opt=value is --opt value.
    std::string_view joined;
    bool hasJoined = false;
    if (!optionsEnd && arg.starts_with("--") && arg.find('=') != std::string_view::npos) {
      joined = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      hasJoined = true;
    }
    const auto noValue = [&]() {
      if (hasJoined) UsageError(std::string(arg) + ": takes no value");
    };
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      options.Files.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-h" || arg == "--help") {
      noValue();
      std::fputs(UsageText().c_str(), stdout);
      std::exit(0);  // standard output checked at exit
    } else if (arg == "--version") {
      noValue();
      std::printf("vbebench-report %s\n", std::string(Platform::BuildVersion()).c_str());
      std::exit(0);  // standard output checked at exit
    } else if (arg == "--json") {
      noValue();
      options.Json = true;
    } else if (arg == "--compare") {
      noValue();
      options.Compare = true;
    } else if (arg == "--by" || arg == "--svg") {
      if (!hasJoined && i + 1 >= argc) UsageError(std::string(arg) + ": needs a value");
      const std::string value = hasJoined ? std::string(joined) : argv[++i];
      if (arg == "--svg") {
        if (value.empty()) UsageError("--svg: needs a file name");
        options.Svg = value;
      } else if (!RunReport::ParseKeys(value, options.Keys)) {
        UsageError("--by: expected KEY[,KEY...], got \"" + Shown(value) + "\"");
      } else {
        options.KeysGiven = true;
        for (const std::string& key : options.Keys) {
          const auto& known = RunReport::RecordKeys();
          if (std::find(known.begin(), known.end(), key) == known.end()) {
            UsageError("--by: no key \"" + RunReport::ShownCut(key, 40) + "\" in a record; the keys: " + KeyList());
          }
        }
      }
    } else {
      UsageError("unknown option \"" + Shown(std::string(arg)) + "\"");
    }
  }
  if (options.Compare && options.KeysGiven) {
    if (options.Keys.size() != 1) UsageError("--compare: --by takes one key");
    if (options.Files.size() < 3) UsageError("--compare --by KEY: needs two values and a file");
    options.ValueA = options.Files[0];
    options.ValueB = options.Files[1];
    options.Files.erase(options.Files.begin(), options.Files.begin() + 2);
  } else if (options.Compare && options.Files.size() != 2) {
    UsageError("--compare: needs two files, or --by KEY with two values and a file");
  }
  if (options.Files.empty()) UsageError("no file given");
  return options;
}

// gnuplot's full name from PATH; empty when it is not installed.
std::string FindGnuplot() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/gnuplot";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

// A text in gnuplot's single quotes.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// A temporary beside the chart, holding text; false with errno set when it
// cannot be made or written.
bool WriteTemporary(Platform::OutputTemporary& file, const std::string& near, const std::string& text) {
  if (const int error = Platform::OutputTemporaryMake(file, near); error != 0) {
    errno = error;
    return false;
  }
  if (const int error = Platform::WriteAll(file.Fd, text.data(), text.size()); error != 0) {
    errno = error;
    return false;
  }
  return true;
}

// Runs gnuplot on script and puts its SVG at out, whole or not at all: the
// picture comes through a pipe from gnuplot's standard output into a
// temporary beside out (so that a write that fails is known with its reason:
// gnuplot ends well after a write it could not make), which is renamed over
// out (the mode of a file that was there kept); nothing of the temporaries is
// left on any way out.
void Draw(const std::string& gnuplot, const std::string& out, const std::string& script, const std::string& data) {
  const std::string failure = "--svg: cannot write \"" + Shown(out) + "\": ";
  if (!WriteTemporary(chartFile, out, "")) Fail(CannotCreate, failure + std::strerror(errno));
  if (!WriteTemporary(chartData, out, data)) Fail(CannotCreate, failure + std::strerror(errno));
  const std::string dataPath = Platform::OutputTemporaryPath(chartData);
  const std::string full = "set terminal svg size 900,520 dynamic font 'sans,11'\ndata = " + Quoted(dataPath) + "\n" +
                           script + "unset output\n";
  if (!WriteTemporary(chartScript, out, full)) Fail(CannotCreate, failure + std::strerror(errno));
  std::string scriptPath = Platform::OutputTemporaryPath(chartScript);
  int picture[2];
  if (::pipe2(picture, O_CLOEXEC) != 0)
    Fail(Software, "--svg: cannot run gnuplot: " + std::string(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, picture[1], 1);
  // gnuplot's own diagnostics would follow the one line that tells a failure.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = gnuplot;
  char* args[] = {program.data(), scriptPath.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(picture[1]);
  if (spawned != 0) Fail(NoGnuplot, "--svg: cannot run gnuplot: " + std::string(std::strerror(spawned)));
  int written = 0;  // the first write into the temporary that failed
  std::size_t drawn = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(picture[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    drawn += static_cast<std::size_t>(n);
    if (written == 0) written = Platform::WriteAll(chartFile.Fd, buffer, static_cast<std::size_t>(n));
  }
  ::close(picture[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(Software, "--svg: gnuplot failed");
  if (written != 0) Fail(CannotCreate, failure + std::strerror(written));
  if (drawn == 0) Fail(Software, "--svg: gnuplot drew nothing");
  Platform::OutputTemporaryDiscard(chartData);
  Platform::OutputTemporaryDiscard(chartScript);
  if (const int error = Platform::OutputTemporaryCommit(chartFile); error != 0) {
    Fail(CannotCreate, failure + std::strerror(error));
  }
}

void Print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Platform::OutputStandardOutputFailed(errno);
    RemoveTemporaries();
    std::exit(WriteFailed);
  }
}

// The two sets of --compare: the records of the two files, or those whose
// key has each value. A set without a record ends the program (65, or 66
// when a file could not be opened).
ReportCompare::Comparison CompareSets(const Options& options, const std::vector<RunReport::Record>& records,
                                      const std::vector<std::size_t>& fromFile, bool unopened) {
  std::vector<RunReport::Record> a;
  std::vector<RunReport::Record> b;
  const std::string key = options.KeysGiven ? options.Keys.front() : std::string();
  std::vector<std::string> values;  // the key's values there are, for a refusal
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (key.empty()) {
      (fromFile[i] == 0 ? a : b).push_back(records[i]);
      continue;
    }
    const auto it = records[i].Text.find(key);
    const std::string value = it == records[i].Text.end() ? RunReport::Missing : it->second;
    if (value == options.ValueA) a.push_back(records[i]);
    if (value == options.ValueB) b.push_back(records[i]);
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  }
  for (const auto& [set, name] : {std::pair{&a, key.empty() ? options.Files[0] : options.ValueA},
                                  std::pair{&b, key.empty() ? options.Files[1] : options.ValueB}}) {
    if (!set->empty()) continue;
    std::fflush(stdout);
    if (key.empty()) {
      std::fprintf(stderr, "vbebench-report: --compare: no result record read from %s\n", FileShown(name).c_str());
    } else {
      std::sort(values.begin(), values.end());
      std::string list;
      for (const std::string& v : values) list.append(list.empty() ? "" : ", ").append(RunReport::ShownCut(v, 40));
      std::fprintf(stderr, "vbebench-report: --compare: no record whose %s is \"%s\" (there are: %s)\n", key.c_str(),
                   RunReport::ShownCut(name, 40).c_str(), list.c_str());
    }
    std::exit(unopened ? CannotOpen : NoRecords);
  }
  ReportCompare::Comparison comparison = ReportCompare::Compare(key, key.empty() ? options.Files[0] : options.ValueA, a,
                                                                key.empty() ? options.Files[1] : options.ValueB, b);
  if (comparison.Lines.empty()) Fail(NoRecords, "--compare: no figure that both sets have");
  return comparison;
}

}  // namespace

int main(int argc, char** argv) {
  Platform::OutputProgram("vbebench-report");
  Platform::OutputCheckStandardOutputAtExit();
  Platform::OutputDiscardOnEndingSignals({&chartFile, &chartData, &chartScript});
  const Options options = TakeArguments(argc, argv);
  std::string gnuplot;
  if (!options.Svg.empty()) {
    gnuplot = FindGnuplot();
    if (gnuplot.empty()) Fail(NoGnuplot, "--svg: gnuplot is not installed; the table works without --svg");
    // The chart's place is judged before anything is read or printed: a
    // regular file that can be replaced, or a new name in a directory that
    // can be written; not a file read, nor the one standard output writes to.
    Platform::OutputFile chart;
    std::string refusal = Platform::OutputOpen(chart, "--svg", options.Svg, Platform::OutputUse::Replace);
    if (refusal.empty()) refusal = Platform::OutputsDistinct({{"--svg", options.Svg}}, true);
    for (const std::string& name : options.Files) {
      if (refusal.empty() && Platform::OutputSameFile(options.Svg, name)) {
        refusal = "vbebench-report: --svg: \"" + Shown(options.Svg) + "\" is the file read as \"" + Shown(name) + "\"";
      }
    }
    if (!refusal.empty()) {
      std::fprintf(stderr, "%s\n", refusal.c_str());
      std::exit(CannotCreate);
    }
  }

  std::vector<RunReport::Record> records;
  std::vector<std::size_t> fromFile;  // the file of each record
  bool unopened = false;
  bool samplesSkipped = false;
  for (std::size_t f = 0; f < options.Files.size(); ++f) {
    const std::string& name = options.Files[f];
    LineReader::Reader in;
    if (const int error = LineReader::Open(in, name); error != 0) {
      std::fprintf(stderr, "vbebench-report: %s: cannot open: %s\n", FileShown(name).c_str(), std::strerror(error));
      unopened = true;
      continue;
    }
    // A line that fails to be read ends the file: told with its reason,
    // and counted as a file that could not be opened (exit code 66). A line
    // past the bound ends it too: no result file holds one.
    const auto ended = [&](LineReader::Got got, std::size_t at) {
      if (got == LineReader::Got::Failed) {
        std::fprintf(stderr, "vbebench-report: %s: cannot read: %s\n", FileShown(name).c_str(), std::strerror(errno));
        unopened = true;
      } else if (got == LineReader::Got::TooLong) {
        std::fprintf(stderr, "vbebench-report: %s:%zu: line longer than %zu bytes; the rest of the file is not read\n",
                     FileShown(name).c_str(), at, LineReader::MaxLine);
      }
    };
    std::string line;
    std::size_t number = 0;
    for (LineReader::Got got; (got = LineReader::Next(in, line)) != LineReader::Got::End;) {
      ++number;
      if (got != LineReader::Got::Line) {
        ended(got, number);
        break;
      }
      if (number == 1 && line == ReportCharts::SamplesHeader) {
        // A samples log given to --svg alone is drawn over its run; given
        // any other way, it is said so in one line and passed over.
        if (options.Svg.empty() || options.Files.size() != 1 || options.Compare) {
          std::fprintf(stderr,
                       "vbebench-report: %s: a samples log, not result records: draw it alone with --svg OUT %s\n",
                       FileShown(name).c_str(), Shown(name).c_str());
          samplesSkipped = true;
          break;
        }
        std::string log = line + "\n";
        while ((got = LineReader::Next(in, line)) == LineReader::Got::Line) {
          ++number;
          log += line + "\n";
        }
        ended(got, number + 1);
        if (got == LineReader::Got::Failed) return CannotOpen;
        const ReportCharts::SamplesPlot plot = ReportCharts::Samples(log);
        for (const auto& [row, why] : plot.BadRows) {
          std::fprintf(stderr, "vbebench-report: %s:%zu: not a samples row: %s\n", FileShown(name).c_str(), row,
                       why.c_str());
        }
        if (!plot.Refusal.empty()) Fail(NoRecords, FileShown(name) + ": " + plot.Refusal);
        Draw(gnuplot, options.Svg, plot.Drawn.Script, plot.Drawn.Data);
        return 0;
      }
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      RunReport::Record record;
      std::string why;
      if (!RunReport::ReadRecord(line, record, why)) {
        std::fprintf(stderr, "vbebench-report: %s:%zu: not a result record: %s\n", FileShown(name).c_str(), number,
                     why.c_str());
        continue;
      }
      records.push_back(std::move(record));
      fromFile.push_back(f);
    }
    LineReader::Close(in);
  }
  if (records.empty()) {
    if (unopened) return CannotOpen;
    if (samplesSkipped) return NoRecords;
    Fail(NoRecords, "no result record read");
  }
  if (options.Compare) {
    const ReportCompare::Comparison comparison = CompareSets(options, records, fromFile, unopened);
    Print(options.Json ? ReportCompare::TableJson(comparison) : ReportCompare::Table(comparison));
    if (!options.Svg.empty()) {
      const ReportCharts::Chart chart = ReportCharts::Comparison(comparison);
      Draw(gnuplot, options.Svg, chart.Script, chart.Data);
    }
    return unopened ? CannotOpen : 0;
  }
  const std::vector<RunReport::Group> groups = RunReport::Summarise(records, options.Keys);
  Print(options.Json ? RunReport::TableJson(groups, options.Keys) : RunReport::Table(groups, options.Keys));
  if (!options.Svg.empty()) {
    const ReportCharts::Chart chart = ReportCharts::Groups(groups);
    Draw(gnuplot, options.Svg, chart.Script, chart.Data);
  }
  return unopened ? CannotOpen : 0;
}
