// SPDX-License-Identifier: MIT
#include "RunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

namespace RunReport {

namespace {

using Json = nlohmann::json;

// Forwards to FigureText.
std::string Figure(double value, int decimals) { return FigureText(value, decimals); }

using OrderedJson = nlohmann::ordered_json;

OrderedJson JsonFigure(double value) { return std::isfinite(value) ? OrderedJson(value) : OrderedJson(nullptr); }

// A value as a terminal may show it: control characters become '?'.
std::string Shown(const std::string& text) {
  // Bytes from 0x80 up are left alone, so UTF-8 text passes through whole.
  std::string shown = text;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// What each key of the record holds.
enum class Kind {
  Text,        // a string
  Count,       // a whole number from 0 to 2^31 - 1 (frames)
  Hundredths,  // a whole number of hundredths within a day, not 0 (the program stops on 0)
  Kilobytes,   // a whole number from 1 to 65535 (the VBE window granularity)
  Signed,      // a figure above 0, or below 0 when elapsed_hundredths is (a run across midnight); or null
  Positive,    // a figure above 0, or null
  Time,        // a frame time in microseconds: 0 or more (0: none measured), or null
};

struct KeyRule {
  const char* Key;
  Kind Holds;
};

// Keys are checked in this order, so a record with several faults is refused for the first of them
// here; RecordKeys lists them in the same order.
constexpr KeyRule Rules[] = {
    {"frames", Kind::Count},
    {"elapsed_hundredths", Kind::Hundredths},
    {"frames_per_second", Kind::Signed},
    {"kbytes_per_second", Kind::Signed},
    {"seconds", Kind::Positive},
    {"row_transfer", Kind::Text},
    {"display", Kind::Text},
    {"granularity_kb", Kind::Kilobytes},
    {"cpu", Kind::Text},
    {"version", Kind::Text},
    {"start", Kind::Text},
    {"monotonic_frames_per_second", Kind::Positive},
    {"frame_us_median", Kind::Time},
    {"frame_us_p99", Kind::Time},
    {"frame_us_p99_9", Kind::Time},
    {"frame_us_max", Kind::Time},
    {"frames_per_second_1pct_low", Kind::Positive},
};

// The frame times, which come from one histogram and so never fall.
constexpr const char* FrameTimes[] = {"frame_us_median", "frame_us_p99", "frame_us_p99_9", "frame_us_max"};

// A key as the reasons name it.
std::string Named(const std::string& key) { return "\"" + ShownCut(key, 40) + "\""; }

// A value as the reasons show it.
std::string ValueShown(const Json& value) {
  // The value is dumped with invalid UTF-8 replaced, so a bad string cannot throw here, and cut to
  // 24 columns.
  return ShownCut(value.dump(-1, ' ', false, Json::error_handler_t::replace), 24);
}

// Whether value is a whole number from lowest to highest.
bool Whole(const Json& value, int64_t lowest, int64_t highest) {
  // An integer that JSON reads as unsigned is compared as unsigned, so one above INT64_MAX cannot
  // wrap to a negative; with lowest at 0 or below any unsigned value meets the lower bound.
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    return (lowest <= 0 || v >= static_cast<uint64_t>(lowest)) && v <= static_cast<uint64_t>(highest);
  }
  // A number written with a fraction or exponent, even 3.0, is not an integer here and is refused.
  if (!value.is_number_integer()) return false;
  const int64_t v = value.get<int64_t>();
  return v >= lowest && v <= highest;
}

// Checks one key's value; empty when it holds what the record writes there.
std::string Check(const KeyRule& rule, const Json& value, const Json& object) {
  const std::string named = Named(rule.Key) + ": " + ValueShown(value);
  switch (rule.Holds) {
    case Kind::Text: return value.is_string() ? "" : named + " is not a string";
    case Kind::Count: return Whole(value, 0, INT32_MAX) ? "" : named + " is not a whole number from 0 to 2147483647";
    case Kind::Hundredths:
      // Whole comes first, so get<int64_t> only reads an integer; 8639999 is one hundredth short
      // of a day of 8640000.
      return Whole(value, -8639999, 8639999) && value.get<int64_t>() != 0
                 ? ""
                 : named + " is not a whole number of hundredths from -8639999 to 8639999 other than 0";
    case Kind::Kilobytes: return Whole(value, 1, 65535) ? "" : named + " is not a whole number from 1 to 65535";
    case Kind::Signed:
    case Kind::Positive:
    case Kind::Time: break;
  }
  // The figure kinds accept null; it is kept as text but never measured.
  if (value.is_null()) return "";
  if (!value.is_number()) return named + " is not a number";
  const double v = value.get<double>();
  if (!std::isfinite(v)) return Named(rule.Key) + ": a number beyond a double";
  // Below 1e15 FigureText keeps fixed notation within 17 digits.
  if (std::fabs(v) >= LargestFigure) return named + " is beyond any run (1e15 or more)";
  // A frame time of 0 passes, but is not measured, as Measured keeps only figures above 0.
  if (rule.Holds == Kind::Time) return v >= 0 ? "" : named + " is below 0";
  if (rule.Holds == Kind::Signed) {
    const auto elapsed = object.find("elapsed_hundredths");
    // A negative rate is accepted only when elapsed_hundredths is a negative integer, and then a
    // positive one is refused; 0 is refused in every case.
    if (elapsed != object.end() && elapsed->is_number_integer() && elapsed->get<int64_t>() < 0) {
      return v < 0 ? "" : named + " is not below 0 as \"elapsed_hundredths\" is (a run across midnight)";
    }
  }
  return v > 0 ? "" : named + " is not above 0";
}

// The keys of the object that parse gives twice (the first of them), as a
// parser callback sees them.
struct KeysSeen {
  std::set<std::string> Keys;
  std::string Twice;
};

}  // namespace

const std::vector<std::string>& DefaultGrouping() {
  static const std::vector<std::string> keys = {"cpu", "row_transfer", "display", "version"};
  return keys;
}

// Built once from Rules, so the two lists cannot differ.
const std::vector<std::string>& RecordKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const KeyRule& rule : Rules) all.emplace_back(rule.Key);
    return all;
  }();
  return keys;
}

