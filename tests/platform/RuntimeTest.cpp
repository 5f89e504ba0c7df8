// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "common/TestMachine.h"

namespace {

// Default settings with only the heap size changed.
Platform::Settings HeapOf(uint32_t size) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.HeapSize = size;
  return settings;
}

// MemAvail is the heap size minus the bytes currently held: 1000 free, then 0 once 300 and 700 are
// held.
TEST(Runtime, TheFreeHeapIsTheSizeLessTheBytesHeld) {
  TestMachine::Fresh(HeapOf(1000));
  EXPECT_EQ(Platform::MemAvail(), 1000);
  void* a = Platform::HeapAlloc(300);
  void* b = Platform::HeapAlloc(700);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Platform::MemAvail(), 0);
  // Asking for zero bytes gives nullptr, and releasing nullptr with size 0 is no error.
  EXPECT_EQ(Platform::HeapAlloc(0), nullptr);
  Platform::HeapFree(nullptr, 0);
  Platform::HeapFree(a, 300);
  EXPECT_EQ(Platform::MemAvail(), 300);
  // The 300 bytes released can be allocated again.
  void* c = Platform::HeapAlloc(300);
  Platform::HeapFree(b, 700);
  Platform::HeapFree(c, 300);
  EXPECT_EQ(Platform::MemAvail(), 1000);
  // None of these calls writes to the console.
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
}

TEST(Runtime, TheLargestHeapAnswersInSigned32Bits) {
  // 2147483647 is the largest signed 32-bit value, and MemAvail reports it exactly.
  TestMachine::Fresh(HeapOf(2147483647u));
  EXPECT_EQ(Platform::MemAvail(), 2147483647);
  void* block = Platform::HeapAlloc(65535);
  EXPECT_EQ(Platform::MemAvail(), 2147483647 - 65535);
  Platform::HeapFree(block, 65535);
}

TEST(Runtime, AHeapThatCannotSupplyEndsWithRunError203) {
  TestMachine::Fresh(HeapOf(1000));
  void* held = Platform::HeapAlloc(999);
  // With 1 byte free, asking for 2 ends the program with exit code 203 and its report, and the
  // failed request takes nothing.
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::HeapAlloc(2); }), 203);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Runtime error 203 at 0000:0000.\n");
  EXPECT_EQ(Platform::MemAvail(), 1);

  // With a heap of size 0, any request fails the same way.
  TestMachine::Fresh(HeapOf(0));
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::HeapAlloc(1); }), 203);
  (void)held;  // released by the power-on
}

TEST(Runtime, ABadReleaseEndsWithRunError204AndLeavesTheHeapAsItWas) {
  TestMachine::Fresh(HeapOf(1000));
  uint8_t* block = static_cast<uint8_t*>(Platform::HeapAlloc(100));
  block[0] = 42;
  int onTheStack = 0;
  struct BadRelease {
    void* Block;
    uint16_t Size;
  };
  // Each bad release ends with 204 and leaves the 900 free bytes (1000 less the block of 100) as
  // they were.
  const BadRelease cases[] = {
      {block, 99},       // another size
      {block, 0},        // no size
      {block + 1, 99},   // inside a block
      {&onTheStack, 4},  // not from the heap
      {nullptr, 100},    // no block
  };
  for (const BadRelease& c : cases) {
    EXPECT_EQ(TestMachine::ExitCodeOf([&] { Platform::HeapFree(c.Block, c.Size); }), 204);
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Runtime error 204 at 0000:0000.\n");
    EXPECT_EQ(Platform::MemAvail(), 900);
  }
  // None of the bad releases touched the block's bytes.
  EXPECT_EQ(block[0], 42);
  Platform::HeapFree(block, 100);
  EXPECT_EQ(Platform::MemAvail(), 1000);
  // Releasing the same block a second time is a bad release too.
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Platform::HeapFree(block, 100); }), 204);  // twice
  EXPECT_EQ(Platform::MemAvail(), 1000);
}

TEST(Runtime, TheFaultReportShowsTheCodeInThreeDigits) {
  struct Case {
    uint16_t Code;
    const char* Line;
  };
  // The code is shown in three digits with leading zeros (2 becomes 002), and the exit code is the
  // error code.
  for (const Case c : {Case{2, "Runtime error 002 at 0000:0000.\n"}, Case{100, "Runtime error 100 at 0000:0000.\n"},
                       Case{200, "Runtime error 200 at 0000:0000.\n"}}) {
    TestMachine::Fresh();
    EXPECT_EQ(TestMachine::ExitCodeOf([&] { Platform::RunError(c.Code); }), c.Code);
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), c.Line);
  }
}

TEST(Runtime, HaltEndsWithItsCodeAndCanEndTheProgramAgain) {
  TestMachine::Fresh();
  // Halt writes nothing, and a second Halt ends the program again with its own code.
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::Halt(0); }), 0);
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::Halt(7); }), 7);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
}

TEST(Runtime, ABreakPendingAtAFaultReportTakesEffectInstead) {
  TestMachine::Fresh();
  // With a break pending, the fault ends the program with 255 and ^C instead of the 203 report.
  Platform::KeyBufferRequestBreak();
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::RunError(203); }), 255);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "^C\n");
}

}  // namespace
