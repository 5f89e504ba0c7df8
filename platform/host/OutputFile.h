// SPDX-License-Identifier: MIT
// Inside the machine: a file that a setting names for the machine to write
// (the result file, the trace, the screenshot). Each is judged when the
// machine powers on, before anything runs, so that a path that cannot take
// the output is refused at once rather than after the run; no open ever
// blocks (a FIFO that no process reads is refused). A file that does not
// exist yet is made only when the first record goes out, so a run that ends
// before its output is due leaves nothing behind, and a file that exists is
// not touched until then. Records go out whole or not at all. Not for use
// above the platform.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// How the file takes what is written.
enum class OutputUse : uint8_t {
  Append,      // records appended to what the file holds (the result file)
  StartEmpty,  // records from an empty file: cut to nothing at the first record (the trace)
  Replace,     // one picture, written beside the file and renamed over it (the screenshot)
};

struct OutputFile {
  std::string Setting;  // the variable that names the file, for the lines on standard error
  std::string Path;
  OutputUse Use = OutputUse::Append;
  int Fd = -1;           // open once judged (a file that existed) or once the first record went out
  bool Regular = false;  // the file is a regular file: records can be taken back
  bool Started = false;  // the first record has gone out (or was tried)
  bool Created = false;  // this run made the file
  off_t Kept = 0;        // a made file: the bytes of whole records it holds
};

// Judges path as the target of setting, at power-on: an empty text when it can
// take the output, else the refusal's line ("vbebench: SETTING: cannot ...").
// A path that exists is opened for writing without blocking and without being
// changed: a FIFO or a character device with a reader (/dev/null, a pipe into
// gzip) takes records; a directory, a read-only file (no write permission
// bit, also for root) or a FIFO without a reader is refused. A path that does
// not exist needs a directory that exists and can be written. For Replace,
// the path must be, or be able to become, a regular file. file is closed
// first, then set up for the path.
std::string OutputOpen(OutputFile& file, std::string_view setting, const std::string& path, OutputUse use);

// Writes one record (whole lines, ending in a line break), whole or not at
// all: one write() at the end of the file; when it fails or comes up short,
// a regular file is cut back to the size it had before. A file that does not
// end in a line break (a record cut by hand or by an older program) gets one
// before the first record, so that no record is glued to another. 0 when the
// record went out, else the errno of the failure.
int OutputRecord(OutputFile& file, std::string_view record);

// For Replace: the bytes into a new file beside the path, which is then
// renamed over it (a link is followed; the earlier file's permissions are
// kept). A failure leaves the earlier file as it was. 0, or the errno.
int OutputReplace(const OutputFile& file, std::string_view bytes);

// The line that reports a failed write: "vbebench: SETTING: cannot write
// "PATH": WHY".
std::string OutputFailureLine(const OutputFile& file, std::string_view why);

// Tells a failed write that the run survives (a trace line, a screenshot):
// the status line out of the way, the failure's line on standard error, and
// the failure remembered for the program's end (exit code 74).
void OutputReportFailure(const OutputFile& file, std::string_view why);

// True once OutputReportFailure has told a failure, since the last
// OutputForgetFailures (the machine's power-on).
bool OutputSomeFailed();
void OutputForgetFailures();

// Closes the file; one that this run made and that holds no record is
// removed. Safe to call more than once.
void OutputClose(OutputFile& file);

}  // namespace Platform
