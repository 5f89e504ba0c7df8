// SPDX-License-Identifier: MIT
#include "platform/host/Terminal.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace Platform {

namespace {

// The device's state; read in signal handlers.
struct TerminalState {
  // The terminal as it was before the switch, and as the switch makes it.
  // Both written once before WantedFd is set.
  termios SavedMode{};
  termios RawMode{};
  // The terminal that the program has switched (until TerminalRestore), and
  // the one that is switched now (not while a stop has put it back).
  std::atomic<int> WantedFd{-1};
  std::atomic<int> RawFd{-1};
};
static_assert(std::atomic<int>::is_always_lock_free);

TerminalState terminal;

void SetMode(int fd, const termios& mode) {
  const int savedErrno = errno;
  while (tcsetattr(fd, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
  errno = savedErrno;
}

}  // namespace

bool TerminalMakeRaw(int fd) {
  if (isatty(fd) == 0) return false;
  if (terminal.WantedFd.load() >= 0) return true;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  terminal.SavedMode = mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  mode.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  terminal.RawMode = mode;
  // Marked before the switch, so that a signal arriving in between restores.
  terminal.WantedFd.store(fd);
  terminal.RawFd.store(fd);
  if (tcsetattr(fd, TCSANOW, &mode) != 0) {
    terminal.RawFd.store(-1);
    terminal.WantedFd.store(-1);
    return false;
  }
  return true;
}

void TerminalRestore() {
  terminal.WantedFd.store(-1);
  TerminalSuspend();
}

void TerminalSuspend() {
  const int fd = terminal.RawFd.exchange(-1);
  if (fd >= 0) SetMode(fd, terminal.SavedMode);
}

void TerminalResume() {
  const int fd = terminal.WantedFd.load();
  if (fd < 0 || tcgetpgrp(fd) != getpgrp()) return;
  terminal.RawFd.store(fd);
  SetMode(fd, terminal.RawMode);
}

}  // namespace Platform
