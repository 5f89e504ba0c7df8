// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Settings.h"

namespace {

Platform::ArgumentsOutcome Judge(std::vector<const char*> args) {
  args.insert(args.begin(), "vbebench");
  return Platform::JudgeArguments(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, NoArgumentsRunTheProgram) {
  EXPECT_EQ(Judge({}).ExitCode, -1);
  EXPECT_EQ(Platform::JudgeArguments(0, nullptr).ExitCode, -1);
}

TEST(CommandLine, HelpNamesEverySettingAndTheExitCodes) {
  for (const char* help : {"--help", "-h"}) {
    const Platform::ArgumentsOutcome outcome = Judge({help});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out, Platform::UsageText());
  }
  const std::string usage = Platform::UsageText();
  EXPECT_EQ(usage.rfind("usage: vbebench", 0), 0u);
  EXPECT_NE(usage.find("current directory"), std::string::npos);
  for (const std::string& name : Platform::SettingNames()) {
    EXPECT_NE(usage.find("  " + name + "="), std::string::npos) << name;
  }
  for (const char* code :
       {"  0 ", "  1 ", "  2 ", "  64 ", "  74 ", "  100 ", "  200 ", "  203 ", "  204 ", "  255 "}) {
    EXPECT_NE(usage.find(code), std::string::npos) << code;
  }
}

// The settings' lines of the usage text, one per setting, with what each
// sets starting in one column.
TEST(CommandLine, HelpListsTheSettingsInAColumn) {
  std::istringstream lines(Platform::SettingsUsage());
  std::set<std::size_t> columns;
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    ASSERT_EQ(line.rfind("  " + Platform::SettingNames()[count] + "=", 0), 0u) << line;
    const std::size_t gap = line.find("  ", 2);
    ASSERT_NE(gap, std::string::npos) << line;
    columns.insert(line.find_first_not_of(' ', gap));
  }
  EXPECT_EQ(count, Platform::SettingNames().size());
  EXPECT_EQ(columns.size(), 1u);
  EXPECT_NE(Platform::UsageText().find(Platform::SettingsUsage()), std::string::npos);
}

// One line: the program's name, the release, and where the build is not the
// release's own commit, what the build was made from after a "+".
TEST(CommandLine, VersionIsOneLineNamingTheRelease) {
  const Platform::ArgumentsOutcome outcome = Judge({"--version"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Err, "");
  EXPECT_TRUE(std::regex_match(outcome.Out, std::regex("vbebench [0-9]+\\.[0-9]+(\\+[-+A-Za-z0-9._]+)?\n")))
      << outcome.Out;
}

TEST(CommandLine, AnyOtherArgumentIsRefusedWithOneLine) {
  const std::vector<std::vector<const char*>> cases = {
      {"foo"}, {"-x"}, {"--verbose"}, {""}, {"--HELP"}, {"--help", "foo"}, {"--version", "--help"}, {"a\nb"},
  };
  for (const auto& args : cases) {
    const Platform::ArgumentsOutcome outcome = Judge(args);
    EXPECT_EQ(outcome.ExitCode, 64) << args[0];
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err.rfind("vbebench: ", 0), 0u) << outcome.Err;
    EXPECT_EQ(outcome.Err.find('\n'), outcome.Err.size() - 1) << outcome.Err;
  }
  EXPECT_NE(Judge({"--help", "foo"}).Err.find("\"foo\""), std::string::npos);
}

}  // namespace
