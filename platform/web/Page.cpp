// SPDX-License-Identifier: MIT
#include "platform/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/InputReader.h"
#include "platform/web/PageQuery.h"
#include "platform/web/PageScreen.h"

namespace Platform {

namespace {

// The row transfer's name, kept for the page's script to read.
char rowTransferName[32];

// The value of the setting name among the settings' entries; empty when it
// is not given.
std::string ValueOf(const std::vector<std::string>& settings, std::string_view name) {
  for (const std::string& entry : settings) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

// Tells the page that the machine has taken its settings and the program
// runs: whether a key ends the run, else how long it is (the frames or the
// seconds as given; the settings have judged them).
void ShowRunning(const std::vector<std::string>& settings) {
  static std::string frames, seconds;
  frames = ValueOf(settings, "VBEBENCH_FRAMES");
  seconds = ValueOf(settings, "VBEBENCH_SECONDS");
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        if (Module.onRunning) Module.onRunning($0 != 0, UTF8ToString($1), UTF8ToString($2));
      },
      InputReaderAttached() ? 1 : 0, frames.c_str(), seconds.c_str());
}

}  // namespace

void BootPage(std::string_view query, RowTransferTake rowTransfer) {
  std::vector<std::string> settings;
  const std::string refusal = PageQuerySettings(query, settings);
  if (!refusal.empty()) Refuse(refusal);
  settings.push_back("VBEBENCH_RESULT=" + std::string(PageRecordPath));
  Boot({.Arguments = {"vbebench"}, .Environment = settings, .RowTransfer = rowTransfer});
  ShowRunning(settings);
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

// The literal behind PageRecordPath ends in a NUL.
extern "C" EMSCRIPTEN_KEEPALIVE const char* VbebenchPageRecordPath() { return Platform::PageRecordPath.data(); }
