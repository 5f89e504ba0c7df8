// SPDX-License-Identifier: MIT
#include <string>

#include "benchmark/Benchmark.h"
#include "platform/Machine.h"

int main(int argc, char** argv) {
  Platform::Boot(argc, argv, Benchmark::TakeRowTransferSetting);
  Benchmark::HintWhenNoScene();
  Benchmark::Run();
}
