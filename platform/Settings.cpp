// SPDX-License-Identifier: MIT
#include "platform/Settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace Platform {

namespace {

constexpr std::string_view Prefix = "VBEBENCH_";

// The largest heap: the free-heap query answers a signed 32-bit count.
constexpr uint64_t MaxHeap = 2147483647;
// The largest conventional memory free for DOS blocks: from 1000h:0000, above
// what DOS itself holds, up to the video memory at A000h:0000 (576 KB), as the
// real-mode memory lays it out.
constexpr uint64_t MaxDosMemory = 0xA0000 - 0x10000;
// The largest frame script: the program counts its frames in signed 32 bits.
constexpr uint64_t MaxFrames = 2147483647;
// The longest timed script: about 31 years, so that it fits any time arithmetic.
constexpr uint64_t MaxSeconds = 1000000000;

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
// most MaxSeconds.
bool ParseSeconds(std::string_view text, double& out) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (whole.empty() || (dot != std::string_view::npos && fraction.empty())) return false;
  uint64_t wholeValue = 0;
  if (!ParseWhole(whole, MaxSeconds, wholeValue)) return false;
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
  if (wholeValue == MaxSeconds && fractionNonZero) return false;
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
// list's Take also says which item is bad.
struct Setting {
  std::string_view Name;
  std::string_view Expected;
  std::string_view Form;
  std::string_view Meaning;
  bool (*Take)(std::string_view value, Settings& out, ListFault& fault);
  bool List = false;
};

constexpr std::array<Setting, 14> Table{{
    {"DISPLAY", "auto, window or none", "auto|window|none", "a window, or none (headless); auto: a window if one opens",
     [](std::string_view v, Settings& s, ListFault&) {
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
    {"FRAMES", "a whole number from 1 to 2147483647", "N", "run exactly N frames (scripted key)",
     [](std::string_view v, Settings& s, ListFault&) {
       uint64_t n = 0;
       if (!ParseWhole(v, MaxFrames, n) || n < 1) return false;
       s.Frames = static_cast<uint32_t>(n);
       return true;
     }},
    {"SECONDS", "a number of seconds above 0 and at most 1000000000, such as 2 or 0.5", "S",
     "run S seconds (scripted key)",
     [](std::string_view v, Settings& s, ListFault&) { return ParseSeconds(v, s.Seconds); }},
    {"CLOCK", "a time HH:MM:SS.hh (hours 00..23, minutes and seconds 00..59, hundredths 00..99)", "HH:MM:SS.hh,...",
     "scripted readings of the time of day",
     [](std::string_view v, Settings& s, ListFault& fault) {
       return ParseList<ClockReading>(v, ParseClockReading, s.Clock, fault);
     },
     true},
    {"HEAP", "a byte count of at most 2147483647", "BYTES", "the runtime heap's size (16777216)",
     [](std::string_view v, Settings& s, ListFault&) {
       uint64_t n = 0;
       if (!ParseWhole(v, MaxHeap, n)) return false;
       s.HeapSize = static_cast<uint32_t>(n);
       return true;
     }},
    {"DOS_MEMORY", "a byte count of at most 589824", "BYTES", "conventional memory for DOS blocks (409600)",
     [](std::string_view v, Settings& s, ListFault&) {
       uint64_t n = 0;
       if (!ParseWhole(v, MaxDosMemory, n)) return false;
       s.DosMemory = static_cast<uint32_t>(n);
       return true;
     }},
    {"VBE", "present or absent", "present|absent", "whether the video BIOS has a VBE",
     [](std::string_view v, Settings& s, ListFault&) {
       if (v != "present" && v != "absent") return false;
       s.VbePresent = v == "present";
       return true;
     }},
    {"VBE_GRANULARITY", "a whole number of KB from 1 to 128", "KB", "the VBE window granularity, 1..128 (64)",
     [](std::string_view v, Settings& s, ListFault&) {
       uint64_t n = 0;
       if (!ParseWhole(v, 128, n) || n < 1) return false;
       s.VbeGranularity = static_cast<uint16_t>(n);
       return true;
     }},
    {"DPMI_REFUSE", "AX:CODE, each 1 to 4 hexadecimal digits", "AX:CODE,...",
     "real-mode calls that the DPMI host refuses",
     [](std::string_view v, Settings& s, ListFault& fault) {
       return ParseList<DpmiRefusal>(v, ParseRefusal, s.DpmiRefuse, fault);
     },
     true},
    {"SCREENSHOT", "a path ending in .png", "PATH.png", "the picture, written when the graphics mode ends",
     [](std::string_view v, Settings& s, ListFault&) {
       constexpr std::string_view Suffix = ".png";
       if (v.size() <= Suffix.size() || v.substr(v.size() - Suffix.size()) != Suffix) return false;
       if (v.find('\0') != std::string_view::npos) return false;
       s.Screenshot = std::string(v);
       return true;
     }},
    {"TRACE", "a path", "PATH", "the hardware trace, one line per event",
     [](std::string_view v, Settings& s, ListFault&) {
       if (v.empty() || v.find('\0') != std::string_view::npos) return false;
       s.Trace = std::string(v);
       return true;
     }},
    {"RESULT", "a path", "PATH", "append the result as one JSON line at a normal end",
     [](std::string_view v, Settings& s, ListFault&) {
       if (v.empty() || v.find('\0') != std::string_view::npos) return false;
       s.Result = std::string(v);
       return true;
     }},
    {"SAMPLES", "a path", "PATH", "a CSV of the run, one line per 100 ms",
     [](std::string_view v, Settings& s, ListFault&) {
       if (v.empty() || v.find('\0') != std::string_view::npos) return false;
       s.Samples = std::string(v);
       return true;
     }},
    // The names of the variants are the program's: it checks them at start,
    // and refuses any other with the names this processor runs.
    {"ROW_TRANSFER", "auto or the name of a row transfer", "auto|NAME",
     "the frame loop's row transfer (portable, avx2, ...)",
     [](std::string_view v, Settings& s, ListFault&) {
       s.RowTransfer = std::string(v);
       return true;
     }},
}};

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
    if (!setting->Take(value, target, fault)) {
      if (!setting->List) return Refusal(name, setting->Expected, value);
      return Refusal(std::string(name) + ": item " + std::to_string(fault.Position), setting->Expected, fault.Item);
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
    text += line + std::string(setting.Meaning) + "\n";
  }
  return text;
}

std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const Setting& setting : Table) names.push_back(std::string(Prefix) + std::string(setting.Name));
  return names;
}

}  // namespace Platform
