#include "benchmark/Benchmark.h"
#include "platform/Platform.h"
#include "video13h/RowTransfer.h"

int main() {
  Platform::Boot();
  // The row transfers, once: the best this processor runs.
  Video13h::RowTransfer::Select(Video13h::RowTransfer::Best());
  Benchmark::Run();
}
