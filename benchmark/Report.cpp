#include <cstdio>
#include <string>

#include "benchmark/Benchmark.h"
#include "platform/Platform.h"

namespace Benchmark {

namespace {

// Adds one unit at the last place of a string of decimal digits, carrying.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

int32_t ReadClock() {
  const Platform::ClockReading t = Platform::GetTime();
  return t.Hour * 360000 + t.Minute * 6000 + t.Second * 100 + t.Hundredths;
}

std::string FormatFigure(double value) {
  const bool negative = value < 0;
  const double magnitude = negative ? -value : value;

  // The exact decimal expansion of the magnitude, far enough past the second
  // decimal that only the first dropped digit decides the rounding.
  char text[512];
  std::snprintf(text, sizeof text, "%.60f", magnitude);
  const std::string expansion(text);
  const std::size_t point = expansion.find('.');
  std::string integer = expansion.substr(0, point);
  const std::string fraction = expansion.substr(point + 1);

  // All significant digits, integer part then fraction; the place of rounding
  // is the second decimal, or the eleventh significant digit from 10^9 on.
  std::string digits = integer + fraction;
  std::size_t keep = integer.size() + 2;
  if (magnitude >= 1e9) keep = 11;
  const bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) IncrementDigits(digits);
  // A carry may have made the integer part one digit longer.
  const std::size_t integerDigits = integer.size() + (digits.size() - keep);
  digits.resize(integerDigits + 2, '0');

  std::string intPart = digits.substr(0, integerDigits);
  const std::size_t firstNonZero = intPart.find_first_not_of('0');
  intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);

  std::string result = (negative ? "-" : "") + intPart + "." + digits.substr(integerDigits, 2);
  if (result.size() < 5) result.insert(0, 5 - result.size(), ' ');
  return result;
}

void PrintReport(int32_t startTime, int32_t endTime, int32_t frameCount) {
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(endTime) - static_cast<uint32_t>(startTime));
  if (elapsed == 0) Platform::RunError(200);
  const double framesPerSecond = static_cast<double>(frameCount) / elapsed * 100;
  Platform::ConsoleWriteLine(FormatFigure(framesPerSecond) + " Frames per second");
  const double kbytesPerSecond = static_cast<double>(frameCount) / elapsed * BytesPerFrame * 100 / 1024;
  Platform::ConsoleWriteLine(FormatFigure(kbytesPerSecond) + " KBytes per second");
  Platform::ConsoleWriteLine("plus 250 KByte/Frame for copying virtual page to VideoMemory");
}

}  // namespace Benchmark
