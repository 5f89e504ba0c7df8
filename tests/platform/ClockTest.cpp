// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ctime>

#include "common/TestMachine.h"

namespace {

// Seconds since midnight, 0 to 86399; times 100 plus Hundredths gives up to 8639999 per day.
int SecondsOfDay(const Platform::ClockReading& t) { return t.Hour * 3600 + t.Minute * 60 + t.Second; }

TEST(Clock, TheHostClockGivesLocalTimeOfDayInHundredths) {
  TestMachine::Fresh();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const Platform::ClockReading t = Platform::GetTime();
  EXPECT_LE(t.Hour, 23);
  EXPECT_LE(t.Minute, 59);
  EXPECT_LE(t.Second, 59);
  EXPECT_LE(t.Hundredths, 99);
  // Adding 86400 before the modulo keeps the result non-negative across midnight: a reading of
  // 0:00:01 against a host time of 23:59:59 gives (1 - 86399 + 86400) % 86400 = 2.
  const int difference = (SecondsOfDay(t) - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) + 86400) % 86400;
  EXPECT_LE(difference, 2);
}

TEST(Clock, EachReadingTakesTheNextScriptedValueThenTheHostClock) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  // Two scripted readings: the last hundredth of the day, then midnight.
  settings.Clock = {{23, 59, 59, 99}, {0, 0, 0, 0}};
  // Two power-ons show that each one starts the scripted list again from its first value.
  for (int power = 0; power < 2; ++power) {
    TestMachine::Fresh(settings);
    const Platform::ClockReading first = Platform::GetTime();
    const Platform::ClockReading second = Platform::GetTime();
    // 23:59:59.99 is 86399 seconds, and 86399 * 100 + 99 = 8639999.
    EXPECT_EQ(SecondsOfDay(first) * 100 + first.Hundredths, 8639999);
    EXPECT_EQ(SecondsOfDay(second) * 100 + second.Hundredths, 0);
  }
  // After the list, the host: two readings in a row are a moment apart.
  const Platform::ClockReading a = Platform::GetTime();
  const Platform::ClockReading b = Platform::GetTime();
  const int apart =
      ((SecondsOfDay(b) * 100 + b.Hundredths) - (SecondsOfDay(a) * 100 + a.Hundredths) + 8640000) % 8640000;
  EXPECT_LT(apart, 100);
}

}  // namespace
