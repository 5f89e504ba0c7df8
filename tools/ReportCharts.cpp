// SPDX-License-Identifier: MIT
#include "ReportCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ReportCharts {

namespace {

// A text in gnuplot's double quotes, where \n starts a new line.
std::string DoubleQuotedInside(const std::string& text) {
  std::string quoted;
  for (const char c : text) {
    // Quotes and backslashes get a backslash, and control characters, newline included, become
    // spaces, so the text can neither end the quoted string nor break its line.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return quoted;
}

// A number for gnuplot's data: NaN where there is none.
std::string Number(double value) {
  // Infinities as well as NaN are written NaN, which gnuplot leaves out of the plot.
  if (!std::isfinite(value)) return "NaN";
  char text[40];
  // Seventeen significant digits are enough for the double to read back to the same value.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A decimal number, the whole of text; false for anything else.
bool ReadNumber(std::string_view text, double& out) {
  // The character filter refuses forms strtod would take, such as leading blanks, "inf", "nan" or
  // hex, and the length bound keeps the copy small.
  if (text.empty() || text.size() > 40 || text.find_first_not_of("0123456789.-+eE") != std::string_view::npos) {
    return false;
  }
  const std::string copy(text);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  // The whole text must be consumed and the value finite and not negative.
  return end == copy.c_str() + copy.size() && std::isfinite(out) && out >= 0;
}

struct SamplesRow {
  double Seconds = 0;
  double Rate = 0;
  double Median = NAN;  // NaN: a step without a frame
  double P99 = NAN;
};

// One row of a samples log; empty why when it is one.
SamplesRow ReadRow(std::string_view line, std::string& why) {
  std::vector<std::string_view> fields;
  // Splitting on commas: "1,2,3,,," gives six fields, the last three empty; a line with no comma
  // gives one field.
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  SamplesRow row;
  if (fields.size() != 6) {
    why = "not 6 fields";
    return row;
  }
  double frames = 0;
  double max = 0;
  // Frames must be a whole number; it is checked here but not kept in the row.
  if (!ReadNumber(fields[0], row.Seconds) || !ReadNumber(fields[1], frames) || frames != std::floor(frames) ||
      !ReadNumber(fields[2], row.Rate)) {
    why = "the seconds, frames or rate is not a number of 0 or more";
    return row;
  }
  // All three frame-time fields empty mark a step without a frame, leaving Median and P99 NaN.
  const bool empty = fields[3].empty() && fields[4].empty() && fields[5].empty();
  if (!empty &&
      (!ReadNumber(fields[3], row.Median) || !ReadNumber(fields[4], row.P99) || !ReadNumber(fields[5], max))) {
    why = "a frame time is not a number of 0 or more";
    return row;
  }
  // Emptiness and a zero frame count must agree: frames 0 with times, or frames 3 without, are
  // refused.
  if (empty != (frames == 0)) {
    why = "frame times without frames, or frames without times";
    return row;
  }
  // max is parsed only to check it; it is not kept.
  return row;
}

// The short name of a compared figure on the chart.
std::string ChartName(const std::string& key) {
  if (key == "frames_per_second") return "frames per second";
  if (key == "monotonic_frames_per_second") return "monotonic\\nframes per second";
  if (key == "frame_us_median") return "median frame time";
  if (key == "frame_us_p99") return "p99 frame time";
  if (key == "frames_per_second_1pct_low") return "1%% low\\n(1e6 / p99)";  // % starts a format
  return DoubleQuotedInside(key);
}

}  // namespace

// Each group is drawn at x = i, its tic label being its values, cut to RunReport::ValueColumns,
// one per gnuplot line.
Chart Groups(const std::vector<RunReport::Group>& groups) {
  Chart chart;
  std::string tics;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const RunReport::Group& g = groups[i];
    std::string label;
    for (std::size_t k = 0; k < g.Values.size(); ++k) {
      if (k > 0) label.append("\\n");
      label.append(DoubleQuotedInside(RunReport::ShownCut(g.Values[k], RunReport::ValueColumns)));
    }
    if (i > 0) tics.append(", ");
    tics.append("\"").append(label).append("\" ").append(std::to_string(i));
    // Each data row is x, median, lowest and highest: boxes use columns 1:2, the error bars
    // 1:2:3:4 as y with its low and high.
    chart.Data.append(std::to_string(i))
        .append(" ")
        .append(Number(g.Median))
        .append(" ")
        .append(Number(g.Lowest))
        .append(" ")
        .append(Number(g.Highest))
        .append("\n");
  }
  // The bottom margin takes the first group's value count as the number of label lines, plus 2.
  const std::size_t lines = groups.empty() ? 1 : groups.front().Values.size();
  // gnuplot evaluates "N-0.4" itself: with 3 groups the x range is -0.6 to 2.6, leaving 0.6 beyond
  // the first and last box.
  chart.Script =
      "set style fill solid 0.6 border -1\n"
      "set boxwidth 0.6\n"
      "set ylabel 'frames per second'\n"
      "set yrange [0:*]\n"
      "set xrange [-0.6:" +
      std::to_string(groups.size()) +
      "-0.4]\n"
      "set grid ytics\n"
      "set bmargin " +
      std::to_string(lines + 2) +
      "\n"
      "set xtics (" +
      tics +
      ") noenhanced\n"
      "set title 'Frames per second: median, lowest to highest' noenhanced\n"
      "plot data using 1:2 with boxes lc rgb '#4477aa' notitle, \\\n"
      "     data using 1:2:3:4 with yerrorbars lc rgb '#222222' pt -1 notitle\n";
  return chart;
}

SamplesPlot Samples(const std::string& log) {
  SamplesPlot plot;
  std::vector<SamplesRow> rows;
  std::string_view rest = log;
  std::size_t number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // number counts every line, blank ones too, so the numbers in BadRows are the log's 1-based
    // line numbers.
    if (number == 1 || line.empty()) continue;  // the header
    std::string why;
    const SamplesRow row = ReadRow(line, why);
    if (!why.empty()) {
      plot.BadRows.emplace_back(number, why);
      continue;
    }
    rows.push_back(row);
  }
  const auto [first, last] = std::minmax_element(
      rows.begin(), rows.end(), [](const SamplesRow& a, const SamplesRow& b) { return a.Seconds < b.Seconds; });
  // The size test is evaluated first; the second test also refuses rows that all share the same
  // seconds.
  if (rows.size() < SamplesRows || !(first->Seconds < last->Seconds)) {
    plot.Refusal = "too few rows for a chart: " + std::to_string(rows.size()) +
                   (rows.size() < SamplesRows ? "" : " over no time") + " (at least " + std::to_string(SamplesRows) +
                   " over some time)";
    return plot;
  }
  // The frame-time axis: the p99.9 of the steps' p99 times, with room above.
  std::vector<double> p99s;
  double highestRate = 0;
  for (const SamplesRow& row : rows) {
    if (std::isfinite(row.P99)) p99s.push_back(row.P99);
    highestRate = std::max(highestRate, row.Rate);
  }
  std::sort(p99s.begin(), p99s.end());
  const double reach = RunReport::Quantile(p99s, 0.999);
  // A reach of 2000 us gives an axis top of 2200; a reach not above zero, or NaN, gives 1.
  plot.FrameAxisTop = reach > 0 ? reach * 1.1 : 1;
  for (const SamplesRow& row : rows) {
    // A NaN P99 compares false, so a step without frames is never counted as beyond.
    const bool beyond = row.P99 > plot.FrameAxisTop;
    plot.Beyond += beyond;
    // std::min returns its first argument when that is NaN, so frameless steps stay NaN and leave
    // gaps; column 5 holds the axis top only for clipped steps, placing a marker at the top edge.
    plot.Drawn.Data += Number(row.Seconds) + " " + Number(row.Rate) + " " +
                       Number(std::min(row.Median, plot.FrameAxisTop)) + " " +
                       Number(std::min(row.P99, plot.FrameAxisTop)) + " " +
                       (beyond ? Number(plot.FrameAxisTop) : std::string("NaN")) + "\n";
  }
  const std::string steps = std::to_string(plot.Beyond) + (plot.Beyond == 1 ? " step" : " steps");
  std::string script =
      "set xlabel 'seconds'\n"
      "set ylabel 'frames per second'\n"
      "set y2label 'frame time (us)'\n"
      "set xrange [" +
      Number(first->Seconds) + ":" + Number(last->Seconds) + "]\n" +
      "set yrange [0:" + Number(highestRate > 0 ? highestRate * 1.05 : 1) + "]\n" +
      "set y2range [0:" + Number(plot.FrameAxisTop) +
      "]\n"
      "set ytics nomirror\n"
      "set y2tics\n"
      "set grid\n"
      "set key outside bottom center horizontal\n"
      "set title 'Frames per second over the run, 100 ms a point; frame times up to the p99.9 of the steps'\n"
      "plot data using 1:2 with lines lw 1.5 lc rgb '#4477aa' title 'frames per second'";
  // The frame-time lines are drawn only when some step had frames.
  if (!p99s.empty()) {
    script +=
        ", \\\n"
        "     data using 1:3 axes x1y2 with lines lc rgb '#228833' title 'median frame (us)', \\\n"
        "     data using 1:4 axes x1y2 with lines lc rgb '#ee6677' title 'p99 frame (us)'";
  }
  if (plot.Beyond > 0) {
    script +=
        ", \\\n"
        "     data using 1:5 axes x1y2 with points pt 9 ps 1.2 lc rgb '#aa3377' title 'p99 beyond the axis (" +
        steps + ")'";
  }
  plot.Drawn.Script = script + "\n";
  return plot;
}

