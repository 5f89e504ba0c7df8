// SPDX-License-Identifier: MIT
// vbebench-peers: the frame loop side by side with what it could be measured
// against, in one process, interleaved, several repetitions:
//   (a) the frame loop of the program (Benchmark::DrawFrame) on the emulated
//       machine, headless, as the program runs it;
//   (b) the literal algorithm: the blitters and the flip as written;
//   (c) SDL2's software blitter on the same scene, colour key, with and
//       without RLE;
//   (d) the memcpy bound: the same byte counts copied with memcpy.
// It first checks that (a), (b) and (c) leave identical pictures after 700
// frames, then reports the median frames per second of each and the ratios.
#include <time.h>

#include <algorithm>
#include <chrono>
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
#include "peers/PeerScene.h"
#include "peers/SdlPeer.h"
#include "video13h/RowTransfer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace RowTransfer = Video13h::RowTransfer;

// (d): per frame, each title block's 32000 bytes and each ball's 1292 bytes
// into the page, then the page's 256000 bytes into video memory.
struct MemcpyBound {
  std::unique_ptr<uint8_t[]> Page = std::make_unique<uint8_t[]>(256000);
  std::unique_ptr<uint8_t[]> Video = std::make_unique<uint8_t[]>(256000);
  PeerScene::Pictures Pictures = PeerScene::Load();
  PeerScene::State Scene = PeerScene::Start();
};

void MemcpyFrame(MemcpyBound& m) {
  int block = 0;
  for (PeerScene::Strip& s : m.Scene.Strips) {
    const BenchScene::Picture& image = m.Pictures.Titles[s.Image - 1];
    for (int copy = 0; copy < 2; ++copy, ++block) {
      std::memcpy(m.Page.get() + block * 32000, image.Pixels.data(), image.Pixels.size());
    }
    PeerScene::Step(s);
  }
  for (PeerScene::Ball& b : m.Scene.Balls) {
    const BenchScene::Picture& image = m.Pictures.Balls[b.Frame - 1];
    const int offset = ((b.Y + 10) % 360) * 640 + (b.X + 60) % 600;
    std::memcpy(m.Page.get() + offset, image.Pixels.data(), image.Pixels.size());
    PeerScene::Step(b);
  }
  for (int q = 0; q < 4; ++q) std::memcpy(m.Video.get() + q * 64000, m.Page.get() + q * 64000, 64000);
  asm volatile("" : : "r"(m.Page.get()), "r"(m.Video.get()) : "memory");
}

struct Peer {
  std::string Name;
  std::function<void()> Frame;
  std::vector<double> Rates;  // frames per second, one per repetition
  int64_t FramesPerRun = 0;
  double Median() const {
    std::vector<double> r = Rates;
    std::sort(r.begin(), r.end());
    return r.empty() ? 0 : r.size() % 2 ? r[r.size() / 2] : (r[r.size() / 2 - 1] + r[r.size() / 2]) / 2;
  }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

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

int Usage() {
  std::fprintf(stderr,
               "usage: vbebench-peers [--check] [--repetitions N] [--seconds S] [--variant NAME]\n"
               "                      [--clock wall|cpu] [--csv FILE]\n"
               "  --check: only compare the pictures after 700 frames (exit status 0: identical);\n"
               "  N repetitions (default 11) of about S seconds (default 0.2) per peer;\n"
               "  NAME: the row transfer of the frame loop (portable, sse2, avx2, avx512bw on x86;\n"
               "        portable, neon, sve, sve2 on ARM);\n"
               "  the clock that times the frames (default wall);\n"
               "  FILE: the table also as CSV (peer, median, lowest and highest frames/s, x memcpy)\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 11;
  double secondsPerRun = 0.2;
  RowTransfer::Variant variant = RowTransfer::Best();
  bool checkOnly = false;
  std::string csvPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      checkOnly = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--repetitions") {
      repetitions = std::atoi(value.c_str());
      if (repetitions < 1) return Usage();
    } else if (arg == "--seconds") {
      secondsPerRun = std::atof(value.c_str());
      if (!(secondsPerRun > 0)) return Usage();
    } else if (arg == "--variant") {
      bool found = false;
      for (const RowTransfer::Variant v : RowTransfer::AllVariants) {
        if (RowTransfer::Name(v) == value) variant = v, found = true;
      }
      if (!found) return Usage();
      if (!RowTransfer::Supported(variant)) {
        std::fprintf(stderr, "vbebench-peers: this processor cannot run %s\n", value.c_str());
        return 1;
      }
    } else if (arg == "--clock" && (value == "wall" || value == "cpu")) {
      cpuClock = value == "cpu";
    } else if (arg == "--csv" && !value.empty()) {
      csvPath = std::filesystem::absolute(value).string();  // the run moves to a scratch directory
    } else {
      return Usage();
    }
  }
  RowTransfer::Select(variant);

