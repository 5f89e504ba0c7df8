// SPDX-License-Identifier: MIT
#include "platform/Settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform {

namespace {

constexpr std::string_view Prefix = "VBEBENCH_";

std::string Quoted(std::string_view value) { return "\"" + Printable(value) + "\""; }

std::string Refusal(std::string_view name, std::string_view expected, std::string_view value) {
  std::string line = "vbebench: ";
  line += Printable(name);
  line += ": expected ";
  line += expected;
  line += ", got ";
  line += Quoted(value);
  return line;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal whole number made of digits only, no larger than max.
bool ParseWhole(std::string_view text, uint64_t max, uint64_t& out) {
  if (text.empty()) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > max) return false;
  }
  out = value;
  return true;
}

// 1 to 4 hexadecimal digits, either case.
bool ParseHex16(std::string_view text, uint16_t& out) {
  if (text.empty() || text.size() > 4) return false;
  uint16_t value = 0;
  for (char c : text) {
    unsigned digit;
    if (IsDigit(c)) {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    value = static_cast<uint16_t>(value * 16u + digit);
  }
  out = value;
  return true;
}

// Seconds: digits, optionally a full stop and more digits; more than 0 and at
// most max.
bool ParseSeconds(std::string_view text, uint64_t max, double& out) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (whole.empty() || (dot != std::string_view::npos && fraction.empty())) return false;
  uint64_t wholeValue = 0;
  if (!ParseWhole(whole, max, wholeValue)) return false;
  double fractionValue = 0;
  double scale = 0.1;
  bool fractionNonZero = false;
  for (char c : fraction) {
    if (!IsDigit(c)) return false;
    fractionValue += (c - '0') * scale;
    scale /= 10;
    fractionNonZero = fractionNonZero || c != '0';
  }
  if (wholeValue == 0 && !fractionNonZero) return false;
  if (wholeValue == max && fractionNonZero) return false;
  out = static_cast<double>(wholeValue) + fractionValue;
  return true;
}

// Two decimal digits in 0..max.
bool ParseTwoDigits(std::string_view text, uint8_t max, uint8_t& out) {
  if (text.size() != 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return false;
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  if (value > max) return false;
  out = static_cast<uint8_t>(value);
  return true;
}

// HH:MM:SS.hh
bool ParseClockReading(std::string_view text, ClockReading& out) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  return ParseTwoDigits(text.substr(0, 2), 23, out.Hour) && ParseTwoDigits(text.substr(3, 2), 59, out.Minute) &&
         ParseTwoDigits(text.substr(6, 2), 59, out.Second) && ParseTwoDigits(text.substr(9, 2), 99, out.Hundredths);
}

// Where a list went wrong: the position of the bad item (from 1) and the item.
struct ListFault {
  std::size_t Position = 0;
  std::string_view Item;
};

// Splits a comma list; false when any item is bad (an empty one too), with
// that item in fault.
template <typename Item>
bool ParseList(std::string_view text, bool (*parseItem)(std::string_view, Item&), std::vector<Item>& out,
               ListFault& fault) {
  std::vector<Item> items;
  for (;;) {
    const std::size_t comma = text.find(',');
    Item item{};
    if (!parseItem(text.substr(0, comma), item)) {
      fault = ListFault{items.size() + 1, text.substr(0, comma)};
      return false;
    }
    items.push_back(item);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  out = std::move(items);
  return true;
}

bool ParseRefusal(std::string_view text, DpmiRefusal& out) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  return ParseHex16(text.substr(0, colon), out.Ax) && ParseHex16(text.substr(colon + 1), out.Code);
}

// One setting: its name without the prefix, what a good value looks like (for
// a list: what a good item looks like), its value and meaning as the usage
// text shows them, and how it is taken. Take returns false for a bad value; a
// list's Take also says which item is bad. A number's limits are the row's
// own: Expected and Meaning name them as {min} and {max}, and the value a
// setting has when it is not given as {default}.
struct Setting {
  std::string_view Name;
  std::string_view Expected;
  std::string_view Form;
  std::string_view Meaning;
  bool (*Take)(const Setting& row, std::string_view value, Settings& out, ListFault& fault);
  bool List = false;
  uint64_t Min = 0;
  uint64_t Max = 0;
  uint64_t (*Default)() = nullptr;
};

// A whole number within the row's limits, into the member.
template <auto Member>
bool TakeWhole(const Setting& row, std::string_view v, Settings& s, ListFault&) {
  uint64_t n = 0;
  if (!ParseWhole(v, row.Max, n) || n < row.Min) return false;
  s.*Member = static_cast<std::remove_reference_t<decltype(s.*Member)>>(n);
  return true;
}

