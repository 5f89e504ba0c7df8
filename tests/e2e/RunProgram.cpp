// SPDX-License-Identifier: MIT
#include "e2e/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The process's own environment, which RunWith walks to build the child's.
extern char** environ;

namespace E2e {

RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir,
              const std::map<std::string, std::string>& env, const std::string& stdinText) {
  return RunWith(program, args, dir, env, stdinText, Input::Pipe);
}

namespace {

// Writes all of text to fd; false when it could not.
bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  // Loops because write may take only part of the text. A return of 0 or -1 stops it with false;
  // with SIGPIPE ignored, this includes EPIPE once the reader is gone. Empty text writes nothing
  // and gives true.
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

RunResult RunWith(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& dir,
                  const std::map<std::string, std::string>& env, const std::string& stdinText, Input input,
                  bool closedOutputs) {
  // The child's environment is built from the inherited entries first, skipping any VBEBENCH_
  // entry and any whose name env sets, then env's own entries in the map's sorted order. An entry
  // without '=' is compared whole.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // env's entries take the place of the test's own of the same name.
    if (entry.rfind("VBEBENCH_", 0) != 0 && env.count(entry.substr(0, entry.find('='))) == 0) {
      envStrings.push_back(entry);
    }
  }
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  // envp and argv point into envStrings and argStrings, so those vectors must not change until
  // execve.
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  // Ignored in the parent so that writing to a child that already closed its standard input fails
  // with EPIPE instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  int given = in[0];  // what becomes standard input; -1: closed
  // FilledPipe writes all the text before fork, so it has to fit in the pipe's buffer. The write
  // end is then closed, and in[1] = -1 tells the later write step to skip it.
  if (input == Input::FilledPipe) {
    if (!WriteAll(in[1], stdinText)) throw std::runtime_error("stdin too long for a pipe");
    close(in[1]);
    in[1] = -1;
  } else if (input == Input::File) {
    // File mode leaves stdin.bytes behind in dir, the directory the program runs in.
    const std::filesystem::path file = dir / "stdin.bytes";
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !WriteAll(fd, stdinText)) throw std::runtime_error("stdin file");
    close(fd);
    given = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  } else if (input == Input::Null) {
    given = open("/dev/null", O_RDONLY | O_CLOEXEC);
  } else if (input == Input::Closed) {
    given = -1;
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // The descriptors opened above are close-on-exec; the copy dup2 puts on 0 does not carry that
    // flag, so only descriptor 0 survives execve.
    if (given >= 0) {
      dup2(given, 0);
    } else {
      close(0);
    }
    dup2(out[1], 1);
    dup2(err[1], 2);
    // After these closes, and the loop below closing out[1] and err[1], no write end stays open in
    // the child, so the parent reads end-of-file at once.
    if (closedOutputs) {
      close(1);
      close(2);
    }
    // Descriptors 0 to 2 are kept in case a pipe end landed on one of them.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
      if (fd > 2) close(fd);
    }
    // 126 and 127 reach the caller as ExitCode, which tells a failed chdir from a failed execve.
    if (chdir(dir.c_str()) != 0) _exit(126);
    // An ignored signal stays ignored across execve, so the default is put back for the program.
    signal(SIGPIPE, SIG_DFL);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent drops its copies of the child's ends; otherwise the output pipes would never reach
  // end-of-file.
  close(in[0]);
  if (given != in[0] && given >= 0) close(given);
  close(out[1]);
  close(err[1]);

  // Standard input goes in whole (it is small), then closes.
  if (in[1] >= 0) {
    // The result is ignored: a child that exits without reading still has its output and exit code
    // collected below.
    if (input == Input::Pipe) WriteAll(in[1], stdinText);
    close(in[1]);
  }

  RunResult result;
  // Both pipes are read together, so a child filling one while the other waits cannot stall. A
  // read of 0, including after POLLHUP, or an error retires that descriptor.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    // A failed poll, such as one interrupted by a signal, ends the collection early.
    if (poll(fds, 2, -1) < 0) break;
    for (auto& f : fds) {
      if (f.fd < 0 || f.revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(f.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(f.fd);
        f.fd = -1;
        --open;
      } else {
        (f.fd == out[0] ? result.Out : result.Err).append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // For example, a death by SIGKILL (9) gives 137.
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vbebench-XXXXXX").string();
  // mkdtemp replaces the six X's in place and creates the directory with owner-only access.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // Every error is swallowed, so the destructor never throws.
  std::error_code ignored;
  // Restore write permission on anything a test made read-only, then remove.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

SceneDir::SceneDir() {
  // The base is built first, so Path() is already valid. The tool gets the directory both as its
  // argument and as its working directory, and its standard error goes into the exception.
  const RunResult made = Run(VBEBENCH_SCENE_EXE, {Path().string()}, Path());
  if (made.ExitCode != 0) throw std::runtime_error("vbebench-scene failed: " + made.Err);
}

RunResult RunBench(const std::filesystem::path& dir, const std::map<std::string, std::string>& env,
                   const std::string& stdinText) {
  // No arguments: the benchmark is set up only through env.
  return Run(VBEBENCH_EXE, {}, dir, env, stdinText);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Missing parent directories are made first, so a file can be put where a test removed its
  // directory.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace E2e
