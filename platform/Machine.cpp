#include "platform/Machine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Devices.h"

extern char** environ;

namespace Platform {

namespace {

void PowerOn(const Settings& settings, bool test) {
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
  DisplayShutdown();
  TraceShutdown();
  KeyboardShutdown();
}

void Boot() {
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  Settings settings;
  const std::string refusal = ParseSettings(environment, settings);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    std::exit(64);
  }
  PowerOn(settings, false);
}

void BootForTest(const Settings& settings) {
  Devices::ShutdownAll();
  PowerOn(settings, true);
}

}  // namespace Platform
