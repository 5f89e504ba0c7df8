// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/TestMachine.h"
#include "video13h/Video13h.h"

namespace {

using Video13h::ClipWindow;

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override { TestMachine::Fresh(); }
};

// Arguments are corners given as x1, y1, x2, y2; each is clamped to 0..319 or 0..199 before the
// pair is ordered. (400, 0, 500, 10) clamps both x values to 319, giving one column. (-10, -20,
// -1, -2) clamps everything to 0, giving the single pixel at the origin.
TEST_F(PagesTest, SetClipWindowClampsThenOrdersTheCorners) {
  struct Case {
    int16_t X1, Y1, X2, Y2;      // arguments
    // ClipWindow stores X1, X2, Y1, Y2, which is not the argument order.
    int16_t WX1, WX2, WY1, WY2;  // resulting ClipWindow, field order
  };
  const Case cases[] = {
      {-5, -5, 400, 300, 0, 319, 0, 199},
      {300, 150, 10, 20, 10, 300, 20, 150},
      {310, 0, 290, 199, 290, 310, 0, 199},
      {400, 0, 500, 10, 319, 319, 0, 10},  // wholly right of the page: one column
      {5, 7, 5, 7, 5, 5, 7, 7},            // one pixel
      {-32768, 32767, 32767, -32768, 0, 319, 0, 199},
      {-10, -20, -1, -2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Video13h::SetClipWindow(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(ClipWindow.X1, c.WX1) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2;
    EXPECT_EQ(ClipWindow.X2, c.WX2) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2;
    EXPECT_EQ(ClipWindow.Y1, c.WY1) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2;
    EXPECT_EQ(ClipWindow.Y2, c.WY2) << c.X1 << "," << c.Y1 << "," << c.X2 << "," << c.Y2;
  }
}

TEST_F(PagesTest, OpenPageTakesAClearedPageAndMakesItActive) {
  // Leave a block full of non-zero bytes behind, so a page that reuses its
  // memory shows whether it was cleared.
  void* used = Platform::HeapAlloc(Video13h::PageBytes);
  std::memset(used, 0xA5, Video13h::PageBytes);
  Platform::HeapFree(used, Video13h::PageBytes);

  const int32_t freeBefore = Platform::MemAvail();
  Video13h::PageBuffer* page = nullptr;
  Video13h::OpenPage(page);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Video13h::ActivePage, page);
  // Opening takes exactly one 320x200 page, 64000 bytes, from the heap.
  EXPECT_EQ(Platform::MemAvail(), freeBefore - 64000);
  for (const uint8_t byte : *page) ASSERT_EQ(byte, 0);

  Video13h::PageBuffer* const opened = page;
  Video13h::ClosePage(page);
  EXPECT_EQ(page, opened);                      // the owner's variable is left alone
  EXPECT_EQ(Video13h::ActivePage, opened);      // and so is the active page
  EXPECT_EQ(Platform::MemAvail(), freeBefore);  // the block is back
}

// OpenPage refuses any non-null page variable and ClosePage does not reset it. An owner must
// therefore null its variable before opening again.
TEST_F(PagesTest, OpeningAnOpenPageOrClosingANullPageEndsTheProgram) {
  Video13h::PageBuffer* page = nullptr;
  Video13h::OpenPage(page);
  // Discards earlier output, so the check below sees only the error line.
  Platform::ConsoleTakeCaptured();
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::OpenPage(page); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: Trying to open an already existing page!\n");

  // Closed but not reset by its owner: still refused.
  TestMachine::Fresh();
  page = nullptr;
  Video13h::OpenPage(page);
  Video13h::ClosePage(page);
  Platform::ConsoleTakeCaptured();
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::OpenPage(page); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: Trying to open an already existing page!\n");

  TestMachine::Fresh();
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Video13h::ClosePage(nullptr); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: Trying to close an already closed page!\n");
}

// A heap of 63999 bytes is one byte short of a page. The allocation ends the program with run-time
// error 203, and the empty trace shows no video mode was set.
TEST_F(PagesTest, OpenPageOnAnExhaustedHeapIsRunTimeError203WithoutAModeSet) {
  Platform::Settings settings = TestMachine::DefaultSettings();
  settings.HeapSize = 63999;
  TestMachine::Fresh(settings);
  Video13h::PageBuffer* page = nullptr;
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::OpenPage(page); }), 203);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Runtime error 203 at 0000:0000.\n");
  EXPECT_EQ(Platform::TraceTakeKept(), "");
}

// SystemError switches to text mode through interrupt 10h with AX 3, then prints its one-line
// message and ends with exit code 1.
TEST_F(PagesTest, SystemErrorSetsTextModeThenWritesOneLineCutTo255Characters) {
  // Drops earlier trace lines, so only the error's own calls are compared.
  Platform::TraceTakeKept();
  EXPECT_EQ(TestMachine::ExitCodeOf([] { Video13h::SystemError("Something broke."); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: Something broke.\n");
  EXPECT_EQ(Platform::TraceTakeKept(), "int 10 ax=0003 bx=0000 cx=0000 dx=0000 es=0000 di=0000\nmode 0003\n");
  EXPECT_EQ(Platform::AdapterMode(), 3);

  // 259 characters in all; the output keeps the first 255, which are the 250 a's and bcdef.
  const std::string longMessage = std::string(250, 'a') + "bcdefghij";
  EXPECT_EQ(TestMachine::ExitCodeOf([&] { Video13h::SystemError(longMessage); }), 1);
  EXPECT_EQ(Platform::ConsoleTakeCaptured(), "Video13hSystemError at: " + longMessage.substr(0, 255) + "\n");
}

}  // namespace
