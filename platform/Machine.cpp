#include "platform/Machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Devices.h"
#include "platform/DisplayPng.h"
#include "platform/Runtime.h"
#include "platform/StatusLine.h"

extern char** environ;

namespace Platform {

namespace {

// How far the shutdown has come: the steps of ShutdownAll in order. A call
// made while an earlier one is under way (a device ending the program on its
// way out) goes on with the next step, so every step runs once.
int shutdownStep = 0;
constexpr int ShutdownSteps = 3;
bool powered = false;
bool testing = false;

void PowerOn(const Settings& settings, bool test) {
  shutdownStep = 0;
  powered = true;
  testing = test;
  Devices::SettingsPowerOn(settings);
  Devices::RuntimePowerOn(test);
  Devices::TracePowerOn(test);
  Devices::ResultPowerOn();
  Devices::ConsolePowerOn(test);
  Devices::KeyboardPowerOn(test);
  Devices::ClockPowerOn();
  Devices::FilesPowerOn();
  Devices::RealMemoryPowerOn();
  Devices::AdapterPowerOn();
  Devices::DisplayPowerOn(test);
  Devices::StatusLinePowerOn(test);
}

}  // namespace

void Devices::ShutdownAll() {
  if (!powered) return;
  while (shutdownStep < ShutdownSteps) {
    switch (shutdownStep++) {
      case 0:
        DisplayShutdown();
        break;
      case 1:
        TraceShutdown();
        break;
      default:
        KeyboardShutdown();
        break;
    }
  }
}

void Devices::Refuse(const std::string& line) {
  // A closed standard error must not turn the refusal into a SIGPIPE death.
  if (!testing) std::signal(SIGPIPE, SIG_IGN);
  std::fprintf(stderr, "%s\n", line.c_str());
  if (testing) throw ProgramEnd{64};
  std::exit(64);
}

void Boot(int argc, const char* const* argv, SettingsCheck check) {
  TakeArguments(argc, argv);
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  Settings settings;
  std::string refusal = ParseSettings(environment, settings);
  std::string why;
  if (refusal.empty() && !settings.Screenshot.empty() && !DisplayPng::CanWriteTo(settings.Screenshot, why)) {
    refusal = "vbebench: VBEBENCH_SCREENSHOT: cannot write \"" + Printable(settings.Screenshot) + "\": " + why;
  }
  if (refusal.empty() && check != nullptr) refusal = check(settings);
  if (!refusal.empty()) Devices::Refuse(refusal);
  // A return from main ends the program like Halt does.
  std::atexit([] {
    std::fflush(stdout);
    Devices::ShutdownAll();
  });
  PowerOn(settings, false);
}

void BootForTest(const Settings& settings) {
  Devices::ShutdownAll();
  PowerOn(settings, true);
}

}  // namespace Platform