std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is two bytes and one
  // column.
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

std::string ShownCut(const std::string& text, std::size_t columns) {
  if (Columns(text) <= columns) return Shown(text);
  std::string cut;
  std::size_t kept = 0;
  for (const char c : text) {
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Keeps columns - 1 characters so that the ellipsis makes exactly columns: "abcdef" cut to 4
    // is "abc…".
    if (starts && ++kept == columns) break;
    cut += c;
  }
  return Shown(cut) + "\u2026";
}

std::string FigureText(double value, int decimals) {
  if (!std::isfinite(value)) return Missing;
  char text[64];
  // Fixed notation of 1e15 or more would grow without bound; 64 bytes hold any value below it with
  // up to 6 decimals.
  if (std::fabs(value) >= LargestFigure) {
    std::snprintf(text, sizeof text, "%.3e", value);
  } else {
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), value);
  }
  return text;
}

std::string AlignedRows(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& left) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; each column's width comes from the rows that have it, and a cell
    // beyond left's size is right-aligned.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string pad(widths[i] - Columns(row[i]), ' ');
      if (i > 0) line += "  ";
      line += i < left.size() && left[i] ? row[i] + pad : pad + row[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

bool ReadRecord(std::string_view line, Record& out, std::string& why) {
  KeysSeen seen;
  // The parsed object keeps one value per key, so a key given twice can only be seen here, as each
  // key of the outermost object (depth 1) is parsed; only the first duplicate is kept for the
  // reason.
  const Json::parser_callback_t noteKeys = [&seen](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string() &&
        !seen.Keys.insert(parsed.get<std::string>()).second && seen.Twice.empty()) {
      seen.Twice = parsed.get<std::string>();
    }
    return true;
  };
  // With exceptions off a syntax error gives a discarded value rather than throwing.
  const Json object = Json::parse(line, noteKeys, false);
  if (object.is_discarded()) {
    why = "not JSON";
    return false;
  }
  if (!object.is_object()) {
    why = "not a JSON object";
    return false;
  }
  if (!seen.Twice.empty()) {
    why = Named(seen.Twice) + " is given twice";
    return false;
  }
  Record record;
  for (const KeyRule& rule : Rules) {
    const auto it = object.find(rule.Key);
    if (it == object.end()) continue;
    if (std::string reason = Check(rule, *it, object); !reason.empty()) {
      why = std::move(reason);
      return false;
    }
    // Strings are kept as they are, and other values as JSON writes them, so null is "null" and 60
    // is "60".
    record.Text[rule.Key] =
        it->is_string() ? it->get<std::string>() : it->dump(-1, ' ', false, Json::error_handler_t::replace);
    // Null, a frame time of 0 and a negative rate stay out of Measured, so the statistics never
    // see them.
    if (it->is_number() && rule.Holds != Kind::Text && it->get<double>() > 0) {
      record.Measured[rule.Key] = it->get<double>();
    }
  }
  // The frame times in order, those measured.
  const char* below = nullptr;
  // Only measured frame times are compared, each with the last measured one before it: a median of
  // 1200 over a p99 of 1100 is refused, while a median of 0 is skipped.
  for (const char* key : FrameTimes) {
    const auto it = record.Measured.find(key);
    if (it == record.Measured.end()) continue;
    if (below != nullptr && it->second < record.Measured[below]) {
      why =
          Named(key) + ": " + ValueShown(object[key]) + " is below " + Named(below) + ": " + ValueShown(object[below]);
      return false;
    }
    below = key;
  }
  // Checked after the keys, so frames that are present have already passed as a count.
  if (object.find("frames") == object.end()) {
    why = "no \"frames\"";
    return false;
  }
  // The rate: the monotonic one, else the program's own.
  for (const char* key : {"monotonic_frames_per_second", "frames_per_second"}) {
    if (const auto it = record.Measured.find(key); it != record.Measured.end()) {
      record.Rate = it->second;
      break;
    }
  }
  // Rate is still 0 when neither rate was above 0.
  if (record.Rate <= 0) {
    why = object.find("frames_per_second") != object.end() && !object["frames_per_second"].is_null()
              ? "no rate above 0: \"frames_per_second\" is below 0 (a run across midnight) and there is no "
                "\"monotonic_frames_per_second\""
              : "no \"frames_per_second\" or \"monotonic_frames_per_second\"";
    return false;
  }
  if (const auto p99 = record.Measured.find("frame_us_p99"); p99 != record.Measured.end()) {
    record.HasP99 = true;
    record.FrameUsP99 = p99->second;
  }
  out = std::move(record);
  return true;
}

