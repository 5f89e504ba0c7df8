// SPDX-License-Identifier: MIT
#include "RunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace RunReport {

namespace {

using Json = nlohmann::json;

// A finite number under key, if the object has one.
bool Number(const Json& object, const char* key, double& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

std::string Figure(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

using OrderedJson = nlohmann::ordered_json;

OrderedJson JsonFigure(double value) { return std::isfinite(value) ? OrderedJson(value) : OrderedJson(nullptr); }

// A value as a terminal may show it: control characters become '?'.
std::string Shown(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// The columns a UTF-8 text takes: one a character.
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

}  // namespace

const std::vector<std::string>& DefaultGrouping() {
  static const std::vector<std::string> keys = {"cpu", "row_transfer", "display", "version"};
  return keys;
}

bool ReadRecord(std::string_view line, Record& out, std::string& why) {
  const Json object = Json::parse(line, nullptr, false);
  if (object.is_discarded()) {
    why = "not JSON";
    return false;
  }
  if (!object.is_object()) {
    why = "not a JSON object";
    return false;
  }
  Record record;
  double frames = 0;
  if (!Number(object, "frames", frames)) {
    why = "no number of frames";
    return false;
  }
  if (!Number(object, "monotonic_frames_per_second", record.Rate) &&
      !Number(object, "frames_per_second", record.Rate)) {
    why = "no frames per second";
    return false;
  }
  record.HasP99 = Number(object, "frame_us_p99", record.FrameUsP99);
  for (const auto& [key, value] : object.items()) {
    record.Text[key] =
        value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  out = std::move(record);
  return true;
}

double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double place = q * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(place));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double share = place - static_cast<double>(below);
  if (share == 0) return sorted[below];
  // Weighted so that no difference of two large figures overflows, and kept
  // between the two neighbours whatever the rounding.
  const double between = sorted[below] * (1 - share) + sorted[above] * share;
  return std::clamp(between, sorted[below], sorted[above]);
}

std::vector<Group> Summarise(const std::vector<Record>& records, const std::vector<std::string>& keys) {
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
    group.Lowest = rates.front();
    group.Highest = rates.back();
    group.IqrPercent = (Quantile(rates, 0.75) - Quantile(rates, 0.25)) / group.Median * 100;
    group.HasP99 = !p99s.empty();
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
    for (const std::string& value : g.Values) row.push_back(Shown(value));
    row.push_back(std::to_string(g.Runs));
    row.push_back(Figure(g.Median, 1));
    row.push_back(Figure(g.Lowest, 1));
    row.push_back(Figure(g.Highest, 1));
    row.push_back(std::isfinite(g.IqrPercent) ? Figure(g.IqrPercent, 1) : Missing);
    row.push_back(g.HasP99 ? Figure(g.MedianFrameUsP99, 1) : Missing);
    rows.push_back(row);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string pad(widths[i] - Columns(row[i]), ' ');
      if (i > 0) line += "  ";
      // The keys' values to the left, the figures to the right.
      line += i < keys.size() ? row[i] + pad : pad + row[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string TableJson(const std::vector<Group>& groups, const std::vector<std::string>& keys) {
  OrderedJson out;
  out["by"] = keys;
  out["groups"] = OrderedJson::array();
  for (const Group& g : groups) {
    OrderedJson group;
    OrderedJson values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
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
  keys.clear();
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view key = text.substr(0, comma);
    if (key.empty()) return false;
    keys.emplace_back(key);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace RunReport
