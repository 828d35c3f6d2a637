// SPDX-License-Identifier: MIT
#include "app/main/UpdateReport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace app {
namespace {

int64_t Nanoseconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  // Seconds and nanoseconds are folded into one count; for example, 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string Moment(const char* event) {
  return std::string(event) + " " + std::to_string(Nanoseconds(CLOCK_MONOTONIC)) + " " +
         std::to_string(Nanoseconds(CLOCK_THREAD_CPUTIME_ID));
}

// Both steps run, the report's first.
std::function<void()> Before(std::function<void()> first, std::function<void()> then) {
  // An empty later step returns the report's step alone, since calling an empty std::function
  // would throw.
  if (!then) return first;
  return [first = std::move(first), then = std::move(then)] {
    first();
    then();
  };
}

}  // namespace

std::unique_ptr<UpdateReport> UpdateReport::FromEnvironment(platform::EventLoop& loop) {
  const char* path = std::getenv("PLOVER_UPDATE_REPORT");
  // An unset or empty variable, or a file that cannot be opened, leaves no report. Opening in
  // append mode lets several runs add to the same file.
  if (path == nullptr || *path == '\0') return nullptr;
  std::FILE* out = std::fopen(path, "a");
  if (out == nullptr) return nullptr;
  return std::make_unique<UpdateReport>(loop, out);
}

UpdateReport::UpdateReport(platform::EventLoop& loop, std::FILE* out)
    : loop_(loop), out_(out), probe_(loop, kProbeIntervalMs, platform::TimerKind::kRepeating, [this] { Probe(); }) {}

UpdateReport::~UpdateReport() {
  if (out_ != nullptr) std::fclose(out_);
}

void UpdateReport::Attach(fetch::UpdateRunHooks& hooks) {
  // The report's step goes first, ahead of whatever hook the front end set.
  hooks.RunStarted = Before([this] { Started(); }, std::move(hooks.RunStarted));
  hooks.RunEnded = Before([this] { Ended(); }, std::move(hooks.RunEnded));
}

void UpdateReport::Started() {
  // The wait and the last tick are reset before the timer starts, so the first probe measures from
  // the run's start.
  longestWaitMs_ = 0;
  lastProbeTick_ = loop_.TickMs();
  probe_.Start();
  Write(Moment("update-start"));
}

void UpdateReport::Ended() {
  // A final probe counts the stretch since the last timer call. For example, ticks at 100, 110 and
  // 190 ms give a longest wait of 80.
  Probe();
  probe_.Stop();
  Write(Moment("update-end") + " " + std::to_string(longestWaitMs_));
}

void UpdateReport::Probe() {
  const int64_t now = loop_.TickMs();
  longestWaitMs_ = std::max(longestWaitMs_, now - lastProbeTick_);
  lastProbeTick_ = now;
}

void UpdateReport::Write(const std::string& line) {
  if (out_ == nullptr) return;
  std::fputs((line + "\n").c_str(), out_);
  // Each line is flushed at once, so a run that never ends still leaves its start line in the
  // file.
  std::fflush(out_);
}

}  // namespace app
