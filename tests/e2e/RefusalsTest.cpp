// SPDX-License-Identifier: MIT
// Every refusal of both programs: the exit code and the one line on standard
// error, exactly; nothing on standard output. And the hints that a run gives
// on standard error beside its own output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"
#include "video13h/RowTransfer.h"

namespace {

namespace fs = std::filesystem;

// One row of a refusal table: the arguments, the environment entries laid over the defaults, the
// exit code expected and the single standard-error line expected without its newline.
struct Refusal {
  std::vector<std::string> Args;
  std::map<std::string, std::string> Env;
  int ExitCode;
  std::string Line;
};

// The names of the row transfers this processor runs, as the refusal lists them.
std::string RowTransfersRun() {
  namespace RowTransfer = Video13h::RowTransfer;
  // Names of the variants this processor supports, kept in the order of AllVariants.
  std::vector<std::string> runs;
  for (const RowTransfer::Variant v : RowTransfer::AllVariants) {
    if (RowTransfer::Supported(v)) runs.emplace_back(RowTransfer::Name(v));
  }
  std::string names = "auto";
  // Joins the names after "auto" with commas and " or " before the last: runs {X, Y} gives "auto,
  // X or Y", a single X gives "auto or X", and none leaves "auto".
  for (std::size_t i = 0; i < runs.size(); ++i) names += (i + 1 == runs.size() ? " or " : ", ") + runs[i];
  return names;
}

// Runs every row of the table against one shared scene directory, so a row is refused on its own
// arguments and settings rather than on a missing scene.
void ExpectRefusals(const std::string& program, const std::vector<Refusal>& table) {
  E2e::SceneDir scene;
  for (const Refusal& c : table) {
    // Each run starts from the C locale and no display; a row's Env is applied afterwards, so it
    // can replace either of these, as the UTF-8 rows do with LC_ALL.
    std::map<std::string, std::string> env = {{"LC_ALL", "C"}, {"VBEBENCH_DISPLAY", "none"}};
    for (const auto& [name, value] : c.Env) env[name] = value;
    // The merged environment is built for each row, so entries from one row never reach the next.
    const E2e::RunResult run = E2e::Run(program, c.Args, scene.Path(), env);
    // Streaming the expected line into the message identifies the failing row, since the exit code
    // alone is the same for most rows.
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Line;
    // Standard error must be exactly the one line and its newline, with nothing before or after
    // it.
    EXPECT_EQ(run.Err, c.Line + "\n");
    // A refusal prints nothing on standard output.
    EXPECT_EQ(run.Out, "") << c.Line;
  }
}

TEST(Refusals, Vbebench) {
  // Built at run time because the accepted row transfers, and so the refusal text, depend on the
  // processor running the test.
  const std::string variants = RowTransfersRun();
  // Twelve well-formed-looking items whose last has 61 seconds, so the refusal must count items
  // from 1 and name item 12.
  const std::string clock =
      "12:00:00.00,12:00:01.00,12:00:02.00,12:00:03.00,12:00:04.00,12:00:05.00,"
      "12:00:06.00,12:00:07.00,12:00:08.00,12:00:09.00,12:00:10.00,12:00:61.00";
  // Every vbebench refusal here ends with exit code 64.
  ExpectRefusals(
      VBEBENCH_EXE,
      {
          {{"foo"},
           {},
           64,
           "vbebench: unexpected argument \"foo\"; it takes none but --help and --version (settings are VBEBENCH_* "
           "environment variables; see vbebench --help)"},
          {{"--version", "--help"},
           {},
           64,
           "vbebench: unexpected argument \"--help\" after \"--version\"; it takes one argument at most, --help or "
           "--version"},
          {{"-h", "x"},
           {},
           64,
           "vbebench: unexpected argument \"x\" after \"-h\"; it takes one argument at most, --help or --version"},
          {{},
           {{"VBEBENCH_FRAMES", "2147483648"}},
           64,
           "vbebench: VBEBENCH_FRAMES: expected a whole number from 1 to 2147483647, got \"2147483648\""},
          {{},
           {{"VBEBENCH_FRAMES", "0"}},
           64,
           "vbebench: VBEBENCH_FRAMES: expected a whole number from 1 to 2147483647, got \"0\""},
          {{},
           {{"VBEBENCH_HEAP", "2147483648"}},
           64,
           "vbebench: VBEBENCH_HEAP: expected a byte count of at most 2147483647, got \"2147483648\""},
          {{},
           {{"VBEBENCH_DOS_MEMORY", "589825"}},
           64,
           "vbebench: VBEBENCH_DOS_MEMORY: expected a byte count of at most 589824, got \"589825\""},
          {{},
           {{"VBEBENCH_VBE_GRANULARITY", "129"}},
           64,
           "vbebench: VBEBENCH_VBE_GRANULARITY: expected a whole number of KB from 1 to 128, got \"129\""},
          {{},
           {{"VBEBENCH_SECONDS", "1000000001"}},
           64,
           "vbebench: VBEBENCH_SECONDS: expected a number of seconds above 0 and at most 1000000000, such as 2 or "
           "0.5, got \"1000000001\""},
          {{},
           {{"VBEBENCH_ROW_TRANSFER", "AVX2"}},
           64,
           "vbebench: VBEBENCH_ROW_TRANSFER: expected " + variants + " (what this processor runs), got \"AVX2\""},
          {{},
           {{"VBEBENCH_ROW_TRANSFER", ""}},
           64,
           "vbebench: VBEBENCH_ROW_TRANSFER: expected " + variants + " (what this processor runs), got \"\""},
          {{},
           {{"VBEBENCH_ROW_TRANSFER", "x"}},
           64,
           "vbebench: VBEBENCH_ROW_TRANSFER: expected " + variants + " (what this processor runs), got \"x\""},
          {{},
           {{"VBEBENCH_CLOCK", clock}},
           64,
           "vbebench: VBEBENCH_CLOCK: item 12: expected a time HH:MM:SS.hh (hours 00..23, minutes and seconds "
           "00..59, hundredths 00..99), got \"12:00:61.00\""},
          {{},
           {{"VBEBENCH_CLOCK", "12:00:00.00,,12:00:01.00"}},
           64,
           "vbebench: VBEBENCH_CLOCK: item 2: expected a time HH:MM:SS.hh (hours 00..23, minutes and seconds "
           "00..59, hundredths 00..99), got \"\""},
          {{},
           {{"VBEBENCH_DPMI_REFUSE", "4F02:8021,4G02:1"}},
           64,
           "vbebench: VBEBENCH_DPMI_REFUSE: item 2: expected AX:CODE, each 1 to 4 hexadecimal digits, got "
           "\"4G02:1\""},
          {{},
           {{"VBEBENCH_FRAMES", "5"}, {"VBEBENCH_SECONDS", "1"}},
           64,
           "vbebench: VBEBENCH_SECONDS: not allowed together with VBEBENCH_FRAMES; set one of them"},
          {{}, {{"VBEBENCH_VBE", "yes"}}, 64, "vbebench: VBEBENCH_VBE: expected present or absent, got \"yes\""},
          // Valid UTF-8 as it is in a UTF-8 locale; escaped elsewhere, and
          // invalid bytes and control characters escaped always.
          {{},
           {{"VBEBENCH_DISPLAY", "fenêtre"}, {"LC_ALL", "C.UTF-8"}},
           64,
           "vbebench: VBEBENCH_DISPLAY: expected auto, window or none, got \"fenêtre\""},
          {{},
           {{"VBEBENCH_DISPLAY", "fenêtre"}},
           64,
           "vbebench: VBEBENCH_DISPLAY: expected auto, window or none, got \"fen\\xC3\\xAAtre\""},
          {{},
           {{"VBEBENCH_DISPLAY", "a\xFF\xC3\tb\xC2\x85"}, {"LC_ALL", "C.UTF-8"}},
           64,
           "vbebench: VBEBENCH_DISPLAY: expected auto, window or none, got \"a\\xFF\\xC3\\x09b\\xC2\\x85\""},
      });
}

// Every vbebench-scene refusal is exit code 64 and ends with the same usage text; "--" alone still
// leaves no directory, and a lone "-" after a directory counts as an unknown option.
TEST(Refusals, VbebenchScene) {
  const std::string usage = "; usage: vbebench-scene [--help | --version] [--] DIR";
  ExpectRefusals(
      VBEBENCH_SCENE_EXE,
      {
          {{}, {}, 64, "vbebench-scene: no directory given" + usage},
          {{""},
           {},
           64,
           "vbebench-scene: the directory name is empty (\"\"); give a directory, such as . for this one" + usage},
          {{"a", "b"}, {}, 64, "vbebench-scene: one directory only, got \"a\" and \"b\"" + usage},
          {{"-x"}, {}, 64, "vbebench-scene: unknown option \"-x\"" + usage},
          {{"d", "-"}, {}, 64, "vbebench-scene: unknown option \"-\"" + usage},
          {{"--help", "x"}, {}, 64, "vbebench-scene: --help takes no other argument, got \"x\"" + usage},
          {{"x", "--help"}, {}, 64, "vbebench-scene: --help takes no other argument, got \"x\"" + usage},
          {{"--version", "--help"},
           {},
           64,
           "vbebench-scene: --version takes no other argument, got \"--help\"" + usage},
          {{"--"}, {}, 64, "vbebench-scene: no directory given" + usage},
      });
}

// The scene's files are 0644 and its folders 0755 whatever the umask, so
// that vbebench, which opens them for writing, takes them.
TEST(SceneTool, WritesTheSceneWhateverTheUmask) {
  // Each mask gets its own scene under one scratch directory: 0222 gives "scene146" and 0077 gives
  // "scene63", because to_string prints the mask in decimal.
  E2e::ScratchDir dir;
  // 0222 removes the write bits and 0077 removes every group and other bit; the scene must come
  // out the same under both.
  for (const mode_t mask : {mode_t{0222}, mode_t{0077}}) {
    const std::string name = "scene" + std::to_string(mask);
    // umask belongs to the whole process, and the child started by Run inherits it, so it is set
    // just before the run.
    const mode_t old = ::umask(mask);
    const E2e::RunResult run = E2e::Run(VBEBENCH_SCENE_EXE, {name}, dir.Path());
    ::umask(old);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    struct stat file {};
    struct stat folder {};
    ASSERT_EQ(::stat((dir.Path() / name / "GFX" / "QUILX1-1.CLB").c_str(), &file), 0);
    ASSERT_EQ(::stat((dir.Path() / name / "GFX").c_str(), &folder), 0);
    // Masking with 07777 drops the file-type bits from st_mode and keeps the permission, setuid,
    // setgid and sticky bits, so 0644 must match exactly.
    EXPECT_EQ(file.st_mode & 07777, 0644u) << mask;
    EXPECT_EQ(folder.st_mode & 07777, 0755u) << mask;
    // Running vbebench on the new scene, with a two-reading clock and two frames, shows that the
    // modes it was given are ones vbebench accepts.
    const E2e::RunResult bench = E2e::RunBench(
        dir.Path() / name,
        {{"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "2"}, {"VBEBENCH_CLOCK", "10:00:00.00,10:00:01.00"}});
    EXPECT_EQ(bench.ExitCode, 0) << bench.Out;
  }
}

// Hints go to standard error; standard output is the program's alone.
TEST(Hints, NoSceneNamesTheDirectoryAndHowToMakeOne) {
  E2e::ScratchDir dir;
  // An empty scratch directory holds no scene, so the run stops at the first file it cannot load.
  const E2e::RunResult run = E2e::RunBench(dir.Path(), {{"VBEBENCH_DISPLAY", "none"}, {"VBEBENCH_FRAMES", "1"}});
  EXPECT_EQ(run.ExitCode, 1);
  // The hint names the directory by its full path and gives both ways of making a scene.
  EXPECT_EQ(run.Err, "vbebench: no scene in " + dir.Path().string() +
                         ": PAL/QUILX.PAL is missing; \"vbebench-scene .\" makes one here, or \"vbebench-scene "
                         "DIR\" one in DIR to run vbebench in\n");
  // The program's own error, with its backslashed DOS-style path, stays on standard output.
  EXPECT_NE(run.Out.find("Video13hSystemError at: Error occurred when trying to load \".\\PAL\\QUILX.PAL\"."),
            std::string::npos)
      << run.Out;
  // The hint never leaks onto standard output.
  EXPECT_EQ(run.Out.find("vbebench-scene"), std::string::npos);
}

TEST(Hints, AKeyWaitingAtTheStartExplainsError200) {
  E2e::SceneDir scene;
  // Two equal clock readings mean no time passes between the start and the end of the frames.
  const std::map<std::string, std::string> sameTime = {{"VBEBENCH_DISPLAY", "none"},
                                                       {"VBEBENCH_CLOCK", "10:00:00.00,10:00:00.00"}};
  const std::string hint =
      "vbebench: a key was already waiting as the frames began, so no time passed (run-time error 200); keys "
      "typed ahead, or a standard input that is closed, empty or redirected, do this; VBEBENCH_SECONDS or "
      "VBEBENCH_FRAMES runs without keys\n";
  // A null, a filled pipe and a closed standard input each leave a key waiting, and each must
  // produce the same exit code and hint.
  for (const E2e::Input input : {E2e::Input::Null, E2e::Input::FilledPipe, E2e::Input::Closed}) {
    const E2e::RunResult run = E2e::RunWith(VBEBENCH_EXE, {}, scene.Path(), sameTime, "x", input);
    EXPECT_EQ(run.ExitCode, 200);
    EXPECT_EQ(run.Err, hint);
    // Only the text from the last "Runtime" onwards is compared, so any output before the run-time
    // error does not affect the check.
    EXPECT_EQ(run.Out.substr(run.Out.rfind("Runtime")), "Runtime error 200 at 0000:0000.\n");
  }
  // A script's key is no such key: the same error without the hint.
  std::map<std::string, std::string> scripted = sameTime;
  // With a frame count the run needs no key; the clock still gives zero elapsed time, so error 200
  // remains.
  scripted["VBEBENCH_FRAMES"] = "1";
  const E2e::RunResult run = E2e::RunBench(scene.Path(), scripted);
  EXPECT_EQ(run.ExitCode, 200);
  // The key-waiting hint appears only when a real key was waiting, so here standard error stays
  // empty.
  EXPECT_EQ(run.Err, "");
}

}  // namespace
