// SPDX-License-Identifier: MIT
// The two blitters on one 320 x 200 page, for each row-transfer variant that
// the processor supports: the scene's own images, typical and clipped, and
// the transparent blitter's cost as the sprite grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/BenchScene.h"
#include "video13h/RowTransfer.h"
#include "video13h/Video13h.h"

namespace {

namespace RowTransfer = Video13h::RowTransfer;

struct Page {
  std::unique_ptr<Video13h::PageBuffer> Buffer = std::make_unique<Video13h::PageBuffer>();
  Page() {
    Buffer->fill(7);
    Video13h::ActivePage = Buffer.get();
    Video13h::ClipWindow = Video13h::WholePage;
  }
  ~Page() { Video13h::ActivePage = nullptr; }
};

// Variants by their place in RowTransfer::AllVariants.
const int LastVariant = static_cast<int>(RowTransfer::AllVariants.size()) - 1;

bool UseVariant(benchmark::State& state) {
  const auto variant = RowTransfer::AllVariants[static_cast<size_t>(state.range(0))];
  if (!RowTransfer::Select(variant)) {
    state.SkipWithError("not supported by this processor");
    return false;
  }
  state.SetLabel(std::string(RowTransfer::Name(variant)));
  return true;
}

Video13h::Sprite AsSprite(BenchScene::Picture& p) {
  return Video13h::Sprite{static_cast<uint16_t>(p.Width), static_cast<uint16_t>(p.Height), p.Pixels.data()};
}

// A disc on colour 0, as wide as asked and 38 rows high: the ball's shape at
// other sizes.
BenchScene::Picture Disc(int width) {
  BenchScene::Picture p{width, 38, std::vector<uint8_t>(static_cast<size_t>(width) * 38)};
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width * 2 - 1;
      const double dy = (y + 0.5) / p.Height * 2 - 1;
      p.Pixels[static_cast<size_t>(y * width + x)] = dx * dx + dy * dy <= 1 ? uint8_t(1 + (x ^ y) % 200) : 0;
    }
  }
  return p;
}

// Title image 1 (320 x 100): 0 at (0, 0), whole; 1 at (-101, 150), cut on the
// left and at the bottom to 219 x 50.
void BM_DrawBlock(benchmark::State& state) {
  if (!UseVariant(state)) return;
  Page page;
  BenchScene::Picture title = BenchScene::Title(1);
  const Video13h::Sprite sprite = AsSprite(title);
  const bool clipped = state.range(1) != 0;
  const int16_t x = clipped ? -101 : 0;
  const int16_t y = clipped ? 150 : 0;
  for (auto _ : state) {
    Video13h::DrawBlock(x, y, sprite);
    benchmark::ClobberMemory();
  }
  const int64_t bytes = clipped ? 219 * 50 : 320 * 100;
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DrawBlock)
    ->ArgNames({"variant", "clipped"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, LastVariant, 1), {0, 1}});

// Ball frame 1 (34 x 38, colour 0 transparent): 0 at (101, 50), whole; 1 at
// (303, 181), cut on the right and at the bottom to 17 x 19.
void BM_DrawSprite(benchmark::State& state) {
  if (!UseVariant(state)) return;
  Page page;
  BenchScene::Picture ball = BenchScene::Ball(1);
  const Video13h::Sprite sprite = AsSprite(ball);
  const bool clipped = state.range(1) != 0;
  const int16_t x = clipped ? 303 : 101;
  const int16_t y = clipped ? 181 : 50;
  for (auto _ : state) {
    Video13h::DrawSprite(x, y, 0, sprite);
    benchmark::ClobberMemory();
  }
  const int64_t bytes = clipped ? 17 * 19 : 34 * 38;
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DrawSprite)
    ->ArgNames({"variant", "clipped"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, LastVariant, 1), {0, 1}});

// The transparent blitter as the sprite widens: a disc of the given width,
// 38 rows, at (13, 40), with the variant chosen at start-up.
void BM_DrawSpriteWidth(benchmark::State& state) {
  Page page;
  BenchScene::Picture disc = Disc(static_cast<int>(state.range(0)));
  const Video13h::Sprite sprite = AsSprite(disc);
  RowTransfer::Select(RowTransfer::Best());
  state.SetLabel(std::string(RowTransfer::Name(RowTransfer::Selected())));
  for (auto _ : state) {
    Video13h::DrawSprite(13, 40, 0, sprite);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 38);
}
BENCHMARK(BM_DrawSpriteWidth)->ArgName("width")->Arg(8)->Arg(16)->Arg(34)->Arg(64)->Arg(128)->Arg(300);

}  // namespace
