// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fetch/UpdateRun.h"
#include "platform/EventLoop.h"

namespace app {

// For the update benchmark: when PLOVER_UPDATE_REPORT names a file, each update run of
// either front end appends two lines to it,
//   update-start <CLOCK_MONOTONIC ns> <main thread's processor time ns>
//   update-end <CLOCK_MONOTONIC ns> <main thread's processor time ns> <longest wait ms>
// where the longest wait is the longest time the main thread's loop let a 10 ms timer wait
// between two of its calls during the run: how long the window did not answer at worst.
// Without the variable nothing is made and nothing changes.
class UpdateReport {
 public:
  static constexpr int64_t kProbeIntervalMs = 10;

  // The report the environment asks for, or none.
  static std::unique_ptr<UpdateReport> FromEnvironment(platform::EventLoop& loop);

  UpdateReport(platform::EventLoop& loop, std::FILE* out);
  UpdateReport(const UpdateReport&) = delete;
  UpdateReport& operator=(const UpdateReport&) = delete;
  ~UpdateReport();

  // Adds the report's steps to the run's hooks, before what the hooks do already.
  void Attach(fetch::UpdateRunHooks& hooks);

  void Started();
  void Ended();

  // The longest wait of the run in progress or of the last one, in ms.
  int64_t LongestWaitMs() const { return longestWaitMs_; }

 private:
  void Probe();
  void Write(const std::string& line);

  platform::EventLoop& loop_;
  std::FILE* out_;
  platform::Timer probe_;
  int64_t lastProbeTick_ = 0;
  int64_t longestWaitMs_ = 0;
};

}  // namespace app
