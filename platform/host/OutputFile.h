// SPDX-License-Identifier: MIT
// A file that a setting or an argument names for a program to write (the
// machine's result file, trace, samples log and screenshot; the report
// tool's chart; the scene tool's files). Each is judged before anything
// runs, so that a path that cannot take the output is refused at once rather
// than after the work; no open ever blocks (a FIFO that no process reads is
// refused). A file that does not exist yet is made only when the first
// record goes out, so a run that ends before its output is due leaves
// nothing behind, and a file that exists is not touched until then. Records
// go out whole or not at all; a file replaced whole is written beside it and
// renamed over it. Shared by the three programs (vbebench, vbebench-report,
// vbebench-scene); not for use above the platform.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// How the file takes what is written.
enum class OutputUse : uint8_t {
  Append,      // records appended to what the file holds (the result file)
  StartEmpty,  // records from an empty file: cut to nothing at the first record (the trace)
  Replace,     // written whole beside the file and renamed over it (the screenshot, the samples log)
};

// The name that starts every line told ("vbebench" unless set).
void OutputProgram(std::string_view name);
const std::string& OutputProgramName();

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
// take the output, else the refusal's line ("PROGRAM: SETTING: cannot ...").
// A path that exists is opened for writing without blocking and without being
// changed: a FIFO or a character device with a reader (/dev/null, a pipe into
// gzip) takes records; a directory, a read-only file (no write permission
// bit, also for root) or a FIFO without a reader is refused. A path that does
// not exist needs a directory that exists and can be written. For Replace,
// the path must be, or be able to become, a regular file. file is closed
// first, then set up for the path.
std::string OutputOpen(OutputFile& file, std::string_view setting, const std::string& path, OutputUse use);

// Why path cannot take an output used so, as OutputOpen judges it, without
// opening anything; empty when it can.
std::string OutputJudge(const std::string& path, OutputUse use);

// Writes one record (whole lines, ending in a line break), whole or not at
// all: one write() at the end of the file; when it fails or comes up short,
// a regular file is cut back to the size it had before. A file that does not
// end in a line break (a record cut by hand or by an older program) gets one
// before the first record, so that no record is glued to another. 0 when the
// record went out, else the errno of the failure.
int OutputRecord(OutputFile& file, std::string_view record);

// The target of setting: the variable or option that names it, and its path.
struct OutputTarget {
  std::string Setting;
  std::string Path;
};

// Judged together at start: two targets that are one file (the same path,
// a hard link, a symbolic link, or the same new name in one directory), or a
// target that is the regular file standard output writes to, would spoil
// each other. Only regular files and names still to be made count: a FIFO or
// a device (/dev/null) takes any number of writers. An empty text when every
// target is a file of its own, else the refusal's line: "PROGRAM: A and B
// name the same file: "P" and "Q"", or "PROGRAM: A names the file that
// standard output writes to: "P"".
std::string OutputsDistinct(const std::vector<OutputTarget>& targets, bool standardOutput);

// Whether two paths are one file as OutputsDistinct judges it.
bool OutputSameFile(const std::string& a, const std::string& b);

// A new file beside a target, to be renamed over it once it is whole: named
// ".vbebench-XXXXXX" (a fixed length, so that any name that can be written
// has a temporary that can), in the target's directory, which is held open
// (so that a path of any length works); a symbolic link at the target is
// followed, so the link stays and its file is replaced. The temporary gets
// the mode the target had, or, for a new file, what the umask leaves of 0666.
struct OutputTemporary {
  int DirectoryFd = -1;
  int Fd = -1;              // open for reading and writing, not appending
  std::string Directory;    // the directory's path ("." for the current one)
  std::string Name;         // the target's name in it
  char Temporary[20] = {};  // the temporary's name in it
  bool KeepMode = false;    // the target existed: its mode is given to the temporary
  mode_t Mode = 0;
  bool Sync = false;          // the bytes reach the disk before the rename (fsync)
  std::atomic<int> Stage{0};  // 0 none, 1 made, 2 being put in place or removed, 3 done
};

// Makes the temporary for path. 0, or the errno.
int OutputTemporaryMake(OutputTemporary& temporary, const std::string& path);

// The temporary's full path (for a program that writes it itself).
std::string OutputTemporaryPath(const OutputTemporary& temporary);

// Puts the temporary in place: its mode, its bytes to disk when Sync, closed,
// renamed over the target. A failure removes it. 0, or the errno. Also
// async-signal-safe, and safe to call again from a signal handler that
// interrupted a call.
int OutputTemporaryCommit(OutputTemporary& temporary);

// Removes the temporary, if there is one. Async-signal-safe.
void OutputTemporaryDiscard(OutputTemporary& temporary);

// For a tool: SIGINT, SIGTERM and SIGHUP (those not ignored) remove the
// temporaries given (at most four, kept for the process) before the signal
// ends the program as it does by default.
void OutputDiscardOnEndingSignals(std::initializer_list<OutputTemporary*> temporaries);

// Writes bytes to path whole or not at all: into temporary, made beside the
// path (OutputTemporaryMake; its Sync as set), then renamed over it. A
// failure leaves the earlier file as it was and no temporary. 0, or the
// errno.
int OutputWriteWhole(OutputTemporary& temporary, const std::string& path, std::string_view bytes);

// For Replace: the bytes written whole over the file (OutputWriteWhole).
// 0, or the errno.
int OutputReplace(const OutputFile& file, std::string_view bytes);

// The line that reports a failed write: "PROGRAM: SETTING: cannot write
// "PATH": WHY".
std::string OutputFailureLine(const OutputFile& file, std::string_view why);

// Standard output as the tools check it, as GNU programs do: once at exit,
// every write to it must have gone out. Installs the check (atexit); a
// failure is told in one line, "PROGRAM: cannot write standard output: WHY",
// and the exit code becomes 74. SIGPIPE is ignored, so that a closed pipe is
// such a failure rather than a silent death.
void OutputCheckStandardOutputAtExit();

// A write to standard output that failed with error, noted for the check at
// exit (stdio forgets why by then).
void OutputStandardOutputFailed(int error);

// Closes the file; one that this run made and that holds no record is
// removed. Safe to call more than once.
void OutputClose(OutputFile& file);

}  // namespace Platform
