// SPDX-License-Identifier: MIT
#include "platform/host/Terminal.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace Platform {

namespace {

// The terminal as it was before the switch, and as the switch makes it. Both
// written once before wantedFd is set; read in signal handlers.
termios savedMode{};
termios rawMode{};
// The terminal that the program has switched (until TerminalRestore), and the
// one that is switched now (not while a stop has put it back).
std::atomic<int> wantedFd{-1};
std::atomic<int> rawFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void SetMode(int fd, const termios& mode) {
  const int savedErrno = errno;
  while (tcsetattr(fd, TCSANOW, &mode) != 0 && errno == EINTR) {
  }
  errno = savedErrno;
}

}  // namespace

bool TerminalMakeRaw(int fd) {
  if (isatty(fd) == 0) return false;
  if (wantedFd.load() >= 0) return true;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  savedMode = mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  mode.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  rawMode = mode;
  // Marked before the switch, so that a signal arriving in between restores.
  wantedFd.store(fd);
  rawFd.store(fd);
  if (tcsetattr(fd, TCSANOW, &mode) != 0) {
    rawFd.store(-1);
    wantedFd.store(-1);
    return false;
  }
  return true;
}

void TerminalRestore() {
  wantedFd.store(-1);
  TerminalSuspend();
}

void TerminalSuspend() {
  const int fd = rawFd.exchange(-1);
  if (fd >= 0) SetMode(fd, savedMode);
}

void TerminalResume() {
  const int fd = wantedFd.load();
  if (fd < 0 || tcgetpgrp(fd) != getpgrp()) return;
  rawFd.store(fd);
  SetMode(fd, rawMode);
}

}  // namespace Platform