// A path: not empty, no NUL.
template <auto Member>
bool TakePath(const Setting&, std::string_view v, Settings& s, ListFault&) {
  if (v.empty() || v.find('\0') != std::string_view::npos) return false;
  s.*Member = std::string(v);
  return true;
}

// The member's value in settings that were not given.
template <auto Member>
uint64_t DefaultOf() {
  return Settings{}.*Member;
}

constexpr std::array<Setting, 14> Table{{
    {.Name = "DISPLAY",
     .Expected = "auto, window or none",
     .Form = "auto|window|none",
     .Meaning = "a window, or none (headless); auto: a window if one opens",
     .Take =
         [](const Setting&, std::string_view v, Settings& s, ListFault&) {
           if (v == "auto") {
             s.Display = DisplayKind::Auto;
           } else if (v == "window") {
             s.Display = DisplayKind::Window;
           } else if (v == "none") {
             s.Display = DisplayKind::None;
           } else {
             return false;
           }
           return true;
         }},
    // The program counts its frames in signed 32 bits.
    {.Name = "FRAMES",
     .Expected = "a whole number from {min} to {max}",
     .Form = "N",
     .Meaning = "run exactly N frames (scripted key)",
     .Take = TakeWhole<&Settings::Frames>,
     .Min = 1,
     .Max = 2147483647},
    // About 31 years at most, so that a timed script fits any time arithmetic.
    {.Name = "SECONDS",
     .Expected = "a number of seconds above 0 and at most {max}, such as 2 or 0.5",
     .Form = "S",
     .Meaning = "run S seconds (scripted key)",
     .Take = [](const Setting& row, std::string_view v, Settings& s,
                ListFault&) { return ParseSeconds(v, row.Max, s.Seconds); },
     .Max = 1000000000},
    {.Name = "CLOCK",
     .Expected = "a time HH:MM:SS.hh (hours 00..23, minutes and seconds 00..59, hundredths 00..99)",
     .Form = "HH:MM:SS.hh,...",
     .Meaning = "scripted readings of the time of day",
     .Take = [](const Setting&, std::string_view v, Settings& s,
                ListFault& fault) { return ParseList<ClockReading>(v, ParseClockReading, s.Clock, fault); },
     .List = true},
    // The free-heap query answers a signed 32-bit count.
    {.Name = "HEAP",
     .Expected = "a byte count of at most {max}",
     .Form = "BYTES",
     .Meaning = "the runtime heap's size ({default})",
     .Take = TakeWhole<&Settings::HeapSize>,
     .Max = 2147483647,
     .Default = DefaultOf<&Settings::HeapSize>},
    // Conventional memory from 1000h:0000, above what DOS itself holds, up to
    // the video memory at A000h:0000 (576 KB), as the real-mode memory lays
    // it out.
    {.Name = "DOS_MEMORY",
     .Expected = "a byte count of at most {max}",
     .Form = "BYTES",
     .Meaning = "conventional memory for DOS blocks ({default})",
     .Take = TakeWhole<&Settings::DosMemory>,
     .Max = 0xA0000 - 0x10000,
     .Default = DefaultOf<&Settings::DosMemory>},
    {.Name = "VBE",
     .Expected = "present or absent",
     .Form = "present|absent",
     .Meaning = "whether the video BIOS has a VBE",
     .Take =
         [](const Setting&, std::string_view v, Settings& s, ListFault&) {
           if (v != "present" && v != "absent") return false;
           s.VbePresent = v == "present";
           return true;
         }},
    {.Name = "VBE_GRANULARITY",
     .Expected = "a whole number of KB from {min} to {max}",
     .Form = "KB",
     .Meaning = "the VBE window granularity, {min}..{max} ({default})",
     .Take = TakeWhole<&Settings::VbeGranularity>,
     .Min = 1,
     .Max = 128,
     .Default = DefaultOf<&Settings::VbeGranularity>},
    {.Name = "DPMI_REFUSE",
     .Expected = "AX:CODE, each 1 to 4 hexadecimal digits",
     .Form = "AX:CODE,...",
     .Meaning = "real-mode calls that the DPMI host refuses",
     .Take = [](const Setting&, std::string_view v, Settings& s,
                ListFault& fault) { return ParseList<DpmiRefusal>(v, ParseRefusal, s.DpmiRefuse, fault); },
     .List = true},
    {.Name = "SCREENSHOT",
     .Expected = "a path ending in .png",
     .Form = "PATH.png",
     .Meaning = "the picture, written when the graphics mode ends",
     .Take =
         [](const Setting&, std::string_view v, Settings& s, ListFault&) {
           constexpr std::string_view Suffix = ".png";
           if (v.size() <= Suffix.size() || v.substr(v.size() - Suffix.size()) != Suffix) return false;
           if (v.find('\0') != std::string_view::npos) return false;
           s.Screenshot = std::string(v);
           return true;
         }},
    {.Name = "TRACE",
     .Expected = "a path",
     .Form = "PATH",
     .Meaning = "the hardware trace, one line per event",
     .Take = TakePath<&Settings::Trace>},
    {.Name = "RESULT",
     .Expected = "a path",
     .Form = "PATH",
     .Meaning = "append the result as one JSON line at a normal end",
     .Take = TakePath<&Settings::Result>},
    {.Name = "SAMPLES",
     .Expected = "a path",
     .Form = "PATH",
     .Meaning = "a CSV of the run, one line per 100 ms",
     .Take = TakePath<&Settings::Samples>},
    // The names of the variants are the program's: it checks them at start,
    // and refuses any other with the names this processor runs.
    {.Name = "ROW_TRANSFER",
     .Expected = "auto or the name of a row transfer",
     .Form = "auto|NAME",
     .Meaning = "the frame loop's row transfer (portable, avx2, ...)",
     .Take =
         [](const Setting&, std::string_view v, Settings& s, ListFault&) {
           s.RowTransfer = std::string(v);
           return true;
         }},
}};

