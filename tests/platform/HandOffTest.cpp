// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/display/HandOff.h"

namespace {

using Platform::DacColour;
using Platform::FrameTick;
namespace HandOff = Platform::HandOff;

// A picture whose every byte is value.
struct Filled {
  // One byte per pixel of the GraphicsWidth by GraphicsHeight picture, and 256 DAC colours with
  // every channel set to value.
  std::vector<uint8_t> Pixels;
  std::vector<DacColour> Dac;
  explicit Filled(uint8_t value)
      : Pixels(Platform::GraphicsWidth * Platform::GraphicsHeight, value), Dac(256, DacColour{value, value, value}) {}
};

// True only when every pixel byte and every channel of every DAC colour equal value, so a picture
// that mixes two publishes fails.
bool AllOf(const HandOff::Picture& picture, uint8_t value) {
  const auto same = [value](uint8_t b) { return b == value; };
  return std::all_of(picture.Pixels.begin(), picture.Pixels.end(), same) &&
         std::all_of(picture.Dac.begin(), picture.Dac.end(),
                     [value](const DacColour& c) { return c.Red == value && c.Green == value && c.Blue == value; });
}

TEST(HandOff, TakesTheLatestPictureOnceAndNothingWhenNoneIsFresh) {
  // Reset puts the new Shared into its empty state; until something is published, TakeFresh gives
  // nullptr.
  auto shared = std::make_unique<HandOff::Shared>();
  HandOff::Reset(*shared);
  EXPECT_EQ(HandOff::TakeFresh(*shared), nullptr);

  // Two publishes with no take between them: only the later one (value 2, frame 2, Restart false)
  // is taken.
  HandOff::Publish(*shared, Filled(1).Pixels.data(), Filled(1).Dac.data(), FrameTick{100, 1}, true);
  HandOff::Publish(*shared, Filled(2).Pixels.data(), Filled(2).Dac.data(), FrameTick{200, 2}, false);
  const HandOff::Picture* taken = HandOff::TakeFresh(*shared);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(AllOf(*taken, 2));
  EXPECT_EQ(taken->Tick.Frame, 2u);
  EXPECT_EQ(taken->Tick.Time, 200);
  EXPECT_FALSE(taken->Restart);
  // A picture is fresh only once, so with nothing new published the next take gives nullptr.
  EXPECT_EQ(HandOff::TakeFresh(*shared), nullptr);

  // The picture taken stays as it was while the program publishes two more.
  HandOff::Publish(*shared, Filled(3).Pixels.data(), Filled(3).Dac.data(), FrameTick{300, 3}, false);
  HandOff::Publish(*shared, Filled(4).Pixels.data(), Filled(4).Dac.data(), FrameTick{400, 4}, true);
  // The test requires that the picture already taken still shows value 2 after two later
  // publishes.
  EXPECT_TRUE(AllOf(*taken, 2));
  taken = HandOff::TakeFresh(*shared);
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(AllOf(*taken, 4));
  // The Restart flag comes with its own picture: frame 4 was published with true, and frame 3's
  // false is gone.
  EXPECT_TRUE(taken->Restart);
}

TEST(HandOff, AWantedPictureIsTakenOnce) {
  auto shared = std::make_unique<HandOff::Shared>();
  HandOff::Reset(*shared);
  EXPECT_FALSE(HandOff::TakeWanted(*shared));
  // Two wishes before a take count as one: the first TakeWanted gives true and the next gives
  // false.
  HandOff::Want(*shared);
  HandOff::Want(*shared);
  EXPECT_TRUE(HandOff::TakeWanted(*shared));
  EXPECT_FALSE(HandOff::TakeWanted(*shared));
  // Reset forgets a wish.
  HandOff::Want(*shared);
  // Reset clears a wish that was made but not yet taken.
  HandOff::Reset(*shared);
  EXPECT_FALSE(HandOff::TakeWanted(*shared));
}

// The program publishes pictures of one value each while the shower takes
// them on its own thread: every picture taken is whole (one value through
// its pixels and DAC, the one its tick says), and they come in order.
TEST(HandOff, NoPictureIsTornAcrossThreads) {
  auto shared = std::make_unique<HandOff::Shared>();
  HandOff::Reset(*shared);
  // The 400 pictures cycle through 16 fill values, so frame n is filled with n % 16 and the shower
  // can check a picture from its tick alone.
  constexpr int Pictures = 400;
  constexpr int Values = 16;
  std::vector<Filled> sources;
  for (int i = 0; i < Values; ++i) sources.emplace_back(static_cast<uint8_t>(i));
  std::atomic<bool> done{false};
  int taken = 0, torn = 0, backwards = 0;
  std::thread shower([&] {
    uint64_t last = 0;
    for (;;) {
      // done is read before the take. If it was already true and the take then finds nothing,
      // every publish has finished and its picture has been seen, so ending the loop loses no
      // picture.
      const bool finished = done.load();
      if (const HandOff::Picture* picture = HandOff::TakeFresh(*shared); picture != nullptr) {
        ++taken;
        if (!AllOf(*picture, static_cast<uint8_t>(picture->Tick.Frame % Values))) ++torn;
        // Frames must strictly rise; a repeated or older frame counts as backwards.
        if (picture->Tick.Frame <= last) ++backwards;
        last = picture->Tick.Frame;
      } else if (finished) {
        return;
      } else {
        std::this_thread::yield();
      }
    }
  });
  for (int frame = 1; frame <= Pictures; ++frame) {
    const Filled& source = sources[static_cast<std::size_t>(frame % Values)];
    // Tick time and frame number are both the frame's index.
    HandOff::Publish(*shared, source.Pixels.data(), source.Dac.data(), FrameTick{frame, static_cast<uint64_t>(frame)},
                     false);
  }
  done.store(true);
  shower.join();
  // Not every picture need be taken, because an untaken picture is replaced by the next publish;
  // at least one must arrive.
  EXPECT_GT(taken, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
}

}  // namespace
