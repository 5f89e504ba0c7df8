// SPDX-License-Identifier: MIT
#include "platform/host/Signals.h"

#include <signal.h>

#include <cerrno>
#include <initializer_list>

namespace Platform {

namespace {

// The device's state: the hooks, and what each crash signal did before (a
// sanitizer's report, or the default).
struct SignalsState {
  SignalHooks Hooks;
  struct sigaction BeforeCrash[NSIG] {};
};

SignalsState signals;

// The signals that the handlers take, each blocked while any of them runs, so
// that one handler never interrupts another.
sigset_t Handled() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT}) sigaddset(&set, s);
  return set;
}

void Run(void (*hook)()) {
  if (hook != nullptr) hook();
}

void BreakBySignal(int) {
  const int savedErrno = errno;
  Run(signals.Hooks.Break);
  errno = savedErrno;
}

// Lets the signal do what it does by default: it is blocked while its handler
// runs, so the raised one is delivered as soon as it is let through.
void Default(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
}

void EndBySignal(int signal) {
  const int savedErrno = errno;
  Run(signals.Hooks.BeforeEnd);
  Default(signal);
  errno = savedErrno;
}

void Install(int signal, void (*handler)(int), bool keepIgnored);

// The program stops here until it is continued, then takes the next stop the
// same way. SIGCONT (blocked until this handler returns) then runs its hook.
void StopBySignal(int signal) {
  const int savedErrno = errno;
  Run(signals.Hooks.BeforeStop);
  Default(signal);
  Install(signal, StopBySignal, false);
  errno = savedErrno;
}

void ContinueBySignal(int) {
  const int savedErrno = errno;
  Run(signals.Hooks.AfterContinue);
  errno = savedErrno;
}

void ResizedBySignal(int) { Run(signals.Hooks.Resized); }

// A fault (or a crash signal sent from outside): BeforeEnd runs first, then
// the signal goes on to what handled it before, so a sanitizer still reports
// it and the default still ends the program. A real fault happens again when
// this handler returns and meets the earlier handler; a sent signal is sent
// again.
void EndByFault(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  Run(signals.Hooks.BeforeEnd);
  sigaction(signal, &signals.BeforeCrash[signal], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

void InstallCrash(int signal) {
  if (signal <= 0 || signal >= NSIG || sigaction(signal, nullptr, &signals.BeforeCrash[signal]) != 0) return;
  struct sigaction action {};
  action.sa_sigaction = EndByFault;
  action.sa_mask = Handled();
  // A sanitizer's handler may run on an alternate stack; so does this one when
  // there is one, for a fault of a stack that overflowed.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigaction(signal, &action, nullptr);
}

void Install(int signal, void (*handler)(int), bool keepIgnored) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  const bool ignored = (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN;
  if (keepIgnored && ignored) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = Handled();
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void SignalsInstall(const SignalHooks& installed) {
  signals.Hooks = installed;
  Install(SIGINT, BreakBySignal, false);
  Install(SIGQUIT, BreakBySignal, true);
  Install(SIGTERM, EndBySignal, true);
  Install(SIGHUP, EndBySignal, true);
  Install(SIGTSTP, StopBySignal, true);
  Install(SIGCONT, ContinueBySignal, false);
  Install(SIGWINCH, ResizedBySignal, false);
  for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) InstallCrash(crash);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace Platform
