// SPDX-License-Identifier: MIT
#include "platform/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard/InputReader.h"
#include "platform/web/PageQuery.h"

namespace Platform {

namespace {

constexpr int Refused = 64;

// The row transfer's name, kept for the page's script to read.
char rowTransferName[32];

// Tells the page that the machine has taken its settings and the program
// runs: whether a key ends the run, else how long it is (the frames or the
// seconds as given; the settings have judged them).
void ShowRunning() {
  static std::string frames, seconds;
  const char* value = std::getenv("VBEBENCH_FRAMES");
  frames = value != nullptr ? value : "";
  value = std::getenv("VBEBENCH_SECONDS");
  seconds = value != nullptr ? value : "";
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        if (Module.onRunning) Module.onRunning($0 != 0, UTF8ToString($1), UTF8ToString($2));
      },
      InputReaderAttached() ? 1 : 0, frames.c_str(), seconds.c_str());
}

}  // namespace

void BootPage(std::string_view query, RowTransferTake rowTransfer) {
  std::vector<std::string> environment;
  const std::string refusal = PageQuerySettings(query, environment);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    std::fflush(nullptr);
    std::_Exit(Refused);
  }
  environment.push_back("VBEBENCH_RESULT=" + std::string(PageRecordPath));
  for (const std::string& entry : environment) {
    const std::size_t equals = entry.find('=');
    setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
  }
  const char* const argv[] = {"vbebench", nullptr};
  Boot(1, argv, rowTransfer);
  ShowRunning();
}

void PageShowRowTransfer(std::string_view name) {
  const std::size_t length = std::min(name.size(), sizeof rowTransferName - 1);
  name.copy(rowTransferName, length);
  rowTransferName[length] = '\0';
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        if (Module.onRowTransfer) Module.onRowTransfer(UTF8ToString($0));
      },
      rowTransferName);
}

}  // namespace Platform
