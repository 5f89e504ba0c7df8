// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "common/TestMachine.h"
#include "video100h/Video100h.h"

namespace {

// When MemAvail equals FreeHeapAtStart, nothing is printed and text mode 3 stays.
TEST(CheckMemory, ReturnsSilentlyInTextModeWhenBalanced) {
  TestMachine::Fresh();
  Video100h::FreeHeapAtStart = Platform::MemAvail();
  Video100h::CheckMemory();
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
  EXPECT_EQ(Platform::AdapterMode(), 3);
}

// The difference reported is FreeHeapAtStart minus MemAvail, printed with its sign, followed by a
// bell. The exit code is 2.
TEST(CheckMemory, ReportsTheDifferenceWithItsSign) {
  const std::pair<int32_t, std::string> cases[] = {{64000, "64000"}, {-12, "-12"}};
  for (const auto& [difference, text] : cases) {
    TestMachine::Fresh();
    Video100h::FreeHeapAtStart = Platform::MemAvail() + difference;
    EXPECT_EQ(TestMachine::ExitCodeOf([] { Video100h::CheckMemory(); }), 2);
    EXPECT_EQ(Platform::ConsoleTakeCaptured(),
              "MemoryManagement-error detected:\nWe have a memory-difference of totally " + text + " bytes!\a\n");
  }
}

TEST(SystemError, WritesHeadingAndMessageOnTwoLines) {
  TestMachine::Fresh();
  // SystemError exits with code 1, and an empty message still gets its own line.
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Video100h::SystemError(""); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video100hSystemError at: \n\n");
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Video100h::SystemError(std::string(300, 'x')); }), 1);
  // A 300-character message is cut to 255 characters.
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video100hSystemError at: \n" + std::string(255, 'x') + "\n");
}

}  // namespace
