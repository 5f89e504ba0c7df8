// Any environment block: every VBEBENCH_* value is either taken or refused
// with one line naming its variable.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The input is split into entries at newlines; each gets the prefix so that
  // the fuzzer spends its time on the values.
  std::vector<std::string> environment;
  std::string entry = "VBEBENCH_";
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      environment.push_back(entry);
      entry = "VBEBENCH_";
    } else {
      entry.push_back(static_cast<char>(data[i]));
    }
  }
  environment.push_back(entry);
  Platform::Settings settings;
  const std::string refusal = Platform::ParseSettings(environment, settings);
  if (refusal.find('\n') != std::string::npos) std::abort();
  if (!refusal.empty() && refusal.find("VBEBENCH_") == std::string::npos) std::abort();
  return 0;
}
