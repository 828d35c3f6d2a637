// SPDX-License-Identifier: MIT
// The main of the Google Benchmark binaries: the allocator set up as the programs set it,
// then the benchmarks.
#include <benchmark/benchmark.h>

#include "platform/Allocator.h"

int main(int argc, char** argv) {
  platform::TuneAllocator();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
