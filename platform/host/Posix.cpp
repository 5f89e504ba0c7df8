// SPDX-License-Identifier: MIT
#include "platform/host/Posix.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

namespace {

// Reads clock id as one count of nanoseconds: seconds times Second plus the nanosecond part, so 2
// s and 500 ns give 2000000500.
int64_t Nanoseconds(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<int64_t>(t.tv_sec) * Second + t.tv_nsec;
}

}  // namespace

int WriteAll(int fd, const char* bytes, std::size_t size, std::atomic<std::size_t>* sent) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    // An interrupted write sent nothing, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    // A write that sends nothing would loop forever, so it ends the loop as EIO.
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    if (sent != nullptr) sent->fetch_add(static_cast<std::size_t>(n));
  }
  return 0;
}

int64_t MonotonicNs() { return Nanoseconds(CLOCK_MONOTONIC); }

EverySignalBlocked::EverySignalBlocked() {
  sigset_t all;
  sigfillset(&all);
  // previous_ keeps the mask from before, which the destructor puts back.
  pthread_sigmask(SIG_BLOCK, &all, &previous_);
}

EverySignalBlocked::~EverySignalBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace Platform
