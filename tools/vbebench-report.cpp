// SPDX-License-Identifier: MIT
// vbebench-report [--by KEY[,KEY...]] [--json] [--svg OUT] FILE...: reads
// result files (JSON Lines, as VBEBENCH_RESULT appends them) and prints one
// row per group of runs: the runs, the median, lowest and highest frames per
// second, the spread and the median p99 frame time. --svg draws the groups,
// or a samples log (VBEBENCH_SAMPLES) over its run, with gnuplot.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "LineReader.h"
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

constexpr char SamplesHeader[] = "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max";

std::string UsageText() {
  return "usage: vbebench-report [--by KEY[,KEY...]] [--json] [--svg OUT] FILE...\n"
         "Reads result files (VBEBENCH_RESULT, one JSON record a line) and prints one row per group of runs:\n"
         "the runs, the median, lowest and highest frames per second, the interquartile range as a\n"
         "percentage of the median, and the median p99 frame time in microseconds.\n"
         "\n"
         "  --by KEY[,KEY...]  group by these keys (cpu,row_transfer,display,version)\n"
         "  --json             print the table as JSON\n"
         "  --svg OUT          also draw the groups as a bar chart into OUT with gnuplot; given a\n"
         "                     samples log (VBEBENCH_SAMPLES), draw its run instead\n"
         "  -h, --help         print this text\n"
         "  --version          print the version\n"
         "\n"
         "Exit codes: 0 done; 64 a bad argument; 65 no record read; 66 a file cannot be opened;\n"
         "69 --svg without gnuplot; 73 the chart cannot be written; 74 the output cannot be written.\n";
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
  std::fprintf(stderr, "vbebench-report: %s\nusage: vbebench-report [--by KEY[,KEY...]] [--json] [--svg OUT] FILE...\n",
               line.c_str());
  std::exit(Usage);
}

// A file name as a line may show it.
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

struct Options {
  std::vector<std::string> Keys = RunReport::DefaultGrouping();
  bool Json = false;
  std::string Svg;
  std::vector<std::string> Files;
};

Options TakeArguments(int argc, char** argv) {
  Options options;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      options.Files.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(UsageText().c_str(), stdout);
      std::exit(0);  // standard output checked at exit
    } else if (arg == "--version") {
      std::printf("vbebench-report %s\n", std::string(Platform::BuildVersion()).c_str());
      std::exit(0);  // standard output checked at exit
    } else if (arg == "--json") {
      options.Json = true;
    } else if (arg == "--by" || arg == "--svg") {
      if (i + 1 >= argc) UsageError(std::string(arg) + ": needs a value");
      const std::string value = argv[++i];
      if (arg == "--svg") {
        if (value.empty()) UsageError("--svg: needs a file name");
        options.Svg = value;
      } else if (!RunReport::ParseKeys(value, options.Keys)) {
        UsageError("--by: expected KEY[,KEY...], got \"" + Shown(value) + "\"");
      }
    } else {
      UsageError("unknown option \"" + Shown(std::string(arg)) + "\"");
    }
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

// A text in gnuplot's double quotes, where \n starts a new line.
std::string DoubleQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return quoted + "\"";
}

// The groups as bars at their median, with whiskers from the lowest to the
// highest run; each bar is named by its values, one a line.
void DrawGroups(const std::string& gnuplot, const std::string& out, const std::vector<RunReport::Group>& groups) {
  std::string data;
  std::string tics;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const RunReport::Group& g = groups[i];
    std::string label;
    for (const std::string& value : g.Values) {
      const std::string quoted = DoubleQuoted(value);
      label += (label.empty() ? "" : "\\n") + quoted.substr(1, quoted.size() - 2);
    }
    tics += (i == 0 ? "" : ", ") + ("\"" + label + "\" ") + std::to_string(i);
    char figures[200];
    std::snprintf(figures, sizeof figures, "%zu %.17g %.17g %.17g\n", i, g.Median, g.Lowest, g.Highest);
    data += figures;
  }
  const std::string script =
      "set style fill solid 0.6 border -1\n"
      "set boxwidth 0.6\n"
      "set ylabel 'frames per second'\n"
      "set yrange [0:*]\n"
      "set xrange [-0.6:" +
      std::to_string(groups.size()) +
      "-0.4]\n"
      "set grid ytics\n"
      "set bmargin " +
      std::to_string(groups.front().Values.size() + 2) +
      "\n"
      "set xtics (" +
      tics +
      ") noenhanced\n"
      "set title 'Frames per second: median, lowest to highest' noenhanced\n"
      "plot data using 1:2 with boxes lc rgb '#4477aa' notitle, \\\n"
      "     data using 1:2:3:4 with yerrorbars lc rgb '#222222' pt -1 notitle\n";
  Draw(gnuplot, out, script, data);
}

