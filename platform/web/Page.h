// SPDX-License-Identifier: MIT
// The machine on a page: what the page's entry point calls. The program runs
// on a worker beside the page (emscripten's threads); the page's script
// takes the pictures and hands over the keys through the module's functions
// on its own thread (PageScreen.h), shows the console's lines and, at the
// end, the result record.
#pragma once
#include <string_view>

#include "platform/Machine.h"

namespace Platform {

// Where the machine writes the result record on a page: a file of the
// in-memory file system that the page's script reads when the program ends.
constexpr std::string_view PageRecordPath = "/tmp/vbebench-result.jsonl";

// Boots the machine with the page's query (PageQuery.h) for its settings and
// the result record at PageRecordPath: a refusal is the machine's (Refuse),
// one line on standard error (the page's console) and exit code 64. Once the
// machine has taken the settings, the page is told that the program runs and
// whether a key can end the run (Module.onRunning).
void BootPage(std::string_view query, RowTransferTake rowTransfer);

// Tells the page which row transfer the frames use.
void PageShowRowTransfer(std::string_view name);

}  // namespace Platform
