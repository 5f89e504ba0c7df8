// SPDX-License-Identifier: MIT
// vbebench-peers: the frame loop side by side with what it could be measured
// against, in one process, interleaved, several repetitions:
//   (a) the frame loop of the program (Benchmark::DrawFrame) on the emulated
//       machine, headless, as the program runs it (with --variant all, one
//       for each row-transfer variant that the processor runs);
//   (b) the literal algorithm: the blitters and the flip as written;
//   (c1), (c2) SDL2's software blitter on the same scene, colour key,
//       without and with RLE;
//   (d) the memcpy bound: the same byte counts copied with memcpy.
// It first checks that (a), (b) and (c) leave identical pictures after 700
// frames. Then it times rounds: each runs every peer once, in an order that
// rotates from round to round. It reports the median frames per second of
// each peer and the ratios of the medians, and, beside them, the median over
// the rounds of each peer's ratio to the memcpy bound in the same round with
// its 95% interval (PairedRatio.h): a slice of time that the machine gives
// to another program then costs one round, not one peer's whole figure.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/Benchmark.h"
#include "common/BenchScene.h"
#include "peers/LiteralPeer.h"
#include "peers/MemcpyBound.h"
#include "peers/PairedRatio.h"
#include "peers/PeerScene.h"
#include "peers/SdlPeer.h"
#include "video13h/RowTransfer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace RowTransfer = Video13h::RowTransfer;

struct Peer {
  std::string Name;
  std::function<void()> Frame;
  std::vector<double> Rates;  // frames per second, one per round
  int64_t FramesPerRun = 0;
  std::vector<double> Ratios;  // to the memcpy bound's rate in the same round
  double Median() const {
    std::vector<double> r = Rates;
    std::sort(r.begin(), r.end());
    return r.empty() ? 0 : r.size() % 2 ? r[r.size() / 2] : (r[r.size() / 2 - 1] + r[r.size() / 2]) / 2;
  }
};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Seconds of this thread's processor time.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall-clock time by default; with --clock cpu, the thread's processor time,
// which leaves out the time that other programs on the machine took.
bool cpuClock = false;

double RunFrames(Peer& peer, int64_t frames) {
  const auto start = Clock::now();
  const double startCpu = cpuClock ? ThreadSeconds() : 0;
  for (int64_t i = 0; i < frames; ++i) peer.Frame();
  return cpuClock ? ThreadSeconds() - startCpu : Seconds(start, Clock::now());
}

// "model name (family F, model M), N logical processors", from /proc/cpuinfo.
std::string ProcessorLine() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line, model = "unknown processor", family, number;
  int processors = 0;
  const auto value = [&line] {
    const auto colon = line.find(':');
    return colon == std::string::npos ? std::string() : line.substr(colon + 2);
  };
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("processor", 0) == 0) ++processors;
    if (processors > 1) continue;
    if (line.rfind("model name", 0) == 0) model = value();
    if (line.rfind("cpu family", 0) == 0) family = value();
    if (line.rfind("model\t", 0) == 0) number = value();
  }
  return model + " (family " + family + ", model " + number + "), " + std::to_string(processors) +
         " logical processors";
}

// The half-width of a paired interval above which the machine is called noisy.
constexpr double NoisyHalfWidth = 0.03;
constexpr int MostRepetitions = 1000;

// The usage, with the row transfers of this build from its table.
std::string UsageText() {
  std::string names;
  for (const RowTransfer::Variant v : RowTransfer::AllVariants) {
    if (!names.empty()) names += ", ";
    names += RowTransfer::Name(v);
  }
  return "usage: vbebench-peers [--check] [--repetitions N] [--seconds S] [--variant NAME|all]\n"
         "                      [--clock wall|cpu] [--csv FILE] [--help]\n"
         "  --check: only compare the pictures after 700 frames (exit status 0: identical);\n"
         "  N repetitions (1 to 1000, default 21) of about S seconds (0.001 to 60, default 0.2)\n"
         "    per peer: N rounds, each running every peer once, in an order that rotates;\n"
         "  NAME: the row transfer of the frame loop (in this build: " +
         names +
         ");\n"
         "        all: a frame loop for every one that this processor runs, interleaved with\n"
         "        the others;\n"
         "  the clock that times the frames (default wall);\n"
         "  FILE: the table also as CSV (peer, median, lowest and highest frames/s, x memcpy,\n"
         "        paired x memcpy and its 95% interval), written over if it exists.\n"
         "The table gives each peer's median frames/s, the medians' ratios to SDL's colour key\n"
         "and to the memcpy bound, the lowest and highest frames/s, then \"paired\": the median\n"
         "over the rounds of the peer's frames/s divided by the memcpy bound's in the same\n"
         "round, and its 95% interval (the k-th lowest to the k-th highest of those ratios;\n"
         "it holds the true median with at least 95% probability, whatever their spread;\n"
         "\"-\" with fewer than " +
         std::to_string(PairedRatio::FewestForInterval()) +
         " repetitions). The last lines give the frame loop's ratios,\n"
         "the paired one to the memcpy bound. A half-width above 0.03 is reported on\n"
         "standard error as a noisy machine, with the repetitions that would narrow it.\n";
}