// A samples log over its run: the rate, and the median and p99 frame time.
void DrawSamples(const std::string& gnuplot, const std::string& out, const std::string& log) {
  const std::string script =
      "set datafile separator ','\n"
      "set xlabel 'seconds'\n"
      "set ylabel 'frames per second'\n"
      "set y2label 'frame time (us)'\n"
      "set yrange [0:*]\n"
      "set y2range [0:*]\n"
      "set ytics nomirror\n"
      "set y2tics\n"
      "set grid\n"
      "set key outside bottom center horizontal\n"
      "set title 'Frames per second over the run, 100 ms a point'\n"
      "plot data skip 1 using 1:3 with lines lw 1.5 lc rgb '#4477aa' title 'frames per second', \\\n"
      "     data skip 1 using 1:4 axes x1y2 with lines lc rgb '#228833' title 'median frame (us)', \\\n"
      "     data skip 1 using 1:5 axes x1y2 with lines lc rgb '#ee6677' title 'p99 frame (us)'\n";
  Draw(gnuplot, out, script, log);
}

// The table; a standard output that fails is told by the check at exit.
void Print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Platform::OutputStandardOutputFailed(errno);
    RemoveTemporaries();
    std::exit(WriteFailed);
  }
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
  bool unopened = false;
  for (const std::string& name : options.Files) {
    LineReader::Reader in;
    if (const int error = LineReader::Open(in, name); error != 0) {
      std::fprintf(stderr, "vbebench-report: %s: cannot open: %s\n", Shown(name).c_str(), std::strerror(error));
      unopened = true;
      continue;
    }
    // A line that fails to be read ends the file: told with its reason,
    // and counted as a file that could not be opened (exit code 66). A line
    // past the bound ends it too: no result file holds one.
    const auto ended = [&](LineReader::Got got, std::size_t at) {
      if (got == LineReader::Got::Failed) {
        std::fprintf(stderr, "vbebench-report: %s: cannot read: %s\n", Shown(name).c_str(), std::strerror(errno));
        unopened = true;
      } else if (got == LineReader::Got::TooLong) {
        std::fprintf(stderr, "vbebench-report: %s:%zu: line longer than %zu bytes; the rest of the file is not read\n",
                     Shown(name).c_str(), at, LineReader::MaxLine);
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
      // A samples log given to --svg alone is drawn over its run.
      if (number == 1 && line == SamplesHeader && !options.Svg.empty() && options.Files.size() == 1) {
        std::string log = line + "\n";
        while ((got = LineReader::Next(in, line)) == LineReader::Got::Line) {
          ++number;
          log += line + "\n";
        }
        ended(got, number + 1);
        if (got == LineReader::Got::Failed) return CannotOpen;
        DrawSamples(gnuplot, options.Svg, log);
        return 0;
      }
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      RunReport::Record record;
      std::string why;
      if (!RunReport::ReadRecord(line, record, why)) {
        std::fprintf(stderr, "vbebench-report: %s:%zu: not a result record: %s\n", Shown(name).c_str(), number,
                     why.c_str());
        continue;
      }
      records.push_back(std::move(record));
    }
    LineReader::Close(in);
  }
  if (records.empty()) {
    if (unopened) return CannotOpen;
    Fail(NoRecords, "no result record read");
  }
  const std::vector<RunReport::Group> groups = RunReport::Summarise(records, options.Keys);
  Print(options.Json ? RunReport::TableJson(groups, options.Keys) : RunReport::Table(groups, options.Keys));
  if (!options.Svg.empty()) DrawGroups(gnuplot, options.Svg, groups);
  return unopened ? CannotOpen : 0;
}
