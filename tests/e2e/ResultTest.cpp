// SPDX-License-Identifier: MIT
// The result file and the row transfer setting, as a script would use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/RunProgram.h"
#include "video13h/RowTransfer.h"

namespace {

namespace fs = std::filesystem;

// Thirty frames between clock readings 1.50 s apart give elapsed_hundredths 150 and 20 frames per
// second, with no display.
const std::map<std::string, std::string> Scripted = {
    {"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "30"}, {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.50"}};

// Copies env and sets each entry of more on it, replacing any value already there.
std::map<std::string, std::string> With(std::map<std::string, std::string> env,
                                        const std::map<std::string, std::string>& more) {
  for (const auto& [name, value] : more) env[name] = value;
  return env;
}

TEST(Result, EachNormalEndAppendsOneLine) {
  E2e::SceneDir scene;
  const fs::path path = scene.Path() / "runs.jsonl";
  // A run without VBEBENCH_RESULT gives the output that the result runs are compared against.
  const E2e::RunResult plain = E2e::RunBench(scene.Path(), Scripted);
  const E2e::RunResult first = E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_RESULT", path.string()}}));
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  // The result file changes no byte of the output.
  EXPECT_EQ(first.Out, plain.Out);
  EXPECT_EQ(first.Err, "");
  // The second run appends to the same file with granularity 4, so the file has two lines.
  const E2e::RunResult second = E2e::RunBench(
      scene.Path(), With(Scripted, {{"VBEBENCH_RESULT", path.string()}, {"VBEBENCH_VBE_GRANULARITY", "4"}}));
  ASSERT_EQ(second.ExitCode, 0) << second.Err;

  const std::string text = E2e::ReadFile(path);
  const std::size_t firstEnd = text.find('\n');
  ASSERT_NE(firstEnd, std::string::npos);
  const std::string line = text.substr(0, firstEnd);
  // The next newline after the first must be the file's last byte: exactly two lines, each ended.
  EXPECT_EQ(text.find('\n', firstEnd + 1), text.size() - 1) << text;
  // The report says 20.00 frames and 6261.72 KBytes per second.
  EXPECT_EQ(line.rfind("{\"frames\":30,\"elapsed_hundredths\":150,\"frames_per_second\":20,"
                       "\"kbytes_per_second\":6261.71875,\"seconds\":",
                       0),
            0u)
      << line;
  const std::string best(Video13h::RowTransfer::Name(Video13h::RowTransfer::Best()));
  EXPECT_NE(line.find(",\"row_transfer\":\"" + best + "\",\"display\":\"none\",\"granularity_kb\":64,\"cpu\":\""),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(",\"version\":\"0."), std::string::npos) << line;
  const std::size_t start = line.find(",\"start\":\"");
  ASSERT_NE(start, std::string::npos) << line;
  // The 10 characters of ,"start":" are skipped; the 22 taken are the 20 of the timestamp, its
  // closing quote and the next comma.
  const std::string time = line.substr(start + 10, 22);  // 2026-12-12T20:01:44Z",
  // Characters 4, 7 and 10 must be -, - and T, and from 19 on the Z, the quote and the comma.
  EXPECT_EQ(time.substr(4, 1) + time.substr(7, 1) + time.substr(10, 1) + time.substr(19), "--TZ\",") << time;
  // The search starts at the end of the first line, so granularity 4 must be in the second.
  EXPECT_NE(text.find("\"granularity_kb\":4,", firstEnd), std::string::npos) << text;
}

// A run that ends in any other way writes no line; one whose line cannot be
// written says so and exits 74, its report on standard output.
TEST(Result, NoLineWithoutANormalEnd) {
  E2e::SceneDir scene;
  const fs::path path = scene.Path() / "runs.jsonl";
  const struct {
    const char* What;
    std::map<std::string, std::string> Env;
    int ExitCode;
  } cases[] = {
      {"no time passed", {{"VBEBENCH_CLOCK", "10:00:00.00,10:00:00.00"}}, 200},
      {"heap too small", {{"VBEBENCH_HEAP", "1000"}}, 203},
      {"no VBE", {{"VBEBENCH_VBE", "absent"}}, 1},
      {"mode set refused", {{"VBEBENCH_DPMI_REFUSE", "4F02:8021"}}, 0},
  };
  // Every case adds the result path, and none may create the file, whatever its exit code, even 0
  // when the mode set is refused.
  for (const auto& c : cases) {
    const E2e::RunResult run =
        E2e::RunBench(scene.Path(), With(With(Scripted, c.Env), {{"VBEBENCH_RESULT", path.string()}}));
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.What << run.Out << run.Err;
    EXPECT_FALSE(fs::exists(path)) << c.What;
  }
  // /dev/full fails every write, so the line cannot be written: the exit is 74 while the report is
  // still printed.
  const E2e::RunResult full = E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_RESULT", "/dev/full"}}));
  EXPECT_EQ(full.ExitCode, 74);
  EXPECT_NE(full.Out.find("\n20.00 Frames per second\n"), std::string::npos) << full.Out;
  EXPECT_EQ(full.Err.rfind("vbebench: VBEBENCH_RESULT: cannot write \"/dev/full\"", 0), 0u) << full.Err;
}

// Every row transfer that the processor runs gives the same picture, and the
// result names the one used.
TEST(Result, EveryRowTransferGivesTheSamePicture) {
  namespace RowTransfer = Video13h::RowTransfer;
  E2e::SceneDir scene;
  std::string firstPicture;
  // Each supported variant writes a screenshot and a result; the first picture becomes the
  // reference that every later one must equal byte for byte.
  for (RowTransfer::Variant variant : RowTransfer::AllVariants) {
    if (!RowTransfer::Supported(variant)) continue;
    const std::string name(RowTransfer::Name(variant));
    const fs::path shot = scene.Path() / (name + ".png");
    const fs::path result = scene.Path() / (name + ".jsonl");
    const E2e::RunResult run = E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_ROW_TRANSFER", name},
                                                                           {"VBEBENCH_SCREENSHOT", shot.string()},
                                                                           {"VBEBENCH_RESULT", result.string()}}));
    ASSERT_EQ(run.ExitCode, 0) << name << run.Err;
    EXPECT_NE(E2e::ReadFile(result).find("\"row_transfer\":\"" + name + "\""), std::string::npos) << name;
    const std::string picture = E2e::ReadFile(shot);
    ASSERT_FALSE(picture.empty());
    if (firstPicture.empty()) firstPicture = picture;
    EXPECT_EQ(picture, firstPicture) << name;
  }
  // auto picks a variant by itself and must succeed.
  const E2e::RunResult automatic = E2e::RunBench(scene.Path(), With(Scripted, {{"VBEBENCH_ROW_TRANSFER", "auto"}}));
  EXPECT_EQ(automatic.ExitCode, 0);
  // Asking for a variant the processor lacks is a usage error, 64, with no report and a message
  // naming what the variant needs.
  for (RowTransfer::Variant variant : RowTransfer::AllVariants) {
    if (RowTransfer::Supported(variant)) continue;
    const E2e::RunResult run = E2e::RunBench(
        scene.Path(), With(Scripted, {{"VBEBENCH_ROW_TRANSFER", std::string(RowTransfer::Name(variant))}}));
    EXPECT_EQ(run.ExitCode, 64);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("lacks " + std::string(RowTransfer::Needs(variant))), std::string::npos) << run.Err;
  }
}

}  // namespace
