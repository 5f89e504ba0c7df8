// SPDX-License-Identifier: MIT
// The web build's speed measurement, a WebAssembly module of its own that
// the page runs in a worker (?measure=1, bench/web/measure.js): the program's
// frame loop against the memcpy bound, both in the same module, measured as
// vbebench-peers measures them natively:
//   - the frame loop: Benchmark::DrawFrame, the program's own frame, on the
//     emulated machine powered on through the program's boot path, headless,
//     after the program's own set-up of the default scene;
//   - the memcpy bound: the same bytes copied with memcpy, which this module,
//     built with bulk memory, compiles to WebAssembly's memory.copy;
// interleaved, several repetitions of about the given time each (the frame
// count set from a short trial), the medians compared; then the frame's
// parts (title blocks, sprites, flip, the flip's bank selects, the keyboard
// poll) each on its own, and the bound's copy of the page beside the flip.
// Before timing, the frame loop's picture after 700 frames is compared with
// the literal algorithm's.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "benchmark/Benchmark.h"
#include "common/BenchScene.h"
#include "peers/LiteralPeer.h"
#include "peers/MemcpyBound.h"
#include "platform/Platform.h"
#include "video100h/Video100h.h"
#include "video13h/RowTransfer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace RowTransfer = Video13h::RowTransfer;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double SecondsFor(const std::function<void()>& frame, int64_t frames) {
  const auto start = Clock::now();
  for (int64_t i = 0; i < frames; ++i) frame();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A JSON string of text, which may come from the page's address.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

std::string Error(const std::string& why) { return "{\"error\":" + Quoted(why) + "}"; }

// A figure in the JSON text: finite, three decimals.
std::string Figure(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
  return text;
}

