// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "common/TestMachine.h"

namespace {

TEST(Console, WritesTextLinesAndNumbers) {
  TestMachine::Fresh();
  Platform::ConsoleWrite("Width : ");
  Platform::ConsoleWriteNumber(640);
  Platform::ConsoleWriteLine();
  Platform::ConsoleWriteNumber(-12);
  Platform::ConsoleWriteNumber(INT64_MIN);
  Platform::ConsoleWriteLine("end");
  // ConsoleWriteLine without text writes only the line break, and INT64_MIN comes out in full with
  // its sign.
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Width : 640\n-12-9223372036854775808end\n");
  // Taking the captured text empties it.
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "");
}

// The break request leaves a key waiting; at the next console write or key
// read the buffer is emptied, "^C" and a line break are written instead, and
// the program ends with 255.
TEST(Console, ABreakTakesEffectAtTheNextWriteOrKeyRead) {
  // Every way a program can reach the console or keyboard, each tried on a fresh machine of its
  // own.
  const std::function<void()> takers[] = {
      [] { Platform::ConsoleWrite("text"); },
      [] { Platform::ConsoleWriteLine("line"); },
      [] { Platform::ConsoleWriteNumber(5); },
      [] { Platform::ReadKeyChar(); },
  };
  for (const auto& taker : takers) {
    TestMachine::Fresh();
    Platform::ConsoleWrite("before ");
    // Real keys wait in the buffer before the break, so the test can show they are thrown away.
    Platform::PushKeys("ab");
    Platform::KeyBufferRequestBreak();
    EXPECT_TRUE(Platform::KeyWaiting());
    // ExitCodeOf turns the program end into a return value instead of ending the test process.
    EXPECT_EQ(TestMachine::ExitCodeOf(taker), 255);
    // Text written before the break stays; the taker's own text or key never appears.
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), "before ^C\n");
    EXPECT_FALSE(Platform::KeyWaiting()) << "the key buffer is emptied";
  }
}

TEST(Console, ABreakLeavesAKeyWaitingUnderAScriptToo) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  // A frame count runs the machine under a script, where the buffer is expected to start empty.
  settings.Frames = 1000;
  TestMachine::Fresh(settings);
  EXPECT_FALSE(Platform::KeyWaiting());
  Platform::KeyBufferRequestBreak();
  EXPECT_TRUE(Platform::KeyWaiting());
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::ReadKeyChar(); }), 255);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "^C\n");
}

TEST(Console, APowerOnForgetsABreakRequest) {
  TestMachine::Fresh();
  Platform::KeyBufferRequestBreak();
  // Powering on again between the request and the write drops the request, so "x" comes out
  // without "^C".
  TestMachine::Fresh();
  EXPECT_FALSE(Platform::KeyWaiting());
  Platform::ConsoleWrite("x");
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "x");
}

}  // namespace
