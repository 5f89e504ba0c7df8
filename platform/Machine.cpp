#include "platform/Machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Devices.h"

extern char** environ;

namespace Platform {

namespace {

// How far the shutdown has come: the steps of ShutdownAll in order. A call
// made while an earlier one is under way (a device ending the program on its
// way out) goes on with the next step, so every step runs once.
int shutdownStep = 0;
constexpr int ShutdownSteps = 3;
bool powered = false;

void PowerOn(const Settings& settings, bool test) {
  shutdownStep = 0;
  powered = true;
  Devices::SettingsPowerOn(settings);
  Devices::RuntimePowerOn(test);
  Devices::TracePowerOn(test);
  Devices::ConsolePowerOn(test);
  Devices::KeyboardPowerOn(test);
  Devices::ClockPowerOn();
  Devices::FilesPowerOn();
  Devices::RealMemoryPowerOn();
  Devices::AdapterPowerOn();
  Devices::DisplayPowerOn(test);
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

void Boot() {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  Settings settings;
  const std::string refusal = ParseSettings(environment, settings);
  if (!refusal.empty()) {
    // A closed standard error must not turn the refusal into a SIGPIPE death.
    std::signal(SIGPIPE, SIG_IGN);
    std::fprintf(stderr, "%s\n", refusal.c_str());
    std::exit(64);
  }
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
