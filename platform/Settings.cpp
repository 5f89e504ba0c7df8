#include "platform/Settings.h"

#include "platform/Devices.h"

namespace Platform {

namespace {
Settings current;
}

std::string ParseSettings(const std::vector<std::string>& environment, Settings& out) {
  (void)environment;
  out = Settings{};
  out.Display = DisplayKind::None;
  return {};
}

const Settings& CurrentSettings() { return current; }

void Devices::SettingsPowerOn(const Settings& settings) { current = settings; }

}  // namespace Platform
