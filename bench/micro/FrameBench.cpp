// SPDX-License-Identifier: MIT
// The frame loop on the emulated machine, headless, as the program runs it:
// one whole frame, the page flip, the emulated hardware's share of a frame
// (the flip's bank switches, the keyboard poll with the display's refresh
// check), and the frame's cost as the number of sprites grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "benchmark/Benchmark.h"
#include "common/BenchScene.h"
#include "literal/LiteralBlit.h"
#include "platform/Platform.h"
#include "video100h/Video100h.h"
#include "video13h/RowTransfer.h"

namespace {

// The scene is set up once, by the program's own InitScene, for all the
// benchmarks below.
void Scene(benchmark::State& state) {
  BenchScene::ProgramSceneOnce();
  Video13h::RowTransfer::Select(Video13h::RowTransfer::Best());
  state.SetLabel(std::string(Video13h::RowTransfer::Name(Video13h::RowTransfer::Selected())));
}

const int LastVariant = static_cast<int>(Video13h::RowTransfer::AllVariants.size()) - 1;

// As Scene, with the row-transfer variant given by the benchmark's argument;
// false (the benchmark skipped) when the processor lacks it.
bool SceneWithVariant(benchmark::State& state) {
  Scene(state);
  const auto variant = Video13h::RowTransfer::AllVariants[static_cast<size_t>(state.range(0))];
  if (!Video13h::RowTransfer::Select(variant)) {
    state.SkipWithError("not supported by this processor");
    return false;
  }
  state.SetLabel(std::string(Video13h::RowTransfer::Name(variant)));
  return true;
}

// Benchmark::DrawFrame: 8 title blocks, 50 sprites, the flip, the key poll.
void BM_Frame(benchmark::State& state) {
  if (!SceneWithVariant(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(Benchmark::DrawFrame());
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * (Benchmark::BytesPerFrame + 256000));
}
BENCHMARK(BM_Frame)->ArgName("variant")->DenseRange(0, LastVariant);

void BM_ShowVirtualPage(benchmark::State& state) {
  if (!SceneWithVariant(state)) return;
  for (auto _ : state) {
    Video100h::ShowVirtualPage(Benchmark::ScenePage);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256000);
}
BENCHMARK(BM_ShowVirtualPage)->ArgName("variant")->DenseRange(0, LastVariant);

// The emulated hardware in a frame: the flip's four bank switches (eight VBE
// calls through the DPMI host) and the keyboard poll.
void BM_FlipBankSwitches(benchmark::State& state) {
  Scene(state);
  for (auto _ : state) {
    for (uint8_t bank = 0; bank < 4; ++bank) Video100h::SetBank(bank);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlipBankSwitches);

void BM_KeyPoll(benchmark::State& state) {
  Scene(state);
  for (auto _ : state) benchmark::DoNotOptimize(Platform::KeyWaiting());
}
BENCHMARK(BM_KeyPoll);

// A frame with a given number of sprites: the 8 title blocks, that many balls
// placed by the scene's generator and moving as the scene's do, the flip and
// the key poll.
void BM_FrameSprites(benchmark::State& state) {
  Scene(state);
  struct Ball {
    int16_t X, Y;
    uint8_t Frame, Speed;
  };
  const auto count = static_cast<int>(state.range(0));
  std::vector<Ball> balls(static_cast<size_t>(count));
  uint32_t seed = 0;
  const auto below = [&seed](uint32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<uint16_t>((uint64_t{seed} * n) >> 32);
  };
  for (Ball& b : balls) {
    b.X = static_cast<int16_t>(below(640));
    b.Y = static_cast<int16_t>(below(360) + 20);
    b.Frame = 1;
    b.Speed = static_cast<uint8_t>(below(4) + 2);
  }
  int16_t strip = 0;
  for (auto _ : state) {
    for (int i = 1; i <= 4; ++i) {
      const auto x = static_cast<int16_t>((strip + (i - 1) * 320 + 1280) % 1280 - 320);
      Video100h::DrawBlock(x, 0, Benchmark::TitleImages[i]);
      Video100h::DrawBlock(x, 200, Benchmark::TitleImages[i]);
    }
    strip = static_cast<int16_t>(strip >= 1278 ? 0 : strip + 2);
    for (Ball& b : balls) {
      Video100h::DrawSprite(b.X, b.Y, 0, Benchmark::SpriteFrames[b.Frame]);
      b.Frame = b.Frame >= 4 ? uint8_t{1} : static_cast<uint8_t>(b.Frame + 1);
      b.X = b.X >= 639 ? int16_t{-50} : static_cast<int16_t>(b.X + b.Speed);
    }
    Video100h::ShowVirtualPage(Benchmark::ScenePage);
    benchmark::DoNotOptimize(Platform::KeyWaiting());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameSprites)->ArgName("sprites")->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400);

}  // namespace

namespace {

// The parts of a frame, each on its own: the 8 title blocks and the 50
// sprites as DrawFrame draws them (without moving anything), and the same
// byte counts copied with memcpy.
void BM_FramePartBlocks(benchmark::State& state) {
  if (!SceneWithVariant(state)) return;
  for (auto _ : state) {
    for (int i = 1; i <= 4; ++i) {
      const Benchmark::TitleStrip& s = Benchmark::TitleStrips[i];
      Video100h::DrawBlock(s.X, s.Y, Benchmark::TitleImages[s.Image]);
      Video100h::DrawBlock(s.X, static_cast<int16_t>(s.Y + 200), Benchmark::TitleImages[s.Image]);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256000);
}
BENCHMARK(BM_FramePartBlocks)->ArgName("variant")->DenseRange(0, LastVariant);

void BM_FramePartSprites(benchmark::State& state) {
  if (!SceneWithVariant(state)) return;
  for (auto _ : state) {
    for (int j = 1; j <= 50; ++j) {
      const Benchmark::MovingSprite& m = Benchmark::MovingSprites[j];
      Video100h::DrawSprite(m.X, m.Y, 0, Benchmark::SpriteFrames[m.Frame]);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 50 * 34 * 38);
}
BENCHMARK(BM_FramePartSprites)->ArgName("variant")->DenseRange(0, LastVariant);

struct CopyBuffers {
  std::vector<uint8_t> Page = std::vector<uint8_t>(256000, 1);
  std::vector<uint8_t> Video = std::vector<uint8_t>(256000, 2);
  std::vector<uint8_t> Title = std::vector<uint8_t>(32000, 3);
  std::vector<uint8_t> Ball = std::vector<uint8_t>(1292, 4);
};

void BM_MemcpyBlocks(benchmark::State& state) {
  CopyBuffers b;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) std::memcpy(b.Page.data() + i * 32000, b.Title.data(), 32000);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256000);
}
BENCHMARK(BM_MemcpyBlocks);

void BM_MemcpySprites(benchmark::State& state) {
  CopyBuffers b;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) std::memcpy(b.Page.data() + i * 5000, b.Ball.data(), 1292);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 50 * 1292);
}
BENCHMARK(BM_MemcpySprites);

// The floor under the sprites' part: each visible row of the 50 sprites, where
// DrawFrame draws it (the quadrants' clip shares, the scene's positions),
// copied opaque with memcpy. The rows of a ball touch about 57 cache lines
// spread over the page, where its 1292 contiguous bytes touch 21.
void BM_MemcpySpriteRows(benchmark::State& state) {
  Scene(state);
  for (auto _ : state) {
    for (int j = 1; j <= 50; ++j) {
      const Benchmark::MovingSprite& m = Benchmark::MovingSprites[j];
      const Video13h::Sprite& image = Benchmark::SpriteFrames[m.Frame];
      for (uint16_t q = 0; q < 4; ++q) {
        const Literal::Clipped part = Literal::Clip(Video100h::QuadrantX(m.X, q), Video100h::QuadrantY(m.Y, q),
                                                    image.Width, image.Height, Video100h::QuadrantClip[q]);
        if (!Video100h::QuadrantReached[q] || !part.Visible) continue;
        uint8_t* d = Benchmark::ScenePage.Quadrants[q]->data() + part.DestOffset;
        const uint8_t* s = image.Pixels + part.SourceOffset;
        for (int32_t row = 0; row < part.Height; ++row, d += 320, s += part.Pitch) {
          std::memcpy(d, s, static_cast<size_t>(part.Width));
        }
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 50 * 34 * 38);
}
BENCHMARK(BM_MemcpySpriteRows);

void BM_MemcpyFlip(benchmark::State& state) {
  CopyBuffers b;
  for (auto _ : state) {
    for (int q = 0; q < 4; ++q) std::memcpy(b.Video.data() + q * 64000, b.Page.data() + q * 64000, 64000);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256000);
}
BENCHMARK(BM_MemcpyFlip);

}  // namespace

namespace {

// What each part costs inside the frame, where the others leave the caches
// as they are when it runs: the frame as DrawFrame draws it (the scene moves
// on as it does), with one part left out. The part's cost is the whole
// frame's time less this one's. Parts: 1 the title blocks, 2 the sprites,
// 4 the flip, 8 the keyboard poll; "parts" names those drawn.
void BM_FrameParts(benchmark::State& state) {
  if (!SceneWithVariant(state)) return;
  const auto parts = state.range(1);
  for (auto _ : state) {
    for (int i = 1; i <= 4; ++i) {
      Benchmark::TitleStrip& s = Benchmark::TitleStrips[i];
      if (parts & 1) {
        const Video13h::Sprite& image = Benchmark::TitleImages[s.Image];
        Video100h::DrawBlock(s.X, s.Y, image);
        Video100h::DrawBlock(s.X, static_cast<int16_t>(s.Y + 200), image);
      }
      s.X = s.X <= -320 ? int16_t{960} : static_cast<int16_t>(s.X - 2);
    }
    for (int j = 1; j <= 50; ++j) {
      Benchmark::MovingSprite& m = Benchmark::MovingSprites[j];
      if (parts & 2) Video100h::DrawSprite(m.X, m.Y, 0, Benchmark::SpriteFrames[m.Frame]);
      m.Frame = m.Frame >= 4 ? uint8_t{1} : static_cast<uint8_t>(m.Frame + 1);
      m.X = m.X >= 639 ? int16_t{-50} : static_cast<int16_t>(m.X + m.Speed);
    }
    if (parts & 4) Video100h::ShowVirtualPage(Benchmark::ScenePage);
    if (parts & 8) benchmark::DoNotOptimize(Platform::KeyWaiting());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameParts)
    ->ArgNames({"variant", "parts"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, LastVariant, 1), {15, 14, 13, 11, 7}});

}  // namespace