// Each figure is drawn at x = i, every value divided by A's median, so A's median sits at 1.
Chart Comparison(const ReportCompare::Comparison& c) {
  Chart chart;
  std::string runsA;
  std::string runsB;
  std::string medians;
  std::string intervals;
  std::string tics;
  // Starting both at 1 keeps 1 inside the y range.
  double lowest = 1;
  double highest = 1;
  for (std::size_t i = 0; i < c.Lines.size(); ++i) {
    const ReportCompare::Line& line = c.Lines[i];
    const double x = static_cast<double>(i);
    const double scale = line.A.Median;
    // Each run a point, spread a little sideways so that equal runs show.
    const auto points = [&](const ReportCompare::Side& side, double at, std::string& out) {
      for (std::size_t j = 0; j < side.Values.size(); ++j) {
        // Runs are spread evenly from -0.5 to 0.5, then scaled by 0.12: three runs sit at -0.06, 0
        // and +0.06 around their side's x.
        const double spread =
            side.Values.size() > 1 ? (static_cast<double>(j) / static_cast<double>(side.Values.size() - 1) - 0.5) : 0;
        // A zero A median makes y infinite or NaN; std::min and std::max skip a NaN here, and a
        // top that is not finite falls back to 2.
        const double y = side.Values[j] / scale;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        out += Number(at + 0.12 * spread) + " " + Number(y) + "\n";
      }
    };
    points(line.A, x - 0.22, runsA);
    points(line.B, x + 0.12, runsB);
    // Each median is a flat vector 0.2 wide: A's runs from x-0.32 to x-0.12 around its points at
    // x-0.22, B's from x+0.02 to x+0.22 around x+0.12.
    medians += Number(x - 0.32) + " " + Number(line.A.Median / scale) + " 0.2 0\n";
    medians += Number(x + 0.02) + " " + Number(line.B.Median / scale) + " 0.2 0\n";
    if (line.HasInterval) {
      // The B/A ratio and its interval sit at x+0.34, right of B's points.
      intervals +=
          Number(x + 0.34) + " " + Number(line.Ratio) + " " + Number(line.Low) + " " + Number(line.High) + "\n";
      lowest = std::min(lowest, line.Low);
      highest = std::max(highest, line.High);
    }
    if (i > 0) tics += ", ";
    tics += "\"" + ChartName(line.Figure.Key) + "\" " + std::to_string(i);
  }
  // The data's blocks, each one gnuplot's index.
  chart.Data = runsA + "\n\n" + runsB + "\n\n" + medians;
  // Two blank lines end a gnuplot data block; block 3 exists, and is plotted, only when some line
  // has an interval.
  if (!intervals.empty()) chart.Data.append("\n\n").append(intervals);
  // The log scale needs a positive bottom; 15% of room on each side, so a lowest of 0.8 gives
  // 0.696 and a highest of 1.2 gives 1.38.
  const double bottom = std::isfinite(lowest) && lowest > 0 ? lowest / 1.15 : 0.5;
  const double top = std::isfinite(highest) ? highest * 1.15 : 2;
  std::string byName;
  if (!c.By.empty()) byName.append(DoubleQuotedInside(RunReport::ShownCut(c.By, RunReport::ValueColumns))).append(" ");
  const std::string title = "A: " + DoubleQuotedInside(RunReport::ShownCut(c.A, RunReport::ValueColumns)) +
                            "    B: " + DoubleQuotedInside(RunReport::ShownCut(c.B, RunReport::ValueColumns));
  // Tics at ratios that read at a glance, those within the range.
  std::string ytics;
  for (const double tic : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 0.6, 0.7,  0.8,  0.9,  1.0,
                           1.1,  1.2,  1.3,  1.5, 2.0, 3.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
    // Only tics inside the range are set: for 0.696 to 1.38 these are 0.7 to 1.3.
    if (tic >= bottom && tic <= top) ytics.append(ytics.empty() ? "" : ", ").append(Number(tic));
  }
  std::string script =
      "set logscale y\n"
      "set ytics (" +
      ytics +
      ")\n"
      "set yrange [" +
      Number(bottom) + ":" + Number(top) +
      "]\n"
      "set xrange [-0.6:" +
      std::to_string(c.Lines.size()) +
      "-0.4]\n"
      "set ylabel 'over the median of A (log scale)'\n"
      "set grid ytics\n"
      "set bmargin 5\n"
      "set key outside bottom center horizontal\n"
      "set xtics (" +
      tics +
      ") noenhanced\n"
      "set title \"" +
      byName + title +
      "\\neach run a point, the medians as bars, B/A with its 95% interval\" noenhanced\n"
      "plot data index 0 using 1:2 with points pt 7 ps 0.8 lc rgb '#4477aa' title 'A runs', \\\n"
      "     data index 1 using 1:2 with points pt 7 ps 0.8 lc rgb '#ee7733' title 'B runs', \\\n"
      "     data index 2 using 1:2:3:4 with vectors nohead lw 2.5 lc rgb '#222222' title 'medians'";
  if (!intervals.empty()) {
    script +=
        ", \\\n"
        "     data index 3 using 1:2:3:4 with yerrorbars pt 13 ps 1.2 lc rgb '#aa3377' title 'B/A, 95% interval'";
  }
  chart.Script = script + "\n";
  return chart;
}

}  // namespace ReportCharts
