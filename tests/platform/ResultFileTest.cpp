// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/FrameHistogram.h"
#include "platform/probe/ResultFile.h"
#include "platform/probe/ResultFileWiring.h"

namespace {

using Platform::JsonString;

// JsonString quotes the text and escapes it, and replaces each byte that is not part of valid
// UTF-8 with U+FFFD.
TEST(ResultFile, StringsAreEscapedWhateverTheyHold) {
  const std::string Bad = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    std::string Text;
    std::string Json;
  } cases[] = {
      {"Intel(R) Xeon(R) CPU @ 2.20GHz", "\"Intel(R) Xeon(R) CPU @ 2.20GHz\""},
      {"", "\"\""},
      {"say \"hi\" \\ back", "\"say \\\"hi\\\" \\\\ back\""},
      {"tab\there\nnew\rret", "\"tab\\there\\nnew\\rret\""},
      {std::string("nul\0bell\a\x1f\x7f", 11), "\"nul\\u0000bell\\u0007\\u001f\x7f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      // Each byte that is not part of valid UTF-8 becomes U+FFFD.
      {"\xFF\xFEx", "\"" + Bad + Bad + "x\""},                    // bytes that never start a character
      {"cut \xE2\x82", "\"cut " + Bad + Bad + "\""},              // a sequence cut short
      {"\xC0\x80", "\"" + Bad + Bad + "\""},                      // an overlong form
      {"\xED\xA0\x80", "\"" + Bad + Bad + Bad + "\""},            // a surrogate
      {"\xF4\x90\x80\x80", "\"" + Bad + Bad + Bad + Bad + "\""},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.Text), c.Json) << c.Text;
}

// The model name comes from the first "model name" line with its trailing spaces dropped (both
// spaces after "Processor" go), and the second processor's line is ignored.
TEST(ResultFile, ProcessorNameFromCpuinfo) {
  EXPECT_EQ(Platform::CpuModelName("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\n"
                                   "model name\t: Intel(R) Xeon(R) Processor  \nflags\t\t: fpu\n\n"
                                   "processor\t: 1\nmodel name\t: other\n"),
            "Intel(R) Xeon(R) Processor");
  // An ARM kernel lists no model name.
  EXPECT_EQ(Platform::CpuModelName("processor\t: 0\nBogoMIPS\t: 50.00\nCPU part\t: 0xd0c\n"), "unknown");
  // With no text at all there is no model name line, and the answer is "unknown".
  EXPECT_EQ(Platform::CpuModelName(""), "unknown");
  // A model name line with an empty value is passed over for the next one, and a colon with no tab
  // before it is still found.
  EXPECT_EQ(Platform::CpuModelName("model name\t:\nmodel name: \"odd\" one\n"), "\"odd\" one");
}

