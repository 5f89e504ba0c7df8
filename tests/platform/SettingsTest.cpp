// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Settings.h"

namespace {

using Platform::ParseSettings;
using Platform::Settings;

// Parses into a fresh Settings and returns the refusal text, where an empty string means every
// entry was taken; the parsed values are thrown away.
std::string Refusal(const std::vector<std::string>& environment) {
  Settings settings;
  return ParseSettings(environment, settings);
}

// Whatever the settings held before, a parse starts from the defaults; names
// that are not the machine's, in any spelling, change nothing.
TEST(Settings, AParseStartsFromTheDefaultsAndPassesOverOtherNames) {
  Settings settings;
  ASSERT_EQ(ParseSettings({"VBEBENCH_DISPLAY=none", "VBEBENCH_FRAMES=7", "VBEBENCH_CLOCK=00:00:00.00",
                           "VBEBENCH_HEAP=1000", "VBEBENCH_DOS_MEMORY=0", "VBEBENCH_VBE=absent",
                           "VBEBENCH_VBE_GRANULARITY=4", "VBEBENCH_DPMI_REFUSE=4F02:8021", "VBEBENCH_SCREENSHOT=a.png",
                           "VBEBENCH_TRACE=t", "VBEBENCH_RESULT=r", "VBEBENCH_ROW_TRANSFER=portable"},
                          settings),
            "");
  // Some value must differ from the defaults here, or the comparison with Settings{} below could
  // pass without the parse ever resetting anything.
  ASSERT_NE(settings, Settings{});
  // A lowercase name, a name with extra letters after the prefix, a name with a letter before it,
  // an entry starting with '=' and an empty entry are all passed over, not refused; compare
  // "VBEBENCH_=1" below, which is refused.
  EXPECT_EQ(ParseSettings({"HOME=/root", "PATH=/bin", "vbebench_frames=zero", "VBEBENCHX=1", "XVBEBENCH_FRAMES=2",
                           "=VBEBENCH_FRAMES=3", ""},
                          settings),
            "");
  // Nothing in this second list is a setting, so equality with Settings{} shows the parse reset
  // the values the first call set.
  EXPECT_EQ(settings, Settings{});
}

// The values sit at the edges of their ranges: heap 2147483647, DOS memory 0, granularity 128, a
// one-digit DPMI field and hexadecimal digits in either case.
TEST(Settings, EveryGoodValueIsTaken) {
  Settings s;
  ASSERT_EQ(ParseSettings({"VBEBENCH_DISPLAY=window", "VBEBENCH_FRAMES=4294", "VBEBENCH_CLOCK=00:00:00.00,23:59:59.99",
                           "VBEBENCH_HEAP=2147483647", "VBEBENCH_DOS_MEMORY=0", "VBEBENCH_VBE=absent",
                           "VBEBENCH_VBE_GRANULARITY=128", "VBEBENCH_DPMI_REFUSE=4f02:8021,A:ffFF",
                           "VBEBENCH_SCREENSHOT=out/shot.png", "VBEBENCH_TRACE=t=1.log", "VBEBENCH_RESULT=runs.jsonl",
                           "VBEBENCH_ROW_TRANSFER=avx512bw"},
                          s),
            "");
  EXPECT_EQ(s.Display, Platform::DisplayKind::Window);
  EXPECT_EQ(s.Frames, 4294u);
  ASSERT_EQ(s.Clock.size(), 2u);
  // The four fields add to zero, so with none negative each of 00:00:00.00 is zero.
  EXPECT_EQ(s.Clock[0].Hour + s.Clock[0].Minute + s.Clock[0].Second + s.Clock[0].Hundredths, 0);
  EXPECT_EQ(s.Clock[1].Hour, 23);
  EXPECT_EQ(s.Clock[1].Minute, 59);
  EXPECT_EQ(s.Clock[1].Second, 59);
  EXPECT_EQ(s.Clock[1].Hundredths, 99);
  EXPECT_EQ(s.HeapSize, 2147483647u);
  EXPECT_EQ(s.DosMemory, 0u);
  EXPECT_FALSE(s.VbePresent);
  EXPECT_EQ(s.VbeGranularity, 128);
  ASSERT_EQ(s.DpmiRefuse.size(), 2u);
  EXPECT_EQ(s.DpmiRefuse[0].Ax, 0x4F02);
  EXPECT_EQ(s.DpmiRefuse[0].Code, 0x8021);
  // "A" has one hexadecimal digit and becomes 000Ah; "ffFF" becomes FFFFh, so case is not checked.
  EXPECT_EQ(s.DpmiRefuse[1].Ax, 0x000A);
  EXPECT_EQ(s.DpmiRefuse[1].Code, 0xFFFF);
  EXPECT_EQ(s.Screenshot, "out/shot.png");
  // Only the first '=' splits the name from the value, so the trace value keeps its own '='.
  EXPECT_EQ(s.Trace, "t=1.log");
  EXPECT_EQ(s.Result, "runs.jsonl");
  EXPECT_EQ(s.RowTransfer, "avx512bw");

  // Frames goes back to 0 because this parse starts from the defaults and sets only Seconds, which
  // the two may not share.
  ASSERT_EQ(ParseSettings({"VBEBENCH_SECONDS=0.25", "VBEBENCH_DISPLAY=none", "VBEBENCH_VBE=present"}, s), "");
  EXPECT_EQ(s.Seconds, 0.25);
  EXPECT_EQ(s.Frames, 0u);
  EXPECT_EQ(s.Display, Platform::DisplayKind::None);
  EXPECT_TRUE(s.VbePresent);
  ASSERT_EQ(ParseSettings({"VBEBENCH_SECONDS=1000000000", "VBEBENCH_DISPLAY=auto"}, s), "");
  // 1000000000 is the largest Seconds taken; "1000000000.5" is refused below.
  EXPECT_EQ(s.Seconds, 1e9);
  EXPECT_EQ(s.Display, Platform::DisplayKind::Auto);
  // 589824 is 90000h, the largest DOS memory taken (589825 is refused), and 1 is the smallest
  // granularity (0 is refused).
  ASSERT_EQ(ParseSettings({"VBEBENCH_SECONDS=3", "VBEBENCH_DOS_MEMORY=589824", "VBEBENCH_VBE_GRANULARITY=1"}, s), "");
  EXPECT_EQ(s.Seconds, 3.0);
  EXPECT_EQ(s.DosMemory, 589824u);
  EXPECT_EQ(s.VbeGranularity, 1);
}

// With a null Refusal only the shared checks run; otherwise the refusal must begin with that text.
struct BadCase {
  const char* Entry;
  const char* Refusal;
};

// Each bad value is refused with one line that names its variable and quotes
// the value.
TEST(Settings, BadValuesAreRefusedWithOneLineNamingTheVariable) {
  // A number must be bare digits, with no sign, space or suffix; seconds need digits on both sides
  // of the point and no exponent; each clock field has exactly two digits; DPMI fields have one to
  // four hexadecimal digits and no 0x; a screenshot needs a name before a lowercase ".png" ending.
  const BadCase cases[] = {
      {"VBEBENCH_FRAMES=zero", "vbebench: VBEBENCH_FRAMES: expected a whole number from 1 to 2147483647, got \"zero\""},
      {"VBEBENCH_FRAMES=0", nullptr},
      {"VBEBENCH_FRAMES=", nullptr},
      {"VBEBENCH_FRAMES= 5", nullptr},
      {"VBEBENCH_FRAMES=5 ", nullptr},
      {"VBEBENCH_FRAMES=+5", nullptr},
      {"VBEBENCH_FRAMES=-1", nullptr},
      {"VBEBENCH_FRAMES=5x", nullptr},
      {"VBEBENCH_FRAMES=2147483648", nullptr},
      {"VBEBENCH_FRAMES=99999999999999999999999", nullptr},
      {"VBEBENCH_SECONDS=0", nullptr},
      {"VBEBENCH_SECONDS=0.000", nullptr},
      {"VBEBENCH_SECONDS=-1", nullptr},
      {"VBEBENCH_SECONDS=.5", nullptr},
      {"VBEBENCH_SECONDS=5.", nullptr},
      {"VBEBENCH_SECONDS=1e3", nullptr},
      {"VBEBENCH_SECONDS=1.2.3", nullptr},
      {"VBEBENCH_SECONDS=inf", nullptr},
      {"VBEBENCH_SECONDS=nan", nullptr},
      {"VBEBENCH_SECONDS=1000000000.5", nullptr},
      {"VBEBENCH_DISPLAY=Window", nullptr},
      {"VBEBENCH_DISPLAY=", nullptr},
      {"VBEBENCH_CLOCK=", nullptr},
      {"VBEBENCH_CLOCK=24:00:00.00", nullptr},
      {"VBEBENCH_CLOCK=12:60:00.00", nullptr},
      {"VBEBENCH_CLOCK=12:00:60.00", nullptr},
      {"VBEBENCH_CLOCK=12:00:00.100", nullptr},
      {"VBEBENCH_CLOCK=12:00:00", nullptr},
      {"VBEBENCH_CLOCK=1:00:00.00", nullptr},
      {"VBEBENCH_CLOCK=12:00:00.00,", nullptr},
      {"VBEBENCH_CLOCK=,12:00:00.00", nullptr},
      {"VBEBENCH_CLOCK=12:00:00.00,,12:00:00.01", nullptr},
      {"VBEBENCH_CLOCK=12-00-00.00", nullptr},
      {"VBEBENCH_CLOCK=1a:00:00.00", nullptr},
      {"VBEBENCH_HEAP=2147483648", nullptr},
      {"VBEBENCH_HEAP=16M", nullptr},
      {"VBEBENCH_HEAP=0x100", nullptr},
      {"VBEBENCH_HEAP=", nullptr},
      {"VBEBENCH_DOS_MEMORY=589825", nullptr},
      {"VBEBENCH_DOS_MEMORY=-1", nullptr},
      {"VBEBENCH_VBE=yes", nullptr},
      {"VBEBENCH_VBE_GRANULARITY=0", nullptr},
      {"VBEBENCH_VBE_GRANULARITY=129", nullptr},
      {"VBEBENCH_VBE_GRANULARITY=64k", nullptr},
      {"VBEBENCH_DPMI_REFUSE=", nullptr},
      {"VBEBENCH_DPMI_REFUSE=4F02", nullptr},
      {"VBEBENCH_DPMI_REFUSE=4F02:", nullptr},
      {"VBEBENCH_DPMI_REFUSE=:8021", nullptr},
      {"VBEBENCH_DPMI_REFUSE=14F02:8021", nullptr},
      {"VBEBENCH_DPMI_REFUSE=4F02:8021:1", nullptr},
      {"VBEBENCH_DPMI_REFUSE=4F02:8021,", nullptr},
      {"VBEBENCH_DPMI_REFUSE=4G02:8021", nullptr},
      {"VBEBENCH_DPMI_REFUSE=0x10:1", nullptr},
      {"VBEBENCH_SCREENSHOT=shot.PNG", nullptr},
      {"VBEBENCH_SCREENSHOT=shot.png.txt", nullptr},
      {"VBEBENCH_SCREENSHOT=.png", nullptr},
      {"VBEBENCH_SCREENSHOT=", nullptr},
      {"VBEBENCH_TRACE=", nullptr},
      {"VBEBENCH_TRACE", nullptr},
      {"VBEBENCH_RESULT=", nullptr},
      {"VBEBENCH_FRAME=5", "vbebench: VBEBENCH_FRAME: not a setting of this machine"},
      {"VBEBENCH_=1", nullptr},
  };
  for (const BadCase& c : cases) {
    const std::string entry = c.Entry;
    // With no '=' in the entry, find gives npos and substr takes the whole entry, so
    // "VBEBENCH_TRACE" is its own name.
    const std::string name = entry.substr(0, entry.find('='));
    // The unrelated HOME entry comes first, so a good entry before the bad one must not change the
    // refusal.
    const std::string refusal = Refusal({"HOME=/root", entry});
    // rfind starting at position 0 can only match at 0, so this is a starts-with test.
    EXPECT_EQ(refusal.rfind("vbebench: " + name + ": ", 0), 0u) << entry << " -> " << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << entry;
    if (c.Refusal != nullptr) {
      EXPECT_EQ(refusal.rfind(c.Refusal, 0), 0u) << refusal;
    }
    // A list names its bad item instead (see below).
    const bool list = name == "VBEBENCH_CLOCK" || name == "VBEBENCH_DPMI_REFUSE";
    // An entry with no '=' has no value to quote, and an unknown name is refused without quoting
    // its value.
    if (!list && entry.find('=') != std::string::npos && refusal.find("not a setting") == std::string::npos) {
      EXPECT_NE(refusal.find("got \"" + entry.substr(entry.find('=') + 1) + "\""), std::string::npos) << refusal;
    }
  }
}

// A list's refusal names the bad item and its place, however far in it lies.
TEST(Settings, AListNamesItsBadItemWithItsPosition) {
  std::string clock = "VBEBENCH_CLOCK=";
  // 41 good items come first, so the bad one is item 42; places count from 1.
  for (int i = 0; i < 41; ++i) clock += "12:00:01.00,";
  EXPECT_EQ(Refusal({clock + "12:00:00.1"}),
            "vbebench: VBEBENCH_CLOCK: item 42: expected a time HH:MM:SS.hh (hours 00..23, minutes and seconds "
            "00..59, hundredths 00..99), got \"12:00:00.1\"");
  // The empty first item is refused as item 1. Finding "item 1: " right at the prefix's length
  // puts it directly after the variable's name.
  EXPECT_EQ(Refusal({"VBEBENCH_CLOCK=,12:00:00.00"}).find("item 1: "),
            std::string("vbebench: VBEBENCH_CLOCK: ").size());
  EXPECT_EQ(Refusal({"VBEBENCH_DPMI_REFUSE=4F02:8021,4F05"}),
            "vbebench: VBEBENCH_DPMI_REFUSE: item 2: expected AX:CODE, each 1 to 4 hexadecimal digits, got \"4F05\"");
  // A trailing comma makes an empty second item, which is refused by its place.
  EXPECT_EQ(Refusal({"VBEBENCH_DPMI_REFUSE=4F02:8021,"}).find("item 2: "),
            std::string("vbebench: VBEBENCH_DPMI_REFUSE: ").size());
}

// Any row transfer's name is taken here: the program knows the names, and
// refuses others with the ones this processor runs.
TEST(Settings, RowTransferNamesAreLeftToTheProgram) {
  Settings s;
  // An empty value is taken here, unlike the screenshot, trace and result names, and neither case
  // nor spelling is checked.
  for (const char* value : {"", "AVX2", "avx-2", "x"}) {
    ASSERT_EQ(ParseSettings({std::string("VBEBENCH_ROW_TRANSFER=") + value}, s), "") << value;
    EXPECT_EQ(s.RowTransfer, value);
  }
}

TEST(Settings, TheFirstBadEntryIsTheOneRefused) {
  // HEAP=1 is good, so the VBE entry is the first bad one; the later bad FRAMES entry is never
  // reported.
  EXPECT_EQ(Refusal({"VBEBENCH_HEAP=1", "VBEBENCH_VBE=no", "VBEBENCH_FRAMES=no"}).rfind("vbebench: VBEBENCH_VBE:", 0),
            0u);
}

TEST(Settings, FramesAndSecondsTogetherAreRefused) {
  // Whichever of the two comes first, the refusal is filed under SECONDS and names FRAMES.
  for (const auto& environment : {std::vector<std::string>{"VBEBENCH_FRAMES=5", "VBEBENCH_SECONDS=1"},
                                  std::vector<std::string>{"VBEBENCH_SECONDS=1.5", "VBEBENCH_FRAMES=1"}}) {
    const std::string refusal = Refusal(environment);
    EXPECT_EQ(refusal.rfind("vbebench: VBEBENCH_SECONDS: ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("VBEBENCH_FRAMES"), std::string::npos) << refusal;
  }
}

TEST(Settings, ARefusalStaysOneShortLineWhateverTheValueHolds) {
  // The first entry is the bad one. Its newline is written as \x0A, in two uppercase hexadecimal
  // digits, both in the name and in the value.
  const std::string refusal = Refusal({"VBEBENCH_TRACE\n2=x", "VBEBENCH_FRAMES=1\n2"});
  EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("VBEBENCH_TRACE\\x0A2"), std::string::npos) << refusal;

  // A newline, DEL and a double quote are escaped, the quote as \x22 so it cannot close the quoted
  // value early, and the 500 nines are cut so the line stays under 200 characters.
  const std::string frames = Refusal({"VBEBENCH_FRAMES=1\n2\x7F\"" + std::string(500, '9')});
  EXPECT_NE(frames.find("got \"1\\x0A2\\x7F\\x22999"), std::string::npos) << frames;
  EXPECT_LT(frames.size(), 200u) << frames;
}

TEST(Settings, ARepeatedNameCountsOnceButMustBeGoodEachTime) {
  Settings s;
  // The first VBEBENCH_FRAMES counts (3) and later ones do not change it, yet a bad later one is
  // still refused.
  EXPECT_EQ(ParseSettings({"VBEBENCH_FRAMES=3", "VBEBENCH_FRAMES=7"}, s), "");
  EXPECT_EQ(s.Frames, 3u);
  EXPECT_NE(Refusal({"VBEBENCH_FRAMES=3", "VBEBENCH_FRAMES=x"}), "");
}

}  // namespace
