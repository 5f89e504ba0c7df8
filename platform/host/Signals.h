// SPDX-License-Identifier: MIT
// The host's process signals, as the machine takes them.
#pragma once

namespace Platform {

// What the signals do; every hook is async-signal-safe.
struct SignalHooks {
  void (*Break)() = nullptr;          // SIGINT, SIGQUIT: the break request
  void (*BeforeEnd)() = nullptr;      // SIGTERM, SIGHUP, crash signals: before the signal ends the program
  void (*BeforeStop)() = nullptr;     // SIGTSTP: before the program stops
  void (*AfterContinue)() = nullptr;  // SIGCONT
  void (*Resized)() = nullptr;        // SIGWINCH: the terminal's size changed
};

// Installs the handlers for a real run: SIGINT, and SIGQUIT (which Ctrl-\ sends
// from a terminal left as it is), are the break; SIGTERM, SIGHUP and the
// crash signals run BeforeEnd and then end the program as the signal does;
// SIGTSTP runs BeforeStop and then stops the program; SIGCONT runs
// AfterContinue; SIGWINCH runs Resized; SIGPIPE is ignored, so a write to a closed output just fails.
// A signal that the parent set to be ignored (nohup) stays ignored. A crash
// handler that is already installed (a sanitizer's) runs after BeforeEnd.
void SignalsInstall(const SignalHooks& hooks);

}  // namespace Platform