std::string Measure(const std::string& variantName, int repetitions, double seconds) {
  RowTransfer::Variant variant = RowTransfer::Best();
  if (variantName != "auto" && !RowTransfer::FindByName(variantName, variant)) {
    return Error("row_transfer=" + variantName + ": no row transfer is called so");
  }
  if (!RowTransfer::Supported(variant)) return Error("row_transfer=" + variantName + ": this module cannot run it");
  if (repetitions < 1 || repetitions > 1000) {
    return Error("measure_repetitions=" + std::to_string(repetitions) + ": a whole number from 1 to 1000");
  }
  if (!(seconds >= 0.001 && seconds <= 60)) {
    return Error("measure_seconds=" + Figure(seconds) + ": a number of seconds from 0.001 to 60");
  }
  // The scene starts once per module: the pictures are compared from the
  // start of the scene.
  static bool measured = false;
  if (measured) return Error("one measurement per page");
  measured = true;

  RowTransfer::Select(variant);
  BenchScene::PowerOnHeadless();
  BenchScene::StartProgramScene();
  LiteralPeer::Machine literal;
  LiteralPeer::Start(literal);
  MemcpyBound::Machine bound;
  const std::function<void()> frameLoop = [] { Benchmark::DrawFrame(); };
  const std::function<void()> memcpyBound = [&bound] { MemcpyBound::Frame(bound); };

  constexpr int CheckFrames = 700;
  SecondsFor(frameLoop, CheckFrames);
  SecondsFor([&literal] { LiteralPeer::Frame(literal); }, CheckFrames);
  const std::vector<uint8_t> shown = BenchScene::ShownPicture();
  const bool drawn = std::any_of(shown.begin(), shown.end(), [&](uint8_t b) { return b != shown[0]; });
  const bool same = drawn && shown == LiteralPeer::Shown(literal);
  SecondsFor(memcpyBound, CheckFrames);

  // Frames per repetition: about the given time each, from a short trial.
  const auto framesPerRun = [seconds](const std::function<void()>& frame) {
    const double t = SecondsFor(frame, 50);
    return std::max<int64_t>(20, static_cast<int64_t>(seconds / (t / 50)));
  };
  const int64_t loopFrames = framesPerRun(frameLoop);
  const int64_t boundFrames = framesPerRun(memcpyBound);
  std::vector<double> loopRates, boundRates;
  for (int r = 0; r < repetitions; ++r) {
    loopRates.push_back(static_cast<double>(loopFrames) / SecondsFor(frameLoop, loopFrames));
    boundRates.push_back(static_cast<double>(boundFrames) / SecondsFor(memcpyBound, boundFrames));
  }
  const double loopFps = Median(loopRates);
  const double boundFps = Median(boundRates);

  // A frame's parts, each on its own in runs of the frame loop's length:
  // the 8 title blocks, the 50 sprites (where they stand now), the flip.
  const std::function<void()> blocks = [] {
    for (int i = 1; i <= 4; ++i) {
      const Benchmark::TitleStrip& s = Benchmark::TitleStrips[i];
      Video100h::DrawBlock(s.X, s.Y, Benchmark::TitleImages[s.Image]);
      Video100h::DrawBlock(s.X, static_cast<int16_t>(s.Y + 200), Benchmark::TitleImages[s.Image]);
    }
  };
  const std::function<void()> sprites = [] {
    for (int j = 1; j <= 50; ++j) {
      const Benchmark::MovingSprite& m = Benchmark::MovingSprites[j];
      Video100h::DrawSprite(m.X, m.Y, 0, Benchmark::SpriteFrames[m.Frame]);
    }
  };
  const std::function<void()> flip = [] { Video100h::ShowVirtualPage(Benchmark::ScenePage); };
  // The flip's four bank selects alone (each two calls of the video BIOS
  // through the DPMI host), as the flip makes them.
  const std::function<void()> banks = [] {
    for (uint8_t bank = 0; bank < 4; ++bank) Video100h::SetBank(bank);
  };
  // The keyboard poll that ends each frame (with it the frame probe's and the
  // seconds script's clock readings, the display's frame count).
  const std::function<void()> poll = [] { (void)Platform::KeyWaiting(); };
  // The bound's own copy of the page into video memory, four memory.copy
  // calls: the figure for the flip, which copies the same bytes in 800 half
  // rows.
  const std::function<void()> boundPage = [&bound] { MemcpyBound::ShowPage(bound); };
  const auto partUs = [&](const std::function<void()>& part) {
    std::vector<double> us;
    for (int r = 0; r < std::min(repetitions, 5); ++r) us.push_back(SecondsFor(part, loopFrames) / loopFrames * 1e6);
    return Median(us);
  };
  const double blocksUs = partUs(blocks), spritesUs = partUs(sprites), flipUs = partUs(flip);
  const double banksUs = partUs(banks), pollUs = partUs(poll), boundPageUs = partUs(boundPage);
  return "{\"variant\":" + Quoted(std::string(RowTransfer::Name(variant))) +
         ",\"frameLoopUs\":" + Figure(1e6 / loopFps) + ",\"boundUs\":" + Figure(1e6 / boundFps) +
         ",\"ratio\":" + Figure(loopFps / boundFps) + ",\"frameLoopFps\":" + Figure(loopFps) +
         ",\"boundFps\":" + Figure(boundFps) + ",\"repetitions\":" + std::to_string(repetitions) +
         ",\"seconds\":" + Figure(seconds) + ",\"blocksUs\":" + Figure(blocksUs) +
         ",\"spritesUs\":" + Figure(spritesUs) + ",\"flipUs\":" + Figure(flipUs) + ",\"banksUs\":" + Figure(banksUs) +
         ",\"pollUs\":" + Figure(pollUs) + ",\"boundPageUs\":" + Figure(boundPageUs) + ",\"picture\":\"" +
         (same ? "identical" : "DIFFERENT") + "\"}";
}

}  // namespace

// Called from the worker: the row transfer's name ("auto": the best this
// module runs), the repetitions and the seconds per repetition. Returns one
// line of JSON: the figures, or {"error": why}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vbebench_measure(const char* variant, int repetitions, double seconds) {
  static std::string result;
  result = Measure(variant != nullptr ? variant : "auto", repetitions, seconds);
  return result.c_str();
}
