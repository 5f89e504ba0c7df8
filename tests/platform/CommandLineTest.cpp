// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Settings.h"

namespace {

// A program's own parts of the usage text, told apart from the machine's.
constexpr Platform::ProgramUsage Program{.About = "ABOUT THE PROGRAM\n", .ExitCodes = "  7    seven\n"};

Platform::ArgumentsOutcome Judge(std::vector<std::string> args) {
  args.insert(args.begin(), "vbebench");
  return Platform::JudgeArguments(args, Program);
}

constexpr const char* NoArguments =
    "\"; it takes none but --help and --version (settings are VBEBENCH_* environment variables; see vbebench --help)";
constexpr const char* OneAtMost = "\"; it takes one argument at most, --help or --version";

TEST(CommandLine, NoArgumentsRunTheProgram) {
  EXPECT_EQ(Judge({}).ExitCode, -1);
  EXPECT_EQ(Platform::JudgeArguments({}, Program).ExitCode, -1);
}

// Every other argument is refused with exit code 64 and one line that names
// it as a refusal shows it.
TEST(CommandLine, AnyOtherArgumentIsRefusedWithOneLine) {
  const struct {
    std::vector<std::string> Args;
    std::string Refusal;
  } cases[] = {
      {{"foo"}, std::string("vbebench: unexpected argument \"foo") + NoArguments},
      {{"-x"}, std::string("vbebench: unexpected argument \"-x") + NoArguments},
      {{""}, std::string("vbebench: unexpected argument \"") + NoArguments},
      {{"--HELP"}, std::string("vbebench: unexpected argument \"--HELP") + NoArguments},
      {{"a\nb"}, std::string("vbebench: unexpected argument \"a\\x0Ab") + NoArguments},
      {{"foo", "--help"}, std::string("vbebench: unexpected argument \"foo") + NoArguments},
      {{"--help", "foo"}, std::string("vbebench: unexpected argument \"foo\" after \"--help") + OneAtMost},
      {{"-h", "-h"}, std::string("vbebench: unexpected argument \"-h\" after \"-h") + OneAtMost},
      {{"--version", "--help", "x"},
       std::string("vbebench: unexpected argument \"--help\" after \"--version") + OneAtMost},
  };
  for (const auto& c : cases) {
    const Platform::ArgumentsOutcome outcome = Judge(c.Args);
    EXPECT_EQ(outcome.ExitCode, 64) << c.Refusal;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Refusal, c.Refusal);
  }
}

// One line: the program's name, the release, and where the build is not the
// release's own commit, what the build was made from after a "+".
TEST(CommandLine, VersionIsOneLineNamingTheRelease) {
  const Platform::ArgumentsOutcome outcome = Judge({"--version"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Refusal, "");
  EXPECT_TRUE(std::regex_match(outcome.Out, std::regex("vbebench [0-9]+\\.[0-9]+(\\+[-+A-Za-z0-9._]+)?\n")))
      << outcome.Out;
}

// --help: the usage line, what the program says of itself, the settings,
// the program's exit codes.
TEST(CommandLine, HelpIsTheProgramsTextAroundTheSettings) {
  for (const char* help : {"--help", "-h"}) {
    const Platform::ArgumentsOutcome outcome = Judge({help});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Refusal, "");
    const std::string& usage = outcome.Out;
    EXPECT_EQ(usage.rfind("usage: vbebench [--help | --version]\n\nABOUT THE PROGRAM\n\n"
                          "Settings (environment variables):\n  VBEBENCH_",
                          0),
              0u)
        << usage;
    const std::string end = "\n\nExit codes:\n  7    seven\n";
    ASSERT_GE(usage.size(), end.size());
    EXPECT_EQ(usage.substr(usage.size() - end.size()), end) << usage;
  }
}

