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

// The keys a record may have, in the order the program writes them.
const std::vector<std::string>& RecordKeys();

// One run: each of its keys as text (strings as they are, other values as
// JSON writes them), and its figures.
struct Record {
  std::map<std::string, std::string> Text;
  double Rate = 0;  // monotonic_frames_per_second, else frames_per_second
  bool HasP99 = false;
  double FrameUsP99 = 0;
  // Each figure that the run measured, by its key: a rate or a time above 0
  // (a frame time of 0 is none measured, a negative frames_per_second a run
  // across midnight).
  std::map<std::string, double> Measured;
};

// The largest figure a record may hold: fixed notation keeps to 17 digits.
constexpr double LargestFigure = 1e15;

// Reads one line. False, with the reason, when it is not a result record: not
// JSON, not an object, a key given twice, a key of the record whose value is
// not of its type or not within its meaning (frames a whole number of 0 or
// more, rates and times above 0, the frame times in order), or without frames
// and a rate above 0 (monotonic_frames_per_second or frames_per_second). The
// reason names the key. Keys that the record does not write are passed over.
bool ReadRecord(std::string_view line, Record& out, std::string& why);

// A value as a line may show it: control characters become '?', and a text
// longer than columns is cut to columns, its last one "…".
std::string ShownCut(const std::string& text, std::size_t columns);

// A figure in fixed notation with decimals, "-" when it is not finite; one
// beyond LargestFigure is shown in exponent form, so the width stays bounded.
std::string FigureText(double value, int decimals);

// The columns a UTF-8 text takes: one a character.
std::size_t Columns(const std::string& text);

// Rows of cells as lines of text, two blanks between columns, each column as
// wide as its widest cell; a cell is padded on the right where left says so,
// else on the left. No line ends in blanks.
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& left);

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

// The width to which the table and the charts cut a key's value.
constexpr std::size_t ValueColumns = 48;

}  // namespace RunReport
