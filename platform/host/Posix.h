// SPDX-License-Identifier: MIT
// The host's POSIX services that the devices share, each written once: a
// write that sends everything, the monotonic clock, and a thread that takes
// no signals.
#pragma once
#include <signal.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>

namespace Platform {

// Writes size bytes to fd, again after an interrupted or a partial write.
// 0 when every byte went out; else the errno of the write that failed (EIO
// for one that wrote nothing). With sent, each write adds its count to it as
// it goes, so that a signal handler knows what is out already.
// Async-signal-safe.
int WriteAll(int fd, const char* bytes, std::size_t size, std::atomic<std::size_t>* sent = nullptr);

// A second of the clock below, in nanoseconds.
constexpr int64_t Second = 1'000'000'000;

// The monotonic clock, in nanoseconds: read from the vDSO, no system call.
int64_t MonotonicNs();

// Blocks every signal on the calling thread while it lives, and then puts the
// thread's mask back; a thread started meanwhile inherits the full mask.
class EverySignalBlocked {
 public:
  EverySignalBlocked();
  ~EverySignalBlocked();
  EverySignalBlocked(const EverySignalBlocked&) = delete;
  EverySignalBlocked& operator=(const EverySignalBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Starts a thread as std::thread does (and throws std::system_error as it
// does when none can be started), with every signal blocked on it: signals
// reach the program's thread and its handlers only.
template <typename Function, typename... Args>
std::thread StartThreadWithoutSignals(Function&& function, Args&&... args) {
  const EverySignalBlocked blocked;
  return std::thread(std::forward<Function>(function), std::forward<Args>(args)...);
}

}  // namespace Platform
