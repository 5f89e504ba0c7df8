#include "benchmark/Benchmark.h"
#include "platform/Platform.h"

int main() {
  Platform::Boot();
  Benchmark::Run();
}
