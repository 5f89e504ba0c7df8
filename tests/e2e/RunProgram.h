// SPDX-License-Identifier: MIT
// End-to-end helpers: a scratch directory with a scene, and a run of a built
// program in it with a given environment and standard input.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace E2e {

struct RunResult {
  int ExitCode = -1;  // the exit code, or 128 + signal
  std::string Out;
  std::string Err;
};

// How standard input is given to a run: its text through a pipe written after
// the start, through a pipe filled and closed before the start, as a file, or
// not at all (/dev/null, or the descriptor closed).
enum class Input { Pipe, FilledPipe, File, Null, Closed };

// Runs program with args in dir. The environment is the test's own without
// any VBEBENCH_* entry, plus env. stdinText is fed to standard input and then
// closed.
RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir,
              const std::map<std::string, std::string>& env = {}, const std::string& stdinText = "");

// The same with standard input given as input says. With closedOutputs,
// standard output and standard error are closed too (Out and Err stay empty).
RunResult RunWith(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir,
                  const std::map<std::string, std::string>& env, const std::string& stdinText, Input input,
                  bool closedOutputs = false);

// A new empty directory under the system's temporary directory, removed with
// its contents when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A scratch directory holding the default scene made by vbebench-scene.
struct SceneDir : ScratchDir {
  SceneDir();
};

// Runs vbebench in dir.
RunResult RunBench(const std::filesystem::path& dir, const std::map<std::string, std::string>& env = {},
                   const std::string& stdinText = "");

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace E2e
