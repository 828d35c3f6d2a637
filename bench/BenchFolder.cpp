// SPDX-License-Identifier: MIT
// Writes a heavy user's data folder for the benchmarks that start the programs themselves
// (bench/start-bench): the generated plover.dat of the store benchmark (500 channels of
// 200 items unless PLOVER_BENCH_CHANNELS says otherwise) and a plover.ini that starts no
// update and keeps the window in the standard mode.
//
//     bench_folder FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_folder FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const int channels = bench::ChannelCount();
  const std::string settings = "[Ev_Main]\r\nTrayRefreshMode=0\r\nFormViewMode=1\r\n";
  if (error || !bench::WriteBytes(folder + "plover.dat", bench::MakeDataFile(channels)) ||
      !bench::WriteBytes(folder + "plover.ini", settings)) {
    std::fprintf(stderr, "bench_folder: could not write %s\n", folder.c_str());
    return 1;
  }
  std::printf("%s: %d channels, %d items\n", folder.c_str(), channels, channels * bench::kItemsPerChannel);
  return 0;
}