// The settings' lines of --help: "  NAME=VALUE", then what it sets, in a
// column of its own.
std::vector<std::string> HelpSettingLines() {
  const std::string usage = Judge({"--help"}).Out;
  const std::string heading = "Settings (environment variables):\n";
  const std::size_t from = usage.find(heading) + heading.size();
  std::istringstream lines(usage.substr(from, usage.find("\n\nExit codes:") - from));
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  return out;
}

// The settings that a user can set are the ones the machine names when it
// refuses a name it does not know; --help lists those and no other, each
// once, with what each sets starting in one column.
TEST(CommandLine, HelpListsEverySettingAUserCanSetAndNoOther) {
  Platform::Settings settings;
  const std::string refusal = Platform::ParseSettings({"VBEBENCH_NO_SUCH_SETTING=1"}, settings);
  const std::string knownFrom = "(known: VBEBENCH_";
  ASSERT_NE(refusal.find(knownFrom), std::string::npos) << refusal;
  std::set<std::string> known;
  std::istringstream list(refusal.substr(refusal.find(knownFrom) + knownFrom.size() - 9));
  for (std::string name; std::getline(list, name, ',');) {
    if (name.starts_with(' ')) name.erase(0, 1);
    if (name.ends_with(')')) name.pop_back();
    known.insert(name.starts_with("VBEBENCH_") ? name : "VBEBENCH_" + name);
  }
  ASSERT_GE(known.size(), 10u);

  std::set<std::string> listed;
  std::set<std::size_t> columns;
  for (const std::string& line : HelpSettingLines()) {
    ASSERT_EQ(line.rfind("  VBEBENCH_", 0), 0u) << line;
    const std::string name = line.substr(2, line.find('=') - 2);
    EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
    // A name listed is one that the machine takes as a setting.
    EXPECT_EQ(Platform::ParseSettings({name + "="}, settings).find("not a setting"), std::string::npos) << name;
    const std::size_t gap = line.find("  ", 2);
    ASSERT_NE(gap, std::string::npos) << line;
    columns.insert(line.find_first_not_of(' ', gap));
  }
  EXPECT_EQ(listed, known);
  EXPECT_EQ(columns.size(), 1u);
}

// The figures that --help names are the ones the machine keeps to: the
// defaults that settings not given have, and the granularity's limits.
TEST(CommandLine, HelpNamesTheDefaultsAndLimitsThatTheMachineKeeps) {
  const std::vector<std::string> lines = HelpSettingLines();
  const auto line = [&](const std::string& name) {
    for (const std::string& l : lines) {
      if (l.rfind("  " + name + "=", 0) == 0) return l;
    }
    return std::string();
  };
  Platform::Settings settings;
  const auto shows = [&](const std::string& name, uint64_t value) {
    return line(name).ends_with("(" + std::to_string(value) + ")");
  };
  EXPECT_TRUE(shows("VBEBENCH_HEAP", settings.HeapSize)) << line("VBEBENCH_HEAP");
  EXPECT_TRUE(shows("VBEBENCH_DOS_MEMORY", settings.DosMemory)) << line("VBEBENCH_DOS_MEMORY");
  const std::string granularity = line("VBEBENCH_VBE_GRANULARITY");
  EXPECT_TRUE(shows("VBEBENCH_VBE_GRANULARITY", settings.VbeGranularity)) << granularity;
  std::smatch range;
  ASSERT_TRUE(std::regex_search(granularity, range, std::regex("([0-9]+)\\.\\.([0-9]+)"))) << granularity;
  const uint64_t low = std::stoull(range[1]), high = std::stoull(range[2]);
  for (const uint64_t good : {low, high}) {
    EXPECT_EQ(Platform::ParseSettings({"VBEBENCH_VBE_GRANULARITY=" + std::to_string(good)}, settings), "") << good;
  }
  for (const uint64_t bad : {low - 1, high + 1}) {
    EXPECT_NE(Platform::ParseSettings({"VBEBENCH_VBE_GRANULARITY=" + std::to_string(bad)}, settings), "") << bad;
  }
}

}  // namespace
