#include "platform/Terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/Keyboard.h"
#include "platform/StatusLine.h"

namespace Platform::Devices {

namespace {

// The terminal as it was before the switch. Written once before rawFd is set,
// read by TerminalRestore, which may run in a signal handler.
termios savedMode{};
std::atomic<int> rawFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void BreakBySignal(int) {
  const int savedErrno = errno;
  RequestBreak();
  errno = savedErrno;
}

// Restores the terminal, then lets the signal do what it does by default. The
// signal is blocked while its handler runs, so the raised one is delivered as
// soon as the handler returns.
void EndBySignal(int signal) {
  const int savedErrno = errno;
  TerminalRestore();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  errno = savedErrno;
}

// What each crash signal did before: a sanitizer's report, or the default.
struct sigaction beforeCrash[NSIG]{};

// A fault (or a crash signal sent from outside): the terminal is put back
// first, then the signal goes on to what handled it before, so a sanitizer
// still reports it and the default still ends the program. A real fault
// happens again when this handler returns and meets the earlier handler; a
// sent signal is sent again.
void EndByFault(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  TerminalRestore();
  sigaction(signal, &beforeCrash[signal], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

void InstallCrash(int signal) {
  if (signal <= 0 || signal >= NSIG || sigaction(signal, nullptr, &beforeCrash[signal]) != 0) return;
  struct sigaction action {};
  action.sa_sigaction = EndByFault;
  sigemptyset(&action.sa_mask);
  // A sanitizer's handler may run on an alternate stack; so does this one when
  // there is one, for a fault of a stack that overflowed.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigaction(signal, &action, nullptr);
}

enum class Keep { Nothing, Ignored };

void Install(int signal, void (*handler)(int), Keep keep) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  const bool ignored = (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN;
  if (keep == Keep::Ignored && ignored) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

bool TerminalMakeRaw(int fd) {
  if (isatty(fd) == 0) return false;
  if (rawFd.load() >= 0) return true;
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) return false;
  savedMode = mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  mode.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  // Marked before the switch, so that a signal arriving in between restores.
  rawFd.store(fd);
  if (tcsetattr(fd, TCSANOW, &mode) != 0) {
    rawFd.store(-1);
    return false;
  }
  return true;
}

void TerminalRestore() {
  // The status line belongs to the terminal's state too.
  StatusLineErase();
  const int fd = rawFd.exchange(-1);
  if (fd >= 0) tcsetattr(fd, TCSANOW, &savedMode);
}

void SignalsInstall() {
  Install(SIGINT, BreakBySignal, Keep::Nothing);
  Install(SIGQUIT, BreakBySignal, Keep::Ignored);
  Install(SIGTERM, EndBySignal, Keep::Ignored);
  Install(SIGHUP, EndBySignal, Keep::Ignored);
  for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) InstallCrash(crash);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace Platform::Devices