  // (a): the program's own set-up and frame, on the machine powered on
  // headless through the program's boot path.
  BenchScene::PowerOnHeadless();
  BenchScene::StartProgramScene();
  LiteralPeer::Machine literal;
  LiteralPeer::Start(literal);
  SdlPeer::Machine sdlKey, sdlRle;
  if (!SdlPeer::Start(sdlKey, false) || !SdlPeer::Start(sdlRle, true)) return 1;
  MemcpyBound bound;

  std::vector<Peer> peers;
  const auto add = [&peers](const char* name, std::function<void()> frame) {
    peers.push_back(Peer{name, std::move(frame), {}, 0});
  };
  add("(a) frame loop (Benchmark::DrawFrame, emulated, headless)", [] { Benchmark::DrawFrame(); });
  add("(b) literal algorithm", [&] { LiteralPeer::Frame(literal); });
  add("(c) SDL2 colour key", [&] { SdlPeer::Frame(sdlKey); });
  add("(c) SDL2 colour key + RLE", [&] { SdlPeer::Frame(sdlRle); });
  add("(d) memcpy bound", [&] { MemcpyFrame(bound); });

  // The pictures after 700 frames, from the start of the scene.
  constexpr int CheckFrames = 700;
  for (int p = 0; p < 4; ++p) RunFrames(peers[static_cast<size_t>(p)], CheckFrames);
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
  RunFrames(peers[4], CheckFrames);

  // Frames per repetition: about secondsPerRun each, from a short trial.
  for (Peer& peer : peers) {
    const double t = RunFrames(peer, 50);
    peer.FramesPerRun = std::max<int64_t>(20, static_cast<int64_t>(secondsPerRun / (t / 50)));
  }
  for (int r = 0; r < repetitions; ++r) {
    for (Peer& peer : peers) {
      peer.Rates.push_back(static_cast<double>(peer.FramesPerRun) / RunFrames(peer, peer.FramesPerRun));
    }
  }

  std::printf("vbebench-peers: %d repetitions, interleaved, about %.2f s per peer each, %s time\n",
              repetitions, secondsPerRun, cpuClock ? "thread processor" : "wall-clock");
  std::printf("processor: %s; row transfer: %s\n", ProcessorLine().c_str(),
              std::string(RowTransfer::Name(RowTransfer::Selected())).c_str());
  std::printf("%-58s %12s %10s %10s\n", "peer", "frames/s", "x colour", "x memcpy");
  const double key = peers[2].Median();
  const double memcpyBound = peers[4].Median();
  for (const Peer& peer : peers) {
    const double m = peer.Median();
    std::vector<double> r = peer.Rates;
    std::sort(r.begin(), r.end());
    std::printf("%-58s %12.0f %10.2f %10.2f   (%.0f..%.0f)\n", peer.Name.c_str(), m, m / key, m / memcpyBound,
                r.front(), r.back());
  }
  pictureLine();
  if (!csvPath.empty()) {
    std::ofstream csv(csvPath, std::ios::trunc);
    csv << "peer,median_fps,lowest_fps,highest_fps,x_memcpy\n";
    for (const Peer& peer : peers) {
      const auto [low, high] = std::minmax_element(peer.Rates.begin(), peer.Rates.end());
      csv << '"' << peer.Name << "\"," << peer.Median() << ',' << *low << ',' << *high << ','
          << peer.Median() / memcpyBound << '\n';
    }
    if (!csv) {
      std::fprintf(stderr, "vbebench-peers: cannot write %s\n", csvPath.c_str());
      return 1;
    }
  }
  const double a = peers[0].Median();
  std::printf("frame loop: %.2f x SDL colour key, %.2f x SDL RLE, %.2f x memcpy bound\n", a / key,
              a / peers[3].Median(), a / memcpyBound);
  std::fflush(stdout);
  SdlPeer::Stop(sdlKey);
  SdlPeer::Stop(sdlRle);
  return same ? 0 : 1;
}
