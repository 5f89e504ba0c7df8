// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/TestMachine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Default settings with a scripted answer, either after a number of frames or after a number of
// seconds.
Platform::Settings Script(uint32_t frames, double seconds) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.Frames = frames;
  settings.Seconds = seconds;
  return settings;
}

// For each count, the script's key first shows on poll number frames, counting the first poll as
// 1. After that, Enter (13) stays waiting and each read gives 13 again.
TEST(Keyboard, AFrameScriptAnswersFromItsNthPollOnWithEnter) {
  for (const uint32_t frames : {1u, 2u, 1000u}) {
    TestMachine::Fresh(Script(frames, 0));
    Platform::PushKeys("x");  // ignored under a script
    uint32_t polls = 1;
    while (!Platform::KeyWaiting()) ++polls;
    // polls starts at 1 and rises once for each false poll, so it ends as the number of the first
    // poll that answered true.
    EXPECT_EQ(polls, frames);
    EXPECT_TRUE(Platform::KeyWaiting());
    EXPECT_EQ(Platform::ReadKeyChar(), 13);
    EXPECT_TRUE(Platform::KeyWaiting());
    EXPECT_EQ(Platform::ReadKeyChar(), 13);
  }
}

TEST(Keyboard, ATimedScriptWaitsItsSecondsFromTheFirstPoll) {
  // With no frame count and an hour to wait, the polls here keep answering false.
  TestMachine::Fresh(Script(0, 3600));
  EXPECT_FALSE(Platform::KeyWaiting());
  EXPECT_FALSE(Platform::KeyWaiting());

  TestMachine::Fresh(Script(0, 0.05));
  const Clock::time_point start = Clock::now();
  // The first poll starts the timing; ReadKeyChar then blocks until 0.05 seconds have passed and
  // gives Enter.
  Platform::KeyWaiting();
  EXPECT_EQ(Platform::ReadKeyChar(), 13);  // waits for the time to pass
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_TRUE(Platform::KeyWaiting());
}

TEST(Keyboard, ABreakEndsAWaitForAKey) {
  TestMachine::Fresh(Script(0, 3600));
  // While the main thread is blocked in ReadKeyChar under an hour-long script, this thread
  // requests a break after 30 ms.
  std::thread breaker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Platform::KeyBufferRequestBreak();
  });
  // The break ends the wait with exit code 255 and writes ^C and a newline to the captured
  // console.
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::ReadKeyChar(); }), 255);
  breaker.join();
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "^C\n");
}

TEST(Keyboard, KeysAreReadInOrderAndAnExtendedKeyGivesZeroThenItsScanCode) {
  TestMachine::Fresh();
  EXPECT_FALSE(Platform::KeyWaiting());
  // Four bytes: 'a', then 0 and 0x3B as the two codes of one extended key, then 3, which is read
  // as a plain key and ends nothing.
  Platform::PushKeys(std::string("a\0\x3B\x03", 4));
  const uint8_t expected[] = {'a', 0, 0x3B, 3};
  for (const uint8_t code : expected) {
    EXPECT_TRUE(Platform::KeyWaiting());
    EXPECT_EQ(Platform::ReadKeyChar(), code);
  }
  EXPECT_FALSE(Platform::KeyWaiting());
}

