// SPDX-License-Identifier: MIT
// Any environment block, as lines "NAME=VALUE" (newline or NUL between them):
// the machine's settings are either all taken, each within its stated range,
// or refused with one line naming a VBEBENCH_* variable. Entries of other
// names are passed over. Reading the same block twice gives the same answer.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Settings.h"

namespace {

// Records a finding for each setting outside its stated range. It is only called after a reading
// that was not refused.
void CheckRanges(const Platform::Settings& s) {
  using FuzzSupport::Finding;
  // 2147483647 is the largest signed 32-bit value.
  if (s.Frames > 2147483647u) Finding("a frame script beyond the signed 32-bit count");
  // Written as a negation so that a NaN, which fails every comparison, is also a finding. Zero
  // means no timed script.
  if (!(s.Seconds == 0 || (s.Seconds > 0 && s.Seconds <= 1e9))) Finding("a timed script out of range");
  if (s.Frames != 0 && s.Seconds != 0) Finding("both scripts taken");
  for (const Platform::ClockReading& t : s.Clock) {
    if (t.Hour > 23 || t.Minute > 59 || t.Second > 59 || t.Hundredths > 99) Finding("a clock reading out of range");
  }
  if (s.HeapSize > 2147483647u) Finding("a heap beyond the signed 32-bit free-heap count");
  if (s.DosMemory > 589824u) Finding("more conventional memory than lies below the video memory");
  if (s.VbeGranularity < 1 || s.VbeGranularity > 128) Finding("a granularity out of range");
  // The size test refuses a bare ".png": "a.png" (5 characters) passes, ".png" (4) does not.
  if (!s.Screenshot.empty() && (s.Screenshot.size() <= 4 || s.Screenshot.substr(s.Screenshot.size() - 4) != ".png")) {
    Finding("a screenshot path not ending in .png");
  }
  if (s.Screenshot.find('\0') != std::string::npos || s.Trace.find('\0') != std::string::npos ||
      s.Result.find('\0') != std::string::npos) {
    Finding("a path with a NUL in it");
  }
  // A row transfer's name is checked by the program, against its variants.
  if (s.RowTransfer.find('\0') != std::string::npos) Finding("a row transfer name with a NUL in it");
}

// Compares field by field. Clock readings and DPMI refusals are compared in order, so the same
// entries in another order count as different.
bool SameSettings(const Platform::Settings& a, const Platform::Settings& b) {
  if (a.Clock.size() != b.Clock.size() || a.DpmiRefuse.size() != b.DpmiRefuse.size()) return false;
  for (std::size_t i = 0; i < a.Clock.size(); ++i) {
    const auto& x = a.Clock[i];
    const auto& y = b.Clock[i];
    if (x.Hour != y.Hour || x.Minute != y.Minute || x.Second != y.Second || x.Hundredths != y.Hundredths) return false;
  }
  for (std::size_t i = 0; i < a.DpmiRefuse.size(); ++i) {
    if (a.DpmiRefuse[i].Ax != b.DpmiRefuse[i].Ax || a.DpmiRefuse[i].Code != b.DpmiRefuse[i].Code) return false;
  }
  return a.Display == b.Display && a.Frames == b.Frames && a.Seconds == b.Seconds && a.HeapSize == b.HeapSize &&
         a.DosMemory == b.DosMemory && a.VbePresent == b.VbePresent && a.VbeGranularity == b.VbeGranularity &&
         a.Screenshot == b.Screenshot && a.Trace == b.Trace && a.Result == b.Result && a.RowTransfer == b.RowTransfer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The block starts with one empty entry so that bytes before the first separator have a place.
  // Each newline or NUL opens a new entry, so "A=1\n\nB=2" gives three entries, one of them empty,
  // and an empty input gives a single empty entry.
  std::vector<std::string> environment(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' || data[i] == '\0') {
      environment.emplace_back();
    } else {
      environment.back().push_back(static_cast<char>(data[i]));
    }
  }

  Platform::Settings first;
  // An empty refusal means the settings were taken.
  const std::string refusal = Platform::ParseSettings(environment, first);
  Platform::Settings second;
  // A second reading into a fresh object must give the same refusal text, and, further down, the
  // same settings.
  if (Platform::ParseSettings(environment, second) != refusal) FuzzSupport::Finding("two readings differ");
  if (!refusal.empty()) {
    if (refusal.find('\n') != std::string::npos) FuzzSupport::Finding("a refusal of more than one line");
    // rfind from position 0 only matches at the start, so this checks the prefix.
    if (refusal.rfind("vbebench: VBEBENCH_", 0) != 0) FuzzSupport::Finding("a refusal that names no variable");
    return 0;
  }
  // Ranges are checked only on settings that were taken.
  CheckRanges(first);
  if (!SameSettings(first, second)) FuzzSupport::Finding("two readings took different settings");
  return 0;
}
