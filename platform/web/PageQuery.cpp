// SPDX-License-Identifier: MIT
#include "platform/web/PageQuery.h"

#include <algorithm>
#include <array>

namespace Platform {

namespace {

// The page's own names: read by its script, never settings.
constexpr std::array<std::string_view, 1> PageNames{"measure"};

// A setting's upper-case name and the reason text that goes into its refusal line.
struct FileSetting {
  std::string_view Name;
  std::string_view Instead;
};

// The settings that name a file, and what the page does instead.
constexpr std::array<FileSetting, 4> FileSettings{{
    {"SCREENSHOT", "the canvas shows the picture"},
    {"TRACE", "the native program writes it"},
    {"RESULT", "the page shows the record, with a button to download it"},
    {"SAMPLES", "the native program writes it"},
}};

// Gives 0..15 for a hexadecimal digit in either case and -1 otherwise, so callers test for >= 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" is "A" and "+" a space; a "%" without two hexadecimal digits after it
// stands for itself.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // Both digits must lie inside the text, so a trailing "%4" stays as it is. "%41" gives 4 *
      // 16 + 1 = 65. The i += 2, together with the loop's ++i, steps past the two digits.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change; every other byte passes through as it is.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

std::string PageQuerySettings(std::string_view query, std::vector<std::string>& environment) {
  if (query.starts_with('?')) query.remove_prefix(1);
  std::vector<std::pair<std::string, std::string>> settings;
  while (!query.empty()) {
    // find gives npos when there is no '&', and min clamps it to the size, so the last pair takes
    // the rest of the query.
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    // end + 1 steps past the '&'; the clamp empties the query after its last pair.
    query.remove_prefix(std::min(end + 1, query.size()));
    // The empty pairs that "&&" or a trailing '&' leave are skipped.
    if (pair.empty()) continue;
    // With no '=', the whole pair is the name and the value is empty, so "frames" gives
    // "VBEBENCH_FRAMES=".
    const std::size_t equals = std::min(pair.find('='), pair.size());
    const std::string name = Decoded(pair.substr(0, equals));
    const std::string value = Decoded(pair.substr(std::min(equals + 1, pair.size())));
    // The page's names are compared before upper-casing, so only the exact decoded "measure" is
    // skipped.
    if (std::find(PageNames.begin(), PageNames.end(), name) != PageNames.end()) continue;
    const std::string upper = UpperCase(name);
    for (const FileSetting& file : FileSettings) {
      if (upper == file.Name) {
        // The first file setting refuses the whole query. Nothing has been appended to environment
        // by then, since entries are added only after the loop.
        return "vbebench: VBEBENCH_" + upper + ": a page writes no files (" + std::string(file.Instead) + ")";
      }
    }
    // An earlier entry with the same name is dropped, so the last one wins and takes the place of
    // its last occurrence. For example, "a=1&b=2&a=3" gives B=2, then A=3.
    std::erase_if(settings, [&](const auto& setting) { return setting.first == upper; });
    settings.emplace_back(upper, value);
  }
  for (const auto& [name, value] : settings) environment.push_back("VBEBENCH_" + name + "=" + value);
  return {};
}

}  // namespace Platform
