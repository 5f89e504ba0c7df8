// SPDX-License-Identifier: MIT
// The page's query as the machine's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Settings.h"
#include "platform/web/PageQuery.h"

namespace {

using Platform::PageQuerySettings;

struct QueryCase {
  const char* Query;
  std::vector<std::string> Environment;
};

TEST(PageQuery, NamesAreTheSettingsInLowerCaseAndValuesAreDecoded) {
  const QueryCase cases[] = {
      {"", {}},
      {"?", {}},
      {"?frames=120&clock=12:00:00.00,12:00:01.00&row_transfer=portable",
       {"VBEBENCH_FRAMES=120", "VBEBENCH_CLOCK=12:00:00.00,12:00:01.00", "VBEBENCH_ROW_TRANSFER=portable"}},
      // As a browser's URLSearchParams writes them.
      {"clock=12%3A00%3A00.00%2C12%3A00%3A01.00&vbe_granularity=32",
       {"VBEBENCH_CLOCK=12:00:00.00,12:00:01.00", "VBEBENCH_VBE_GRANULARITY=32"}},
      {"dpmi_refuse=4f05%3a8021&seconds=1+2", {"VBEBENCH_DPMI_REFUSE=4f05:8021", "VBEBENCH_SECONDS=1 2"}},
      // A "%" without two hexadecimal digits stands for itself.
      {"heap=%zz%4&vbe=%", {"VBEBENCH_HEAP=%zz%4", "VBEBENCH_VBE=%"}},
      // Empty pairs are passed over; a name without "=" has an empty value;
      // the page's own name is no setting; a name given twice counts once.
      {"&&frames=1&&display&measure=1&frames=2&", {"VBEBENCH_DISPLAY=", "VBEBENCH_FRAMES=2"}},
      {"row_transfer=a=b", {"VBEBENCH_ROW_TRANSFER=a=b"}},
  };
  for (const QueryCase& c : cases) {
    std::vector<std::string> environment;
    EXPECT_EQ(PageQuerySettings(c.Query, environment), "") << c.Query;
    EXPECT_EQ(environment, c.Environment) << c.Query;
  }
}

// A page writes no files: a setting that names one is refused in one line,
// and no setting is taken.
TEST(PageQuery, SettingsThatNameAFileAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"frames=5&screenshot=a.png",
       "vbebench: VBEBENCH_SCREENSHOT: a page writes no files (the canvas shows the picture)"},
      {"trace=t", "vbebench: VBEBENCH_TRACE: a page writes no files (the native program writes it)"},
      {"result=r&frames=5",
       "vbebench: VBEBENCH_RESULT: a page writes no files (the page shows the record, with a button to download it)"},
      {"samples=", "vbebench: VBEBENCH_SAMPLES: a page writes no files (the native program writes it)"},
  };
  for (const auto& [query, refusal] : cases) {
    std::vector<std::string> environment;
    EXPECT_EQ(PageQuerySettings(query, environment), refusal);
    EXPECT_TRUE(environment.empty()) << query;
  }
}

// A bad value, or a name that is no setting, gets the very line that the
// native program writes for the environment's.
TEST(PageQuery, BadValuesGetTheNativeRefusal) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"frames=0", {"VBEBENCH_FRAMES=0"}},
      {"clock=25:00:00.00", {"VBEBENCH_CLOCK=25:00:00.00"}},
      {"frames=1&seconds=2", {"VBEBENCH_FRAMES=1", "VBEBENCH_SECONDS=2"}},
      {"framez=1", {"VBEBENCH_FRAMEZ=1"}},
  };
  for (const auto& [query, native] : cases) {
    std::vector<std::string> environment;
    ASSERT_EQ(PageQuerySettings(query, environment), "");
    Platform::Settings fromPage, fromEnvironment;
    const std::string refusal = Platform::ParseSettings(environment, fromPage);
    EXPECT_NE(refusal, "") << query;
    EXPECT_EQ(refusal, Platform::ParseSettings(native, fromEnvironment)) << query;
  }
}

}  // namespace
