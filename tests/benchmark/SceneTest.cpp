// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "benchmark/Benchmark.h"
#include "common/Golden.h"
#include "common/SceneFiles.h"
#include "common/TestMachine.h"

namespace {

using Benchmark::MovingSprites;
using Benchmark::TitleStrips;

// The set-up of the run on a small scene: the adapter, the page, the files
// loaded, the strips and sprites placed.
class Scene : public ::testing::Test {
 protected:
  // The files member is constructed with the fixture, before SetUp, so InitScene finds the small
  // scene in the current directory. InitScene's console output is discarded.
  void SetUp() override {
    TestMachine::Fresh();
    Benchmark::InitScene();
    Platform::ConsoleTakeCaptured();
  }
  // The scene is released before the files member removes its directory.
  void TearDown() override { Benchmark::CloseScene(); }

  TestMachine::SceneFiles files;
};

TEST(RandomBelow, FollowsTheGeneratorFromStateZero) {
  TestMachine::Fresh();
  // From state 0, the first draw below 640 gives 0 and leaves the state at 1.
  EXPECT_EQ(Benchmark::RandomBelow(640), 0);  // state 1
  EXPECT_EQ(Benchmark::RandomState, 1u);
  // Even from the largest state, a draw below 1 gives 0, and 1000 draws below 7 all stay under 7.
  Benchmark::RandomState = 0xFFFFFFFFu;
  EXPECT_EQ(Benchmark::RandomBelow(1), 0);
  for (int i = 0; i < 1000; ++i) EXPECT_LT(Benchmark::RandomBelow(7), 7);
}

TEST_F(Scene, StripsStartSideBySideInTheTopRow) {
  for (int i = 1; i <= 4; ++i) {
    // Strip i starts at x = (i - 1) × 320: 0, 320, 640 and 960.
    EXPECT_EQ(TitleStrips[i].X, (i - 1) * 320) << i;
    EXPECT_EQ(TitleStrips[i].Y, 0) << i;
    EXPECT_EQ(TitleStrips[i].Image, i) << i;
  }
}

TEST_F(Scene, SpritesStartWhereTheGeneratorPutsThem) {
  struct Place {
    int index, x, y, speed;
  };
  // These places follow from the generator after Fresh, and every sprite starts on animation frame
  // 1.
  for (const Place& p : {Place{1, 0, 31, 5}, Place{2, 129, 118, 4}, Place{3, 203, 78, 3}, Place{50, 34, 217, 4}}) {
    const Benchmark::MovingSprite& m = MovingSprites[p.index];
    EXPECT_EQ(m.X, p.x) << p.index;
    EXPECT_EQ(m.Y, p.y) << p.index;
    EXPECT_EQ(m.Speed, p.speed) << p.index;
    EXPECT_EQ(m.Frame, 1) << p.index;
  }
  // Every start lies within x 0..639 and y 20..379.
  for (int j = 1; j <= 50; ++j) {
    EXPECT_GE(MovingSprites[j].X, 0);
    EXPECT_LE(MovingSprites[j].X, 639);
    EXPECT_GE(MovingSprites[j].Y, 20);
    EXPECT_LE(MovingSprites[j].Y, 379);
  }
}

TEST_F(Scene, StripsScrollWrapAndRepeatEvery641Frames) {
  std::vector<int16_t> drawnAt;  // strip 1's X in frames 1, 2, ...
  std::array<int16_t, 4> start{};
  for (int i = 1; i <= 4; ++i) start[i - 1] = TitleStrips[i].X;
  for (int frame = 1; frame <= 641; ++frame) {
    drawnAt.push_back(TitleStrips[1].X);
    Benchmark::DrawFrame();
  }
  // Strip 1 moves 2 to the left each frame and is drawn at 0, -2, ..., -320 in frames 1 to 161. It
  // then jumps to 960 and takes 480 more frames to reach 0, so 161 + 480 = 641 frames bring it
  // back to its start.
  for (int frame = 1; frame <= 161; ++frame) EXPECT_EQ(drawnAt[frame - 1], -2 * (frame - 1)) << frame;
  EXPECT_EQ(drawnAt[161], 960);
  EXPECT_EQ(drawnAt[162], 958);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(TitleStrips[i].X, start[i - 1]) << i;
  EXPECT_EQ(Benchmark::FrameCount, 641);
}

TEST_F(Scene, SpritesAnimateTogetherAndWrapToTheLeft) {
  // A sprite at 639 or past it goes back to -50; one at 638 moves on.
  MovingSprites[1].X = 635;
  MovingSprites[2].X = 634;
  MovingSprites[1].Speed = MovingSprites[2].Speed = 4;
  // Sprite 1 reaches 639 and goes to -50. Sprite 2 at 638 is still below 639, so it moves on to
  // 642 and only then wraps.
  const int16_t first[] = {635, 639, -50, -46};
  const int16_t second[] = {634, 638, 642, -50};
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(MovingSprites[1].X, first[frame]) << frame;
    EXPECT_EQ(MovingSprites[2].X, second[frame]) << frame;
    Benchmark::DrawFrame();
  }
  // All 50 sprites share one animation frame, which steps 1, 2, 3, 4, then back to 1.
  for (int frame = 0; frame < 9; ++frame) {
    const uint8_t shown = MovingSprites[1].Frame;
    for (int j = 2; j <= 50; ++j) EXPECT_EQ(MovingSprites[j].Frame, shown);
    Benchmark::DrawFrame();
    EXPECT_EQ(MovingSprites[1].Frame, shown == 4 ? 1 : shown + 1);
  }
}

// The default scene's picture after frames 1, 163, 330 and 641 (one whole
// turn of the strips, the sprites wrapped several times), and the virtual
// page after every frame up to each of them.
TEST(DefaultScene, PicturesAfterGivenFramesAreTheReviewedOnes) {
  TestMachine::SceneFiles files(TestMachine::SceneFiles::Kind::Default);
  TestMachine::Fresh();
  Benchmark::InitScene();
  Platform::ConsoleTakeCaptured();
  int frame = 0;
  // The run's checksum starts from RunStart and takes in the virtual page after every drawn frame.
  uint64_t run = Golden::RunStart;
  for (const Golden::Frame& golden : Golden::Frames) {
    // Drawing continues from the previous checkpoint's frame, so the run covers each frame from 1
    // to 641 exactly once.
    while (frame < golden.Number) {
      Benchmark::DrawFrame();
      run = Golden::ContinueRun(run, Benchmark::ScenePage);
      ++frame;
    }
    const std::vector<uint8_t> picture = Golden::Picture(Benchmark::ScenePage);
    EXPECT_EQ(Golden::Checksum(picture.data()), golden.Checksum) << "after frame " << frame;
    EXPECT_EQ(run, golden.Run) << "frames 1 to " << frame;
  }
  Benchmark::CloseScene();
}

}  // namespace
