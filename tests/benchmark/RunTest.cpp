// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "benchmark/Benchmark.h"
#include "common/SceneFiles.h"
#include "common/TestMachine.h"

namespace {

// Two readings one second apart, so the run's end minus its start is 100 hundredths.
Platform::Settings TimedSettings() {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.Clock = {{10, 0, 0, 0}, {10, 0, 1, 0}};
  return settings;
}

TEST(Run, AKeyAlreadyWaitingGivesExactlyOneFrameAndIsTheKeyRead) {
  TestMachine::SceneFiles scene;
  TestMachine::Fresh(TimedSettings());
  // With "x" already waiting, the drawing loop stops after one frame. The run reads "x" and leaves
  // "y" waiting.
  Platform::PushKeys("xy");
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Benchmark::Run(); }), 0);
  EXPECT_EQ(Benchmark::FrameCount, 1);
  EXPECT_EQ(Benchmark::EndTime - Benchmark::StartTime, 100);
  EXPECT_TRUE(Platform::KeyWaiting());
  EXPECT_EQ(Platform::ReadKeyChar(), 'y');
  const std::string console = Platform::ConsoleTakeCaptured();
  // One frame in one second gives 1.00 frames per second and 313.09 KBytes per second.
  EXPECT_NE(console.find(" 1.00 Frames per second\n313.09 KBytes per second\n"), std::string::npos) << console;
  EXPECT_EQ(Platform::AdapterMode(), 3);
}

TEST(Run, ReleasesEverythingAndBalancesTheHeap) {
  TestMachine::SceneFiles scene;
  TestMachine::Fresh(TimedSettings());
  // Free heap is measured before InitScene, and CloseScene must return every byte of it.
  const int32_t freeAtStart = Platform::MemAvail();
  Benchmark::InitScene();
  EXPECT_LT(Platform::MemAvail(), freeAtStart);
  for (int frame = 0; frame < 3; ++frame) Benchmark::DrawFrame();
  Benchmark::CloseScene();
  EXPECT_EQ(Platform::MemAvail(), freeAtStart);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Benchmark::TitleImages[i].Pixels, nullptr);
    EXPECT_EQ(Benchmark::SpriteFrames[i].Pixels, nullptr);
  }
}

TEST(Run, ABreakDuringTheLoopEndsAtTheKeyReadWithoutCleanUp) {
  TestMachine::SceneFiles scene;
  TestMachine::Fresh(TimedSettings());
  Benchmark::InitScene();
  Platform::ConsoleTakeCaptured();
  const int32_t heldFree = Platform::MemAvail();
  // With a break pending, DrawFrame returns true. The next key read prints "^C" and exits with
  // 255, and CloseScene never runs, so the scene's memory stays allocated.
  Platform::KeyBufferRequestBreak();
  EXPECT_TRUE(Benchmark::DrawFrame());
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::ReadKeyChar(); }), 255);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "^C\n");
  EXPECT_EQ(Platform::MemAvail(), heldFree);
}

}  // namespace