TEST(ResultFile, OneObjectOnOneLineWithTheKeysInOrder) {
  Platform::RunFigures figures;
  figures.Frames = 120;
  figures.ElapsedHundredths = 100;
  figures.FramesPerSecond = 120;
  // 120 / 100 * 320600 * 100 / 1024 works out exactly: 1.2, then 384720, then 38472000, then
  // 37570.3125.
  figures.KBytesPerSecond = 120.0 / 100 * 320600 * 100 / 1024;
  figures.RowTransfer = "sse2";
  Platform::MachineFacts facts;
  facts.Seconds = 0.25;
  facts.Window = true;
  facts.GranularityKb = 4;
  facts.Cpu = "A \"quoted\" CPU";
  facts.Version = "0.1+abc";
  facts.Start = "2026-01-02T03:04:05Z";
  // The keys come in a fixed order. monotonic_frames_per_second is 480, which is 120 frames over
  // 0.25 seconds. With no frame times taken, the four frame time fields are 0 and the 1 % low is
  // null.
  EXPECT_EQ(Platform::ResultLine(figures, facts),
            "{\"frames\":120,\"elapsed_hundredths\":100,\"frames_per_second\":120,"
            "\"kbytes_per_second\":37570.3125,\"seconds\":0.25,\"row_transfer\":\"sse2\",\"display\":\"window\","
            "\"granularity_kb\":4,\"cpu\":\"A \\\"quoted\\\" CPU\",\"version\":\"0.1+abc\","
            "\"start\":\"2026-01-02T03:04:05Z\",\"monotonic_frames_per_second\":480,\"frame_us_median\":0,"
            "\"frame_us_p99\":0,\"frame_us_p99_9\":0,\"frame_us_max\":0,\"frames_per_second_1pct_low\":null}");

  // The frame times in microseconds, from the probe's histogram.
  Platform::FrameHistogram times;
  // 990 times of 12000 and 10 of 40000: the 99th percentile still falls among the 12000s (990 of
  // 1000), while the 99.9th falls among the 40000s.
  for (int i = 0; i < 990; ++i) Platform::HistogramRecord(times, 12000);
  for (int i = 0; i < 10; ++i) Platform::HistogramRecord(times, 40000);
  Platform::TakeFrameTimes(facts, times);
  const nlohmann::json timed = nlohmann::json::parse(Platform::ResultLine(figures, facts));
  // Percentiles are checked to within 1 %, and only the maximum is checked exactly.
  EXPECT_NEAR(timed["frame_us_median"].get<double>(), 12, 0.12);
  EXPECT_NEAR(timed["frame_us_p99"].get<double>(), 12, 0.12);
  EXPECT_NEAR(timed["frame_us_p99_9"].get<double>(), 40, 0.4);
  EXPECT_EQ(timed["frame_us_max"].get<double>(), 40);
  // The 1 % low rate is one million divided by the 99th percentile frame time.
  EXPECT_DOUBLE_EQ(timed["frames_per_second_1pct_low"].get<double>(), 1e6 / timed["frame_us_p99"].get<double>());

  // Negative figures (a run across midnight) and a figure with a long
  // expansion come out as numbers that read back the same.
  figures.Frames = -5;
  // 8640000 hundredths make a day, so this value is 100 hundredths short of minus one day.
  figures.ElapsedHundredths = -8639900;
  figures.FramesPerSecond = 1.0 / 3;
  figures.KBytesPerSecond = -2.5e-7;
  facts.Window = false;
  const std::string line = Platform::ResultLine(figures, facts);
  EXPECT_NE(line.find("\"frames\":-5,\"elapsed_hundredths\":-8639900,\"frames_per_second\":0.3333333333333333,"
                      "\"kbytes_per_second\":-2.5e-07,"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("\"display\":\"none\""), std::string::npos);
  // The record stays on one line.
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace

namespace {

// The figures read back as the doubles they were; ordinary ones keep the
// text that the shortest round-trip form gives them.
TEST(ResultFile, FiguresReadBackAsTheSameDoubles) {
  // These include the smallest and largest magnitudes: 1e-300, the largest finite double, and
  // 3e15.
  const double values[] = {
      120,  37570.3125,   1.0 / 3, -2.5e-7, 78123.45678, 50000, 0.1, -0.01, 12.846, 1e-300, 1.7976931348623157e308,
      3e15, 123456789.125};
  for (const double value : values) {
    Platform::RunFigures figures;
    figures.FramesPerSecond = value;
    const nlohmann::json line = nlohmann::json::parse(Platform::ResultLine(figures, Platform::MachineFacts{}));
    // Exact equality: the written text must parse back to the very same double.
    EXPECT_EQ(line["frames_per_second"].get<double>(), value) << value;
  }
  const struct {
    double Value;
    const char* Text;
  } ordinary[] = {{120, "120"},     {78123.45678, "78123.45678"}, {1.0 / 3, "0.3333333333333333"},
                  {-0.01, "-0.01"}, {12.846, "12.846"},           {50000, "50000"}};
  for (const auto& c : ordinary) {
    Platform::RunFigures figures;
    figures.FramesPerSecond = c.Value;
    const std::string line = Platform::ResultLine(figures, Platform::MachineFacts{});
    // The trailing comma makes sure the whole number matched, not just a prefix such as "120" of
    // "120.0".
    EXPECT_NE(line.find(std::string("\"frames_per_second\":") + c.Text + ","), std::string::npos) << line;
  }
}

}  // namespace