// Linear interpolation at place q * (n - 1): for four values and q = 0.5 the place is 1.5, halfway
// between the second and third; one value is returned as it is.
double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double place = q * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(place));
  // For q = 1 the place is the last index, and above is kept within the vector.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double share = place - static_cast<double>(below);
  if (share == 0) return sorted[below];
  // Weighted so that no difference of two large figures overflows, and kept
  // between the two neighbours whatever the rounding.
  const double between = sorted[below] * (1 - share) + sorted[above] * share;
  return std::clamp(between, sorted[below], sorted[above]);
}

std::vector<Group> Summarise(const std::vector<Record>& records, const std::vector<std::string>& keys) {
  // A map keyed by the vector of values, so the groups come out in lexicographic order of their
  // values, with a missing key as "-".
  std::map<std::vector<std::string>, std::vector<const Record*>> grouped;
  for (const Record& record : records) {
    std::vector<std::string> values;
    for (const std::string& key : keys) {
      const auto it = record.Text.find(key);
      values.push_back(it == record.Text.end() ? Missing : it->second);
    }
    grouped[values].push_back(&record);
  }
  std::vector<Group> groups;
  for (const auto& [values, runs] : grouped) {
    std::vector<double> rates;
    std::vector<double> p99s;
    for (const Record* run : runs) {
      rates.push_back(run->Rate);
      if (run->HasP99) p99s.push_back(run->FrameUsP99);
    }
    std::sort(rates.begin(), rates.end());
    std::sort(p99s.begin(), p99s.end());
    Group group;
    group.Values = values;
    group.Runs = runs.size();
    group.Median = Quantile(rates, 0.5);
    // Every group has at least one run, so front and back exist.
    group.Lowest = rates.front();
    group.Highest = rates.back();
    // When the median is 0 the result is not finite, which Table and TableJson show as missing.
    group.IqrPercent = (Quantile(rates, 0.75) - Quantile(rates, 0.25)) / group.Median * 100;
    group.HasP99 = !p99s.empty();
    // Quantile gives 0 for no p99 times; HasP99 tells that case apart.
    group.MedianFrameUsP99 = Quantile(p99s, 0.5);
    groups.push_back(std::move(group));
  }
  return groups;
}

