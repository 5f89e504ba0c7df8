// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "benchmark/Benchmark.h"
#include "platform/Platform.h"
#include "platform/base/Printable.h"
#include "video13h/RowTransfer.h"

namespace Benchmark {

namespace {

// Adds one unit at the last place of a string of decimal digits, carrying.
void IncrementDigits(std::string& digits) {
  // Works from the last digit back: a 9 becomes 0 and carries into the digit before it, and the
  // first digit that is not 9 takes the unit and ends the carry, so "1299" becomes "1300".
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  // Every digit was 9, so the string grows by one: "99" becomes "100". FormatFigure reads this
  // growth as a longer integer part.
  digits.insert(digits.begin(), '1');
}

}  // namespace

int32_t ReadClock() {
  const Platform::ClockReading t = Platform::GetTime();
  // Hundredths of a second since midnight: 01:02:03.04 gives 360000 + 12000 + 300 + 4 = 372304,
  // and the largest reading, 23:59:59.99, is 8639999.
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
  // The rounding place is two digits past the integer part: for 3.14159 the integer is "3", keep
  // is 3 and digits[3] is '1', so the figure reads "3.14". The 60 fraction digits from snprintf
  // mean digits[keep] always exists.
  std::size_t keep = integer.size() + 2;
  // From 10^9 on, fewer places survive: 1234567890.123 keeps "12345678901", and the padding below
  // turns that into 1234567890.10.
  if (magnitude >= 1e9) keep = 11;
  const bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) IncrementDigits(digits);
  // A carry may have made the integer part one digit longer.
  const std::size_t integerDigits = integer.size() + (digits.size() - keep);
  // Example of a carry: 9.996 keeps "999", rounds up to "1000", so integerDigits is 1 + (4 - 3) =
  // 2 and the figure is 10.00.
  digits.resize(integerDigits + 2, '0');

  std::string intPart = digits.substr(0, integerDigits);
  const std::size_t firstNonZero = intPart.find_first_not_of('0');
  // An integer part of all zeros, as for 0.25, prints as a single 0.
  intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);

  // The sign comes from the input, so -0.001 prints as -0.00. Padding only widens: "3.14" becomes
  // " 3.14", and longer figures are never cut.
  std::string result = (negative ? "-" : "") + intPart + "." + digits.substr(integerDigits, 2);
  if (result.size() < 5) result.insert(0, 5 - result.size(), ' ');
  return result;
}

ReportFigures Figures(int32_t startTime, int32_t endTime, int32_t frameCount) {
  ReportFigures figures;
  // The subtraction is done on unsigned values, so it wraps instead of overflowing; the result is
  // in hundredths.
  figures.Elapsed = static_cast<int32_t>(static_cast<uint32_t>(endTime) - static_cast<uint32_t>(startTime));
  if (figures.Elapsed == 0) Platform::RunError(200);
  // Frames per hundredth, times 100, gives frames per second: 500 frames in 1000 hundredths is
  // 50.00.
  figures.FramesPerSecond = static_cast<double>(frameCount) / figures.Elapsed * 100;
  // The same rate times the bytes of one frame, in KBytes: 0.5 frames per hundredth gives 0.5 *
  // 320600 * 100 / 1024 = 15654.296875, printed 15654.30.
  figures.KBytesPerSecond = static_cast<double>(frameCount) / figures.Elapsed * BytesPerFrame * 100 / 1024;
  return figures;
}

void PrintReport(int32_t startTime, int32_t endTime, int32_t frameCount) {
  const ReportFigures figures = Figures(startTime, endTime, frameCount);
  Platform::ConsoleWriteLine(FormatFigure(figures.FramesPerSecond) + " Frames per second");
  Platform::ConsoleWriteLine(FormatFigure(figures.KBytesPerSecond) + " KBytes per second");
  Platform::ConsoleWriteLine("plus 250 KByte/Frame for copying virtual page to VideoMemory");
}

void WriteResult(int32_t startTime, int32_t endTime, int32_t frameCount) {
  const ReportFigures figures = Figures(startTime, endTime, frameCount);
  Platform::RunFigures run;
  run.Frames = frameCount;
  run.ElapsedHundredths = figures.Elapsed;
  run.FramesPerSecond = figures.FramesPerSecond;
  run.KBytesPerSecond = figures.KBytesPerSecond;
  // Records the row transfer in use when the result is written, whichever way it was chosen.
  run.RowTransfer = Video13h::RowTransfer::Name(Video13h::RowTransfer::Selected());
  Platform::ResultAppend(run);
}

std::string TakeRowTransferSetting(const std::string& name) {
  namespace RowTransfer = Video13h::RowTransfer;
  if (name == "auto") {
    RowTransfer::Select(RowTransfer::Best());
    return {};
  }
  RowTransfer::Variant variant{};
  // An unknown name is refused with a list of the names this processor can run.
  if (!RowTransfer::FindByName(name, variant)) {
    // Any other name gets the names this processor runs.
    std::vector<std::string_view> runs;
    for (const RowTransfer::Variant v : RowTransfer::AllVariants) {
      if (RowTransfer::Supported(v)) runs.push_back(RowTransfer::Name(v));
    }
    std::string names = "auto";
    // Joins the names so that the last one follows "or": supported variants X and Y give "auto, X
    // or Y", and none gives just "auto".
    for (std::size_t i = 0; i < runs.size(); ++i) {
      names += i + 1 == runs.size() ? " or " : ", ";
      names += runs[i];
    }
    return "vbebench: VBEBENCH_ROW_TRANSFER: expected " + names + " (what this processor runs), got \"" +
           Platform::Printable(name) + "\"";
  }
  // A known name whose variant this processor lacks is refused, and the message names what the
  // variant needs.
  if (!RowTransfer::Select(variant)) {
    return "vbebench: VBEBENCH_ROW_TRANSFER=" + name + ": this processor lacks " +
           std::string(RowTransfer::Needs(variant));
  }
  return {};
}

void HintWhenNoScene() {
  constexpr uint16_t FileNotFound = 2;
  constexpr uint16_t PathNotFound = 3;
  Platform::DosFile file;
  // Tested mode leaves the open's outcome to IoResult, so a missing file is a code to check
  // instead of a halt.
  Platform::FileOpen(file, PaletteFileName, Platform::IoCheck::Tested);
  const uint16_t error = Platform::IoResult();
  if (error == 0) {
    Platform::FileClose(file, Platform::IoCheck::Tested);
    // The close's status is taken and dropped; whatever it holds, no hint is given.
    Platform::IoResult();
    return;
  }
  // Only a missing file or folder gets the hint; other open errors are left for the scene load to
  // report.
  if (error != FileNotFound && error != PathNotFound) return;
  Platform::Hint("no scene in " + Platform::CurrentDirectoryName() + ": " + SceneFilePath(PaletteFileName) +
                 " is missing; \"vbebench-scene .\" makes one here, or \"vbebench-scene DIR\" one in DIR to run "
                 "vbebench in");
}

}  // namespace Benchmark
