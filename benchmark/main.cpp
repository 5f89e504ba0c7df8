#include <string>

#include "benchmark/Benchmark.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
  Platform::Boot(argc, argv, Benchmark::TakeRowTransferSetting);
  Benchmark::HintWhenNoScene();
  Benchmark::Run();
}
