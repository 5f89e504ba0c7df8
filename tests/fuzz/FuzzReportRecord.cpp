// SPDX-License-Identifier: MIT
// Any bytes as a result file, one line a record: each line is either read as
// a record or refused with a reason; the records' groups count every record
// once, keep each median between its lowest and highest run, and come out as
// a table of one line a group and as JSON that reads back.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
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
      if (!std::isfinite(record.Rate)) Finding("a record whose rate is not finite");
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
  return 0;
}
