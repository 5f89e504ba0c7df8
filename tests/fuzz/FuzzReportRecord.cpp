// SPDX-License-Identifier: MIT
// Any bytes as a result file, one line a record: each line is either read as
// a record or refused with a one-line reason; a record read holds only what a
// run can (frames, a rate above 0 and below the largest figure, its figures
// measured above 0 and its frame times in order); the records' groups count
// every record once, keep each median between its lowest and highest run,
// and come out as a table of one line a group and as JSON that reads back.
// The records split in two are compared: each figure's interval holds its
// ratio, and the table is a line a figure. The same bytes as a samples log
// give a chart or a one-line refusal.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ReportCharts.h"
#include "ReportCompare.h"
#include "RunReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using FuzzSupport::Finding;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<RunReport::Record> records;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    RunReport::Record record;
    std::string why;
    if (RunReport::ReadRecord(input.substr(start, end - start), record, why)) {
      if (!(record.Rate > 0 && record.Rate < RunReport::LargestFigure)) Finding("a record whose rate is not sound");
      if (record.Text.count("frames") == 0) Finding("a record without frames");
      for (const auto& [key, value] : record.Measured) {
        if (!(value > 0 && value < RunReport::LargestFigure)) Finding("a measured figure that is not sound");
      }
      double below = 0;
      for (const char* key : {"frame_us_median", "frame_us_p99", "frame_us_p99_9", "frame_us_max"}) {
        const auto it = record.Measured.find(key);
        if (it == record.Measured.end()) continue;
        if (it->second < below) Finding("frame times out of order");
        below = it->second;
      }
      for (const auto& [key, text] : record.Text) {
        const auto& keys = RunReport::RecordKeys();
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Finding("a key the record does not write");
        if (RunReport::Columns(RunReport::ShownCut(text, RunReport::ValueColumns)) > RunReport::ValueColumns) {
          Finding("a value shown wider than its cut");
        }
      }
      records.push_back(std::move(record));
    } else if (why.empty() || why.find('\n') != std::string::npos) {
      Finding("a refusal without a one-line reason");
    }
    start = end + 1;
  }

  for (const std::vector<std::string>& keys :
       {RunReport::DefaultGrouping(), std::vector<std::string>{"frames"}, std::vector<std::string>{"runs", "cpu"}}) {
    const std::vector<RunReport::Group> groups = RunReport::Summarise(records, keys);
    std::size_t runs = 0;
    for (const RunReport::Group& g : groups) {
      runs += g.Runs;
      if (g.Runs == 0) Finding("an empty group");
      if (!(g.Lowest <= g.Median && g.Median <= g.Highest)) Finding("a median outside the lowest and highest");
      if (g.Values.size() != keys.size()) Finding("a group without a value for each key");
    }
    if (runs != records.size()) Finding("groups that do not count every record once");
    const std::string table = RunReport::Table(groups, keys);
    std::size_t lines = 0;
    for (const char c : table) lines += c == '\n';
    if (lines != groups.size() + 1) Finding("a table that is not one line a group and a header");
    const nlohmann::json json = nlohmann::json::parse(RunReport::TableJson(groups, keys), nullptr, false);
    if (json.is_discarded() || json["groups"].size() != groups.size()) Finding("JSON that does not read back");
  }

  std::vector<RunReport::Record> halves[2];
  for (std::size_t i = 0; i < records.size(); ++i) halves[i % 2].push_back(records[i]);
  const ReportCompare::Comparison comparison = ReportCompare::Compare("", "a", halves[0], "b", halves[1]);
  for (const ReportCompare::Line& line : comparison.Lines) {
    if (line.A.Runs == 0 || line.B.Runs == 0) Finding("a figure compared without runs");
    if (line.HasInterval && !(line.Low <= line.Ratio && line.Ratio <= line.High)) {
      Finding("a ratio outside its interval");
    }
    if (line.Verdict.empty() || line.Verdict.find('\n') != std::string::npos) Finding("a verdict not of one line");
  }
  std::size_t lines = 0;
  for (const char c : ReportCompare::Table(comparison)) lines += c == '\n';
  if (lines != comparison.Lines.size() + 3) Finding("a comparison that is not a line a figure, a header and two names");
  if (nlohmann::json::parse(ReportCompare::TableJson(comparison), nullptr, false).is_discarded()) {
    Finding("a comparison's JSON that does not read back");
  }

  const ReportCharts::SamplesPlot plot = ReportCharts::Samples(std::string(input));
  if (plot.Refusal.empty() == plot.Drawn.Script.empty()) Finding("a samples log neither drawn nor refused");
  if (plot.Refusal.find('\n') != std::string::npos) Finding("a refusal of more than one line");
  return 0;
}
