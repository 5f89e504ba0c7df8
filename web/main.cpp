// SPDX-License-Identifier: MIT
// The page's program: vbebench on the page's board. The page hands over its
// query as the one argument; the default scene is written into the
// in-memory file system before the program looks for it.
#include <unistd.h>

#include <string>

#include "benchmark/Benchmark.h"
#include "platform/web/Page.h"
#include "tools/SceneArt.h"
#include "video13h/RowTransfer.h"

namespace {

constexpr const char* SceneDirectory = "/scene";

// The scene's files under SceneDirectory, which becomes the current one. A
// file that cannot be written is missing, as the program tells.
void WriteScene() {
  SceneArt::WriteScene(SceneDirectory);
  (void)chdir(SceneDirectory);
}

// The program's take of the row transfer, and the page told which one runs.
std::string TakeRowTransfer(const std::string& name) {
  std::string refusal = Benchmark::TakeRowTransferSetting(name);
  if (refusal.empty()) {
    namespace RowTransfer = Video13h::RowTransfer;
    Platform::PageShowRowTransfer(RowTransfer::Name(RowTransfer::Selected()));
  }
  return refusal;
}

}  // namespace

int main(int argc, char** argv) {
  Platform::BootPage(argc > 1 ? argv[1] : "", TakeRowTransfer);
  WriteScene();
  Benchmark::HintWhenNoScene();
  Benchmark::Run();
}