std::string Table(const std::vector<Group>& groups, const std::vector<std::string>& keys) {
  const std::vector<std::string> figures = {"runs", "median fps", "lowest", "highest", "IQR %", "p99 us"};
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header = keys;
  header.insert(header.end(), figures.begin(), figures.end());
  rows.push_back(header);
  for (const Group& g : groups) {
    std::vector<std::string> row;
    for (const std::string& value : g.Values) row.push_back(ShownCut(value, ValueColumns));
    row.push_back(std::to_string(g.Runs));
    row.push_back(Figure(g.Median, 1));
    row.push_back(Figure(g.Lowest, 1));
    row.push_back(Figure(g.Highest, 1));
    row.push_back(std::isfinite(g.IqrPercent) ? Figure(g.IqrPercent, 1) : Missing);
    row.push_back(g.HasP99 ? Figure(g.MedianFrameUsP99, 1) : Missing);
    rows.push_back(row);
  }
  std::vector<bool> left(header.size(), false);
  // The header has keys.size() key columns before the figures, matching Values in each group.
  for (std::size_t i = 0; i < keys.size(); ++i) left[i] = true;  // the keys' values to the left, the figures right
  return AlignedRows(rows, left);
}

std::string TableJson(const std::vector<Group>& groups, const std::vector<std::string>& keys) {
  OrderedJson out;
  out["by"] = keys;
  out["groups"] = OrderedJson::array();
  for (const Group& g : groups) {
    OrderedJson group;
    OrderedJson values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A key the runs lacked, shown as "-", is written as null.
      values[keys[i]] = g.Values[i] == Missing ? OrderedJson(nullptr) : OrderedJson(g.Values[i]);
    }
    group["values"] = values;
    group["runs"] = g.Runs;
    group["median_frames_per_second"] = JsonFigure(g.Median);
    group["lowest_frames_per_second"] = JsonFigure(g.Lowest);
    group["highest_frames_per_second"] = JsonFigure(g.Highest);
    group["iqr_percent"] = JsonFigure(g.IqrPercent);
    group["median_frame_us_p99"] = g.HasP99 ? JsonFigure(g.MedianFrameUsP99) : OrderedJson(nullptr);
    out["groups"].push_back(group);
  }
  return out.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

bool ParseKeys(std::string_view text, std::vector<std::string>& keys) {
  // On failure keys holds the keys read before the empty one: "cpu,,display" leaves "cpu".
  keys.clear();
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view key = text.substr(0, comma);
    // Catches an empty text, a leading or trailing comma and two commas together.
    if (key.empty()) return false;
    keys.emplace_back(key);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace RunReport