// A text of the table with the row's figures in place of {min}, {max} and
// {default}.
std::string Filled(std::string_view text, const Setting& row) {
  const std::array<std::pair<std::string_view, uint64_t>, 3> figures{{
      {"{min}", row.Min},
      {"{max}", row.Max},
      {"{default}", row.Default != nullptr ? row.Default() : 0},
  }};
  std::string out;
  while (!text.empty()) {
    const auto figure =
        std::find_if(figures.begin(), figures.end(), [&](const auto& f) { return text.starts_with(f.first); });
    if (figure == figures.end()) {
      out += text.front();
      text.remove_prefix(1);
    } else {
      out += std::to_string(figure->second);
      text.remove_prefix(figure->first.size());
    }
  }
  return out;
}

const Setting* Find(std::string_view name) {
  for (const Setting& setting : Table) {
    if (setting.Take != nullptr && setting.Name == name) return &setting;
  }
  return nullptr;
}

}  // namespace

std::string ParseSettings(const std::vector<std::string>& environment, Settings& out) {
  Settings parsed;
  std::vector<std::string_view> seen;
  for (const std::string& entry : environment) {
    const std::string_view text = entry;
    if (text.substr(0, Prefix.size()) != Prefix) continue;
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : text.substr(equals + 1);
    const Setting* setting = Find(name.substr(Prefix.size()));
    if (setting == nullptr) {
      std::string known;
      for (const Setting& s : Table) known += (known.empty() ? std::string(Prefix) : ", ") + std::string(s.Name);
      return "vbebench: " + Printable(name) + ": not a setting of this machine (known: " + known + ")";
    }
    // An environment block may hold a name twice; the first one counts, as for
    // getenv, but every one must be good.
    Settings scratch;
    Settings& target = [&]() -> Settings& {
      for (std::string_view earlier : seen) {
        if (earlier == name) return scratch;
      }
      return parsed;
    }();
    ListFault fault;
    if (!setting->Take(*setting, value, target, fault)) {
      const std::string expected = Filled(setting->Expected, *setting);
      if (!setting->List) return Refusal(name, expected, value);
      return Refusal(std::string(name) + ": item " + std::to_string(fault.Position), expected, fault.Item);
    }
    seen.push_back(name);
  }
  if (parsed.Frames != 0 && parsed.Seconds != 0) {
    return "vbebench: VBEBENCH_SECONDS: not allowed together with VBEBENCH_FRAMES; set one of them";
  }
  out = std::move(parsed);
  return {};
}

std::string SettingsUsage() {
  std::size_t width = 0;
  for (const Setting& setting : Table) {
    width = std::max(width, Prefix.size() + setting.Name.size() + 1 + setting.Form.size());
  }
  std::string text;
  for (const Setting& setting : Table) {
    std::string line = "  " + std::string(Prefix) + std::string(setting.Name) + "=" + std::string(setting.Form);
    line.resize(2 + width + 2, ' ');
    text += line + Filled(setting.Meaning, setting) + "\n";
  }
  return text;
}

}  // namespace Platform
