// SPDX-License-Identifier: MIT
// The report's charts as gnuplot scripts and their data: the groups as bars,
// a samples log over its run, and two sets of runs compared. The script reads
// its data from the gnuplot variable `data` (a file's name).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ReportCompare.h"
#include "RunReport.h"

namespace ReportCharts {

struct Chart {
  std::string Script;
  std::string Data;
};

// The first line of a samples log (VBEBENCH_SAMPLES).
constexpr char SamplesHeader[] = "seconds,frames,frames_per_second,frame_us_median,frame_us_p99,frame_us_max";

// The fewest rows a samples log needs for a chart.
constexpr std::size_t SamplesRows = 2;

// The groups as bars at their median, with whiskers from the lowest to the
// highest run; each bar is named by its values, one a line.
Chart Groups(const std::vector<RunReport::Group>& groups);

// A samples log over its run: the rate, and the median and p99 frame time.
// The frame-time axis reaches the p99.9 of the steps' p99 times; a step
// beyond it is marked at the top edge and counted in the legend.
struct SamplesPlot {
  Chart Drawn;
  std::string Refusal;                                       // why there is no chart: too few rows
  std::vector<std::pair<std::size_t, std::string>> BadRows;  // line number, reason
  double FrameAxisTop = 0;                                   // microseconds
  std::size_t Beyond = 0;                                    // steps beyond the frame-time axis
};
SamplesPlot Samples(const std::string& log);

// Two sets compared: for each figure, each run of A and of B as a point over
// A's median, the medians as bars, and B / A with its 95 % interval.
Chart Comparison(const ReportCompare::Comparison& comparison);

}  // namespace ReportCharts