// Standard input, as the keyboard's reader sees it: here a pipe of the test's own.
class InputLine : public testing::Test {
 protected:
  // Each test gets a fresh machine and its own pipe: ends_[0] is what the reader is attached to,
  // and ends_[1] is what Send writes into.
  void SetUp() override {
    TestMachine::Fresh();
    ASSERT_EQ(pipe(ends_), 0);
  }
  // The write end is closed before the power-on. CloseWriteEnd does nothing if the test has
  // already closed it.
  void TearDown() override {
    CloseWriteEnd();
    TestMachine::Fresh();  // detaches the reader, which then ends
  }
  void Attach(bool terminal) { Platform::KeyboardReadFrom(ends_[0], terminal); }
  void Send(const std::string& bytes) {
    // A short or failed write fails the test. The ASSERT returns only from Send.
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriteEnd() {
    if (ends_[1] >= 0) close(ends_[1]);
    // Setting the end to -1 makes a second call (from the test, then from TearDown) close nothing.
    ends_[1] = -1;
  }
  int ends_[2] = {-1, -1};
};

TEST_F(InputLine, EachByteIsAKeyAndTheEndOfInputIsEnterForEver) {
  Attach(false);
  EXPECT_FALSE(Platform::KeyWaiting());
  std::string bytes;
  // The values 0 through 250 repeat, so nearly every byte value, including 0 and Escape, goes
  // through as an ordinary key.
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i % 251));
  bytes.push_back('\x1C');  // an ordinary key when not on a terminal
  Send(bytes);
  CloseWriteEnd();
  for (const char byte : bytes) ASSERT_EQ(Platform::ReadKeyChar(), static_cast<uint8_t>(byte));
  for (int i = 0; i < 3; ++i) {
    // Once the input has ended, every read gives Enter and a key always stays waiting.
    EXPECT_EQ(Platform::ReadKeyChar(), 13);  // waits for the reader to see the end
    EXPECT_TRUE(Platform::KeyWaiting());
  }
}

TEST_F(InputLine, AKeyReadWaitsForTheNextByte) {
  Attach(false);
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Send("q");
  });
  // Blocks until the typist writes, about 30 ms later.
  EXPECT_EQ(Platform::ReadKeyChar(), 'q');
  typist.join();
  // The one byte gave one key, and nothing is left.
  EXPECT_FALSE(Platform::KeyWaiting());
}

TEST_F(InputLine, WindowKeysAndInputShareTheBuffer) {
  Attach(false);
  Send("i");
  while (!Platform::KeyWaiting()) std::this_thread::yield();
  Platform::PushKeys("w");
  EXPECT_EQ(Platform::ReadKeyChar(), 'i');
  EXPECT_EQ(Platform::ReadKeyChar(), 'w');
}

TEST_F(InputLine, CtrlBackslashOnATerminalIsTheBreakRequest) {
  Attach(true);
  // The byte that was an ordinary key without a terminal is a break here: exit 255 and ^C.
  Send("\x1C");
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Platform::ReadKeyChar(); }), 255);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "^C\n");
}

// The input is read from the first poll on: what is already there is seen by
// that poll, whatever the reader thread has had time to do.
TEST_F(InputLine, WhatIsThereAtTheFirstPollIsSeenByIt) {
  // Once with a key to read, and once with nothing but the end of input, which reads as Enter.
  for (const std::string bytes : {"k", ""}) {
    // TearDown then SetUp give each round its own machine and pipe.
    TearDown();
    SetUp();
    Send(bytes);
    CloseWriteEnd();
    // The bytes are written and the pipe is closed before attaching, so they are already there
    // when the first poll comes.
    Attach(false);
    EXPECT_TRUE(Platform::KeyWaiting()) << "the first poll sees " << (bytes.empty() ? "the end" : "the key");
    EXPECT_EQ(Platform::ReadKeyChar(), bytes.empty() ? 13 : 'k');
  }
}

TEST_F(InputLine, ATerminalsEscapeSequencesAreExtendedKeysAndALoneEscapeIsItself) {
  Attach(true);
  // Up arrow, F1 and F5, each read as 0 followed by its scan code.
  Send("\x1b[A\x1bOP\x1b[15~");
  const uint8_t expected[] = {0, 0x48, 0, 0x3B, 0, 0x3F};
  for (const uint8_t code : expected) EXPECT_EQ(Platform::ReadKeyChar(), code);
  Send("\x1b");  // nothing follows: Escape, once the short wait is over
  EXPECT_EQ(Platform::ReadKeyChar(), 27);
  EXPECT_FALSE(Platform::KeyWaiting());
}

TEST_F(InputLine, APowerOnDetachesTheReader) {
  Attach(false);
  // The power-on comes after attaching, so the byte sent afterwards never reaches the buffer.
  TestMachine::Fresh();
  Send("z");
  // This gives a reader that was still running time to deliver the byte, so the false that follows
  // shows it was detached.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(Platform::KeyWaiting());
  EXPECT_EQ(Platform::ReadKeyChar(), 13);  // under test, nothing to read reads as Enter
}

}  // namespace
