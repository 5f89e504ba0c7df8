// SPDX-License-Identifier: MIT
// The report over many runs: result records (JSON Lines, as VBEBENCH_RESULT
// appends them, of any version so far) read back, grouped and summed up.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace RunReport {

// A key that a record lacks shows as this.
constexpr char Missing[] = "-";

// The grouping when none is asked for.
const std::vector<std::string>& DefaultGrouping();

// One run: each of its keys as text (strings as they are, other values as
// JSON writes them), and its two figures.
struct Record {
  std::map<std::string, std::string> Text;
  double Rate = 0;  // monotonic_frames_per_second, else frames_per_second
  bool HasP99 = false;
  double FrameUsP99 = 0;
};

// Reads one line. False, with the reason, when it is not a result record: not
// JSON, not an object, or without a finite number as its rate (frames_per_second
// or monotonic_frames_per_second) or as frames.
bool ReadRecord(std::string_view line, Record& out, std::string& why);

// The runs of one group, summed up.
struct Group {
  std::vector<std::string> Values;  // the grouping keys' values, in the order asked
  std::size_t Runs = 0;
  double Median = 0;
  double Lowest = 0;
  double Highest = 0;
  double IqrPercent = 0;  // the interquartile range over the median, in percent
  bool HasP99 = false;    // whether any run has frame_us_p99
  double MedianFrameUsP99 = 0;
};

// The groups of the records by the values of keys, in the order of the values.
std::vector<Group> Summarise(const std::vector<Record>& records, const std::vector<std::string>& keys);

// The value at fraction q (0..1) of sorted values, interpolated between
// neighbours; 0 for none.
double Quantile(const std::vector<double>& sorted, double q);

// The groups as a text table with a header line, and as JSON.
std::string Table(const std::vector<Group>& groups, const std::vector<std::string>& keys);
std::string TableJson(const std::vector<Group>& groups, const std::vector<std::string>& keys);

// The grouping keys of a --by value ("cpu,display"): false for an empty one
// or one with an empty key.
bool ParseKeys(std::string_view text, std::vector<std::string>& keys);

}  // namespace RunReport
