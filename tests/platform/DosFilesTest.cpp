// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/TestMachine.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using Platform::DosFile;
using Platform::IoCheck;

// A scratch directory that is the current directory while the test runs.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The machine is powered on first, so each test starts from a fresh machine as well as a new
    // directory.
    TestMachine::Fresh();
    std::string pattern = (fs::temp_directory_path() / "vbebench-dosfiles-XXXXXX").string();
    // Throwing from SetUp fails the test before any body runs.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir = pattern;
    // The old directory is saved so TearDown can go back to it before the scratch directory is
    // removed.
    previous = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    // Going back first keeps the process from sitting in a directory that is about to be deleted;
    // errors in the removal are ignored.
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  void Write(const fs::path& relative, const std::string& bytes) {
    // The paths are built from dir, not the current directory, so Write works whatever directory
    // is current.
    fs::create_directories((dir / relative).parent_path());
    std::ofstream out(dir / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // Opens (tested) and returns the pending code, 0 when the file opened.
  uint16_t OpenCode(DosFile& file, std::string_view name) {
    // Tested mode keeps a failure as a pending code instead of ending the program; IoResult reads
    // that code and clears it.
    Platform::FileOpen(file, name, IoCheck::Tested);
    return Platform::IoResult();
  }

  // The whole content of an open file, read through the file layer.
  std::string Content(DosFile& file) {
    std::string bytes(Platform::FileSize(file, IoCheck::Fatal), '\0');
    Platform::FileSeek(file, 0, IoCheck::Fatal);
    // The count is a uint16_t, so this reads a whole file only when it is under 65536 bytes.
    Platform::FileRead(file, bytes.data(), static_cast<uint16_t>(bytes.size()), IoCheck::Fatal);
    return bytes;
  }

  fs::path dir;
  fs::path previous;
};

TEST_F(DosFilesTest, NamesMatchExactlyOrElseWithoutRegardToCase) {
  Write("PAL/QUILX.PAL", "upper");
  Write("gfx/quilx1-1.clb", "lower");
  Write("Title/Title1.Clb", "mixed");
  Write("x/a.txt", "small a");
  // a.txt and A.TXT are two files only on a case-sensitive file system; the cases below then check
  // that the exact spelling wins.
  Write("x/A.TXT", "big A");
  const struct {
    std::string Name;
    std::string Content;
  } cases[] = {
      {".\\PAL\\QUILX.PAL", "upper"},
      {"PAL\\QUILX.PAL", "upper"},
      {".\\pal\\quilx.pal", "upper"},
      {".\\GFX\\QUILX1-1.CLB", "lower"},
      {".\\gfx\\quilx1-1.clb", "lower"},
      {".\\TITLE\\TITLE1.CLB", "mixed"},
      {".\\.\\PAL\\..\\pal\\QUILX.pal", "upper"},
      {".\\x\\a.txt", "small a"},  // an exact match wins over one in another case
      {".\\x\\A.TXT", "big A"},
      {(dir / "PAL" / "QUILX.PAL").string(), "upper"},  // rooted names, once "/" becomes "\"
  };
  // c is a copy, so changing the slashes leaves the table as written.
  for (auto c : cases) {
    // Only the rooted name contains "/", and it becomes "\" here, the separator the file layer
    // takes.
    for (char& ch : c.Name) ch = ch == '/' ? '\\' : ch;
    DosFile file;
    ASSERT_EQ(OpenCode(file, c.Name), 0) << c.Name;
    EXPECT_EQ(Content(file), c.Content) << c.Name;
    Platform::FileClose(file, IoCheck::Fatal);
  }
}

TEST_F(DosFilesTest, FailedOpensGiveTheDosErrorCode) {
  Write("PAL/QUILX.PAL", "palette");
  Write("ro/R.CLB", "read only");
  ASSERT_EQ(::chmod((dir / "ro" / "R.CLB").c_str(), 0444), 0);
  Write("ro/N.CLB", "no bits");
  // Mode 0 leaves no permission at all; like the read-only file, it is expected to give code 5.
  ASSERT_EQ(::chmod((dir / "ro" / "N.CLB").c_str(), 0), 0);
  // A named pipe is neither a regular file nor a directory; its case expects 5.
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0666), 0);
  fs::create_symlink(dir / "PAL" / "QUILX.PAL", dir / "LINK.PAL");
  // The dangling link points at a name that was never made, so it expects 2, the same as a missing
  // file; the link to a real file opens.
  fs::create_symlink(dir / "GONE", dir / "DANGLING");

  const struct {
    const char* Name;
    uint16_t Code;
  } cases[] = {
      {".\\PAL\\NONE.PAL", 2},
      {".\\NONE\\QUILX.PAL", 3},
      {".\\PAL\\QUILX.PAL\\X", 3},
      {".\\PAL", 5},
      {".\\ro\\R.CLB", 5},
      {".\\ro\\N.CLB", 5},
      {".\\PIPE", 5},
      {"\\dev\\null", 5},
      {".\\DANGLING", 2},
      {"", 2},
      {".\\PAL\\", 2},
      {".\\PAL/QUILX.PAL", 2},
      {".\\LINK.PAL", 0},
  };
  for (const auto& c : cases) {
    DosFile file;
    EXPECT_EQ(OpenCode(file, c.Name), c.Code) << c.Name;
    // A failed open leaves Handle negative, and a successful one makes it non-negative.
    EXPECT_EQ(file.Handle >= 0, c.Code == 0) << c.Name;
    if (c.Code == 0) Platform::FileClose(file, IoCheck::Fatal);
  }

  // Refusing a read-only file left it as it was.
  struct stat st {};
  // The stat check shows the refused open left the mode (0444) and the 9 bytes of "read only"
  // unchanged.
  ASSERT_EQ(::stat((dir / "ro" / "R.CLB").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(st.st_size, 9);
}

TEST_F(DosFilesTest, SizeSeekReadAndEndOfFile) {
  Write("F.BIN", "0123456789");
  DosFile file;
  ASSERT_EQ(OpenCode(file, "F.BIN"), 0);
  EXPECT_EQ(Platform::FileSize(file, IoCheck::Tested), 10u);
  char buffer[8] = {};
  Platform::FileRead(file, buffer, 4, IoCheck::Tested);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_FALSE(Platform::FileEof(file, IoCheck::Tested));
  Platform::FileSeek(file, 8, IoCheck::Tested);
  Platform::FileRead(file, buffer, 2, IoCheck::Tested);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_TRUE(Platform::FileEof(file, IoCheck::Tested));
  // A read of zero bytes at the end sets no code.
  Platform::FileRead(file, buffer, 0, IoCheck::Tested);  // nothing asked, nothing wrong
  EXPECT_EQ(Platform::IoResult(), 0);

  Platform::FileRead(file, buffer, 1, IoCheck::Tested);  // at the end
  EXPECT_EQ(Platform::IoResult(), 100);
  EXPECT_EQ(Platform::IoResult(), 0);  // the query cleared it

  // Seeking past the end succeeds; only a later read fails, and Eof is already true.
  Platform::FileSeek(file, 100, IoCheck::Tested);  // beyond the end: allowed, reads fail
  EXPECT_EQ(Platform::IoResult(), 0);
  EXPECT_TRUE(Platform::FileEof(file, IoCheck::Tested));
  Platform::FileSeek(file, 7, IoCheck::Tested);
  // From position 7 only "789" is left, so a read of 5 gets 3 bytes and sets 100.
  Platform::FileRead(file, buffer, 5, IoCheck::Tested);  // 3 of 5
  EXPECT_EQ(Platform::IoResult(), 100);
  Platform::FileClose(file, IoCheck::Tested);
  EXPECT_EQ(Platform::IoResult(), 0);
}

TEST_F(DosFilesTest, APendingErrorOutlivesLaterSuccessesAndReadsOfAnUnopenedFileFail) {
  Write("F.BIN", "abc");
  DosFile missing;
  Platform::FileOpen(missing, "NONE.BIN", IoCheck::Tested);
  DosFile file;
  Platform::FileOpen(file, "F.BIN", IoCheck::Tested);
  char byte = 'x';
  Platform::FileRead(file, &byte, 1, IoCheck::Tested);
  EXPECT_EQ(byte, 'a');
  // Only the first failure is kept until IoResult is called; the open and read that succeeded
  // afterwards do not replace it.
  EXPECT_EQ(Platform::IoResult(), 2);  // the failed open, not cleared by the successes

  Platform::FileRead(missing, &byte, 1, IoCheck::Tested);
  EXPECT_EQ(Platform::IoResult(), 103);
  EXPECT_EQ(byte, 'a');
  Platform::FileClose(file, IoCheck::Tested);
  // The first close succeeds and the second finds the file closed; 103 is pending because the
  // IoResult call above cleared the earlier code.
  Platform::FileClose(file, IoCheck::Tested);  // closed twice
  EXPECT_EQ(Platform::IoResult(), 103);
}

TEST_F(DosFilesTest, FatalOperationsEndTheProgramWithTheFaultReport) {
  Write("F.BIN", "abc");
  const struct {
    const char* What;
    std::function<void()> Body;
    int Code;
  } cases[] = {
      {"short read",
       [] {
         DosFile f;
         Platform::FileOpen(f, "F.BIN", IoCheck::Fatal);
         char b[4];
         Platform::FileRead(f, b, 4, IoCheck::Fatal);
       },
       100},
      {"read unopened",
       [] {
         DosFile f;
         char b;
         Platform::FileRead(f, &b, 1, IoCheck::Fatal);
       },
       103},
      {"eof unopened",
       [] {
         DosFile f;
         Platform::FileEof(f, IoCheck::Fatal);
       },
       103},
      {"close unopened",
       [] {
         DosFile f;
         Platform::FileClose(f, IoCheck::Fatal);
       },
       103},
      {"open missing",
       [] {
         DosFile f;
         Platform::FileOpen(f, "NONE.BIN", IoCheck::Fatal);
       },
       2},
      {"open missing directory",
       [] {
         DosFile f;
         Platform::FileOpen(f, "NONE\\F.BIN", IoCheck::Fatal);
       },
       3},
  };
  for (const auto& c : cases) {
    TestMachine::Fresh();
    char report[64];
    // %03d pads the code, so 2 is reported as "002".
    std::snprintf(report, sizeof report, "Runtime error %03d at 0000:0000.\n", c.Code);
    EXPECT_EQ(TestMachine::ExitCodeOf(c.Body), c.Code) << c.What;
    EXPECT_EQ(Platform::ConsoleTakeCaptured(), report) << c.What;
  }
}

TEST_F(DosFilesTest, AFileThatShrinksWhileOpenFailsTheReadInsteadOfWaiting) {
  Write("F.BIN", std::string(1000, 'z'));
  DosFile file;
  ASSERT_EQ(OpenCode(file, "F.BIN"), 0);
  // Truncating the file on disk while it is open leaves 10 bytes where 1000 were.
  ASSERT_EQ(::truncate((dir / "F.BIN").c_str(), 10), 0);
  std::string buffer(100, '\0');
  Platform::FileRead(file, buffer.data(), 100, IoCheck::Tested);
  // The read of 100 finds 10 bytes and is expected to fail with 100 rather than wait for the rest.
  EXPECT_EQ(Platform::IoResult(), 100);
  Platform::FileClose(file, IoCheck::Fatal);
}

TEST_F(DosFilesTest, SizesMustFitIn32Bits) {
  const auto sparse = [&](const char* name, off_t size) {
    // ftruncate makes a sparse file of the wanted length whose unwritten bytes read as zero, so no
    // real data has to be written.
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  };
  sparse("BIG.BIN", off_t{1} << 32);
  sparse("MOST.BIN", (off_t{1} << 32) - 1);
  DosFile file;
  // 2^32 bytes is one too many for a 32-bit size and is refused with 5; the failed open leaves
  // file ready for the next one.
  EXPECT_EQ(OpenCode(file, "BIG.BIN"), 5);
  ASSERT_EQ(OpenCode(file, "MOST.BIN"), 0);
  EXPECT_EQ(Platform::FileSize(file, IoCheck::Fatal), 0xFFFFFFFFu);
  // Seeking to 0xFFFFFFFE and reading one byte leaves the position at 0xFFFFFFFF, which equals the
  // size, so Eof is true.
  Platform::FileSeek(file, 0xFFFFFFFEu, IoCheck::Fatal);
  char byte = 'x';
  Platform::FileRead(file, &byte, 1, IoCheck::Fatal);
  EXPECT_EQ(byte, 0);
  EXPECT_TRUE(Platform::FileEof(file, IoCheck::Fatal));
  Platform::FileClose(file, IoCheck::Fatal);
}

}  // namespace
