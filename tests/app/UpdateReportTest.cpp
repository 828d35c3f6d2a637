// SPDX-License-Identifier: MIT
// The report the update benchmark reads: each run's start and end, and the longest time
// the main thread's loop kept a short timer waiting while the run went on.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main/UpdateReport.h"

namespace app {
namespace {

// A loop whose timers fire only when the test says so, at the tick it sets: a task that
// held the main thread is a tick that jumped.
class SteppedLoop : public platform::EventLoop {
 public:
  void Post(Task task) override { task(); }
  TimerId StartTimer(int64_t, platform::TimerKind, Task task) override {
    timers_[next_] = std::move(task);
    return next_++;
  }
  void StopTimer(TimerId id) override { timers_.erase(id); }
  int64_t TickMs() const override { return now_; }

  void FireAt(int64_t tick) {
    now_ = tick;
    const std::map<TimerId, Task> due = timers_;
    for (const auto& [id, task] : due) task();
  }
  void MoveTo(int64_t tick) { now_ = tick; }
  size_t TimerCount() const { return timers_.size(); }

 private:
  std::map<TimerId, Task> timers_;
  TimerId next_ = 1;
  int64_t now_ = 1000;
};

std::vector<std::vector<std::string>> Lines(std::FILE* file) {
  std::rewind(file);
  std::vector<std::vector<std::string>> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
    std::istringstream words(buffer);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    lines.push_back(fields);
  }
  return lines;
}

TEST(UpdateReportTest, ReportsEachRunWithTheLongestWaitOfTheLoop) {
  SteppedLoop loop;
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The report closes the file: its lines are read before it goes.
  auto report = std::make_unique<UpdateReport>(loop, file);
  fetch::UpdateRunHooks hooks;
  std::vector<std::string> steps;
  hooks.RunEnded = [&] { steps.push_back("owner's end"); };
  report->Attach(hooks);

  hooks.RunStarted();
  EXPECT_EQ(loop.TimerCount(), 1u);
  // Two ticks on time, then a task that held the loop for 75 ms, then on time again.
  loop.FireAt(1010);
  loop.FireAt(1020);
  loop.FireAt(1095);
  loop.FireAt(1105);
  loop.MoveTo(1108);
  hooks.RunEnded();
  EXPECT_EQ(loop.TimerCount(), 0u) << "no probing between runs";
  EXPECT_EQ(steps, std::vector<std::string>{"owner's end"});

  // A second run starts its measure afresh, and a stall right before its end counts.
  loop.MoveTo(1995);
  hooks.RunStarted();
  loop.FireAt(2005);
  loop.MoveTo(2045);
  hooks.RunEnded();

  const std::vector<std::vector<std::string>> lines = Lines(file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0][0], "update-start");
  EXPECT_EQ(lines[1][0], "update-end");
  ASSERT_EQ(lines[1].size(), 4u);
  EXPECT_EQ(lines[1][3], "75");
  EXPECT_LE(std::stoll(lines[0][1]), std::stoll(lines[1][1])) << "monotonic clock";
  // From 1108 to 1995 no run was going on: only the 40 ms before the end count.
  EXPECT_EQ(lines[3][3], "40");
  report.reset();
}

}  // namespace
}  // namespace app