// A peer's name without the description in parentheses at its end.
std::string ShortName(const std::string& name) {
  const auto open = name.rfind(" (");
  return open == std::string::npos || name.back() != ')' ? name : name.substr(0, open);
}

// A refusal of the command line: the reason, then the usage.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "vbebench-peers: %s\n%s", reason.c_str(), UsageText().c_str());
  return 64;
}

// A whole decimal number from 1 to 1000; false for anything else.
bool ParseRepetitions(const std::string& text, int& value) {
  if (text.empty() || text.size() > 4) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::atoi(text.c_str());
  return value >= 1 && value <= MostRepetitions;
}

// A number of seconds from 0.001 to 60, the whole text a number.
bool ParseSeconds(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value) && value >= 0.001 && value <= 60;
}

}  // namespace

int main(int argc, char** argv) {
  // 21 rounds: the 95% interval runs from the 6th to the 16th ratio; with
  // 11 it would be the 2nd to the 10th, nearly the whole spread.
  int repetitions = 21;
  double secondsPerRun = 0.2;
  std::vector<RowTransfer::Variant> variants{RowTransfer::Best()};
  bool checkOnly = false;
  std::string csvPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
    if (arg == "--check") {
      checkOnly = true;
      continue;
    }
    if (arg != "--repetitions" && arg != "--seconds" && arg != "--variant" && arg != "--clock" && arg != "--csv") {
      return Refuse(arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg);
    }
    if (i + 1 >= argc) return Refuse(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--repetitions") {
      if (!ParseRepetitions(value, repetitions)) {
        return Refuse("--repetitions takes a whole number from 1 to 1000, not " + value);
      }
    } else if (arg == "--seconds") {
      if (!ParseSeconds(value, secondsPerRun)) return Refuse("--seconds takes 0.001 to 60, not " + value);
    } else if (arg == "--variant") {
      variants.clear();
      for (const RowTransfer::Variant v : RowTransfer::AllVariants) {
        if (value == "all" ? RowTransfer::Supported(v) : RowTransfer::Name(v) == value) variants.push_back(v);
      }
      if (variants.empty()) return Refuse("no row transfer is called " + value);
      if (!RowTransfer::Supported(variants[0])) {
        std::fprintf(stderr, "vbebench-peers: this processor cannot run %s\n", value.c_str());
        return 1;
      }
    } else if (arg == "--clock") {
      if (value != "wall" && value != "cpu") return Refuse("--clock takes wall or cpu, not " + value);
      cpuClock = value == "cpu";
    } else {
      if (value.empty()) return Refuse("--csv needs a file name");
      csvPath = std::filesystem::absolute(value).string();  // the run moves to a scratch directory
    }
  }
  // The CSV file is opened before the run, so that a file that cannot be
  // written costs no measuring.
  std::ofstream csv;
  if (!csvPath.empty() && !checkOnly) {
    csv.open(csvPath, std::ios::trunc);
    if (!csv) {
      std::fprintf(stderr, "vbebench-peers: cannot write %s\n", csvPath.c_str());
      return 1;
    }
  }
  // The pictures are compared with the fastest variant asked for; the tests
  // compare every variant with the literal blitters.
  RowTransfer::Select(variants.back());

  // (a): the program's own set-up and frame, on the machine powered on
  // headless through the program's boot path.
  BenchScene::PowerOnHeadless();
  BenchScene::StartProgramScene();
  LiteralPeer::Machine literal;
  LiteralPeer::Start(literal);
  SdlPeer::Machine sdlKey, sdlRle;
  if (!SdlPeer::Start(sdlKey, false) || !SdlPeer::Start(sdlRle, true)) return 1;
  MemcpyBound::Machine bound;

  std::vector<Peer> peers;
  const auto add = [&peers](const char* name, std::function<void()> frame) {
    peers.push_back(Peer{name, std::move(frame), {}, 0, {}});
  };
  add("(a) frame loop (Benchmark::DrawFrame, emulated, headless)", [] { Benchmark::DrawFrame(); });
  add("(b) literal algorithm", [&] { LiteralPeer::Frame(literal); });
  add("(c1) SDL2 colour key", [&] { SdlPeer::Frame(sdlKey); });
  add("(c2) SDL2 colour key + RLE", [&] { SdlPeer::Frame(sdlRle); });
  add("(d) memcpy bound", [&] { MemcpyBound::Frame(bound); });
  constexpr size_t KeyPeer = 2, RlePeer = 3, BoundPeer = 4;

  // The pictures after 700 frames, from the start of the scene.
  constexpr int CheckFrames = 700;
  for (size_t p = 0; p < 4; ++p) RunFrames(peers[p], CheckFrames);
  const std::vector<uint8_t> shownA = BenchScene::ShownPicture();
  const std::vector<uint8_t> shownB = LiteralPeer::Shown(literal);
  const bool sameB = shownA == shownB;
  const bool sameC = shownA == sdlKey.Shown;
  const bool sameRle = shownA == sdlRle.Shown;
  // A blank picture would match trivially.
  const bool drawn = std::any_of(shownA.begin(), shownA.end(), [&](uint8_t b) { return b != shownA[0]; });
  const bool same = sameB && sameC && sameRle && drawn;
  const auto pictureLine = [&] {
    std::printf("pictures after %d frames: literal %s, SDL colour key %s, SDL RLE %s%s\n", CheckFrames,
                sameB ? "identical" : "DIFFERENT", sameC ? "identical" : "DIFFERENT",
                sameRle ? "identical" : "DIFFERENT", drawn ? "" : ", but the frame loop's picture is blank");
  };
  if (checkOnly) {
    pictureLine();
    SdlPeer::Stop(sdlKey);
    SdlPeer::Stop(sdlRle);
    return same ? 0 : 1;
  }
  RunFrames(peers[BoundPeer], CheckFrames);

  // With more than one variant, a frame loop for each, which chooses its
  // variant before each frame (a pointer's store), first in the table.
  if (variants.size() > 1) {
    peers.erase(peers.begin());
    for (auto it = variants.rbegin(); it != variants.rend(); ++it) {
      const RowTransfer::Variant v = *it;
      const std::string name =
          "(a) frame loop, " + std::string(RowTransfer::Name(v)) + " (Benchmark::DrawFrame, emulated, headless)";
      peers.insert(peers.begin(), Peer{name,
                                       [v] {
                                         RowTransfer::Select(v);
                                         Benchmark::DrawFrame();
                                       },
                                       {},
                                       0,
                                       {}});
    }
  }
  const size_t loops = variants.size() > 1 ? variants.size() : 1;
  const size_t keyPeer = KeyPeer + loops - 1, rlePeer = RlePeer + loops - 1, boundPeer = BoundPeer + loops - 1;

  // Frames per repetition: about secondsPerRun each, from a short trial.
  for (Peer& peer : peers) {
    const double t = RunFrames(peer, 50);
    peer.FramesPerRun = std::max<int64_t>(20, static_cast<int64_t>(secondsPerRun / (t / 50)));
  }
  // The rounds: every peer once in each, the first of a round one further
  // along the table than the round before's.
  for (int r = 0; r < repetitions; ++r) {
    for (size_t i = 0; i < peers.size(); ++i) {
      Peer& peer = peers[(static_cast<size_t>(r) + i) % peers.size()];
      peer.Rates.push_back(static_cast<double>(peer.FramesPerRun) / RunFrames(peer, peer.FramesPerRun));
    }
  }
  for (Peer& peer : peers) {
    for (int r = 0; r < repetitions; ++r) peer.Ratios.push_back(peer.Rates[r] / peers[boundPeer].Rates[r]);
  }
  std::vector<PairedRatio::Estimate> paired;
  for (const Peer& peer : peers) paired.push_back(PairedRatio::Estimate95(peer.Ratios));

  std::printf("vbebench-peers: %d repetitions, interleaved, about %.2f s per peer each, %s time\n", repetitions,
              secondsPerRun, cpuClock ? "thread processor" : "wall-clock");
  std::string names;
  for (const RowTransfer::Variant v : variants) {
    names += (names.empty() ? "" : ", ") + std::string(RowTransfer::Name(v));
    // A part that this processor's family draws with another variant's rows.
    for (const auto part : {RowTransfer::Part::Blocks, RowTransfer::Part::Sprites, RowTransfer::Part::Flip}) {
      const RowTransfer::Variant from = RowTransfer::PartFrom(v, part, RowTransfer::ThisProcessor());
      if (from != v)
        names += " (" + std::string(RowTransfer::Name(part)) + " from " + std::string(RowTransfer::Name(from)) + ")";
    }
  }
  std::printf("processor: %s; row transfer: %s\n", ProcessorLine().c_str(), names.c_str());
  std::printf("%-68s %12s %10s %10s   %-17s %8s  %s\n", "peer", "frames/s", "x colour", "x memcpy", "(lowest..highest)",
              "paired", "95% interval");
  const double key = peers[keyPeer].Median();
  const double memcpyBound = peers[boundPeer].Median();
  const auto intervalText = [](const PairedRatio::Estimate& e) {
    char text[48] = "-";
    if (e.HasInterval) std::snprintf(text, sizeof text, "%.2f..%.2f", e.Low, e.High);
    return std::string(text);
  };
  for (size_t p = 0; p < peers.size(); ++p) {
    const Peer& peer = peers[p];
    const double m = peer.Median();
    std::vector<double> r = peer.Rates;
    std::sort(r.begin(), r.end());
    char range[64];
    std::snprintf(range, sizeof range, "(%.0f..%.0f)", r.front(), r.back());
    std::printf("%-68s %12.0f %10.2f %10.2f   %-17s %8.2f  %s\n", peer.Name.c_str(), m, m / key, m / memcpyBound, range,
                paired[p].Median, intervalText(paired[p]).c_str());
  }
  pictureLine();
  int status = same ? 0 : 1;
  if (csv.is_open()) {
    csv << "peer,median_fps,lowest_fps,highest_fps,x_memcpy,paired_x_memcpy,paired_low,paired_high\n";
    for (size_t p = 0; p < peers.size(); ++p) {
      const Peer& peer = peers[p];
      const auto [low, high] = std::minmax_element(peer.Rates.begin(), peer.Rates.end());
      csv << '"' << peer.Name << "\"," << peer.Median() << ',' << *low << ',' << *high << ','
          << peer.Median() / memcpyBound << ',' << paired[p].Median << ',';
      if (paired[p].HasInterval) {
        csv << paired[p].Low << ',' << paired[p].High << '\n';
      } else {
        csv << ",\n";  // too few rounds for an interval
      }
    }
    csv.close();
    if (!csv) {
      std::fprintf(stderr, "vbebench-peers: cannot write %s\n", csvPath.c_str());
      status = 1;
    }
  }
  // The verdict against the memcpy bound is the paired median.
  for (size_t p = 0; p < loops; ++p) {
    const double a = peers[p].Median();
    const std::string which = loops > 1 ? " (" + std::string(RowTransfer::Name(variants[p])) + ")" : "";
    std::printf("frame loop%s: %.2f x SDL colour key, %.2f x SDL RLE, %.2f x memcpy bound\n", which.c_str(), a / key,
                a / peers[rlePeer].Median(), paired[p].Median);
  }
  std::fflush(stdout);
  if (!paired[0].HasInterval) {
    std::fprintf(stderr, "vbebench-peers: %d repetitions give no 95%% interval of the paired ratios; it takes %zu\n",
                 repetitions, PairedRatio::FewestForInterval());
  }
  for (size_t p = 0; p < peers.size(); ++p) {
    const PairedRatio::Estimate& e = paired[p];
    if (!e.HasInterval || e.HalfWidth() <= NoisyHalfWidth) continue;
    const int64_t enough = PairedRatio::ValuesToNarrow(peers[p].Ratios.size(), e.HalfWidth(), NoisyHalfWidth);
    const std::string more = enough > MostRepetitions
                                 ? "about " + std::to_string(enough) + " repetitions, more than --repetitions takes,"
                                 : "about " + std::to_string(enough) + " repetitions";
    std::fprintf(stderr,
                 "vbebench-peers: the machine is noisy: %s: 95%% interval %.3f..%.3f x memcpy bound (+-%.3f), wider "
                 "than +-%.2f; %s would narrow it\n",
                 ShortName(peers[p].Name).c_str(), e.Low, e.High, e.HalfWidth(), NoisyHalfWidth, more.c_str());
  }
  SdlPeer::Stop(sdlKey);
  SdlPeer::Stop(sdlRle);
  return status;
}
