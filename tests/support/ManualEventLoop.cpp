// SPDX-License-Identifier: MIT
#include "support/ManualEventLoop.h"

namespace testsupport {

void ManualEventLoop::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    // The queue is guarded because RunUntil and WaitForPosted wait on tasks that worker threads
    // post.
    posted_.push_back(std::move(task));
  }
  postedOne_.notify_all();
}

platform::EventLoop::TimerId ManualEventLoop::StartTimer(int64_t intervalMs, platform::TimerKind kind, Task task) {
  const TimerId id = nextId_++;
  // A timer first falls due one interval after the current tick, and ids count up from 1.
  timers_[id] = TimerEntry{now_ + intervalMs, intervalMs, kind == platform::TimerKind::kRepeating, std::move(task)};
  return id;
}

void ManualEventLoop::StopTimer(TimerId id) {
  timers_.erase(id);
}

void ManualEventLoop::RunPending() {
  for (;;) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (posted_.empty()) return;
      // The task is moved out and the lock released before it runs, so the task can Post without
      // blocking on the mutex.
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    task();
  }
}

void ManualEventLoop::RunUntil(const std::function<bool()>& done) {
  for (;;) {
    RunPending();
    if (done()) return;
    std::unique_lock lock(mutex_);
    // The loop sleeps only when done is still false and the queue is empty.
    postedOne_.wait(lock, [this] { return !posted_.empty(); });
  }
}

void ManualEventLoop::WaitForPosted(size_t count) {
  std::unique_lock lock(mutex_);
  postedOne_.wait(lock, [this, count] { return posted_.size() >= count; });
}

void ManualEventLoop::Advance(int64_t ms) {
  // For example, with now_ at 100000 and a repeating 100 ms timer just started, Advance(250) fires
  // it at 100100 and 100200, then leaves now_ at 100250.
  const int64_t end = now_ + ms;
  RunPending();
  for (;;) {
    // The earliest timer due by the end; ties go to the one started first.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // The map iterates in id order and the comparison is strict, so on equal due times the lower
      // id, the one started first, wins.
      if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == timers_.end()) break;
    // max keeps the clock from running backward when a timer was already due before now_.
    now_ = std::max(now_, next->second.due);
    const TimerId id = next->first;
    // The task is copied out because the entry may be erased below, or by a StopTimer inside the
    // task.
    Task task = next->second.task;
    if (next->second.repeating) {
      // An interval of at least 1 makes a zero-interval repeating timer move forward, so the loop
      // reaches end.
      next->second.due = now_ + std::max<int64_t>(next->second.interval, 1);
    } else {
      timers_.erase(next);
    }
    (void)id;
    task();
    RunPending();
  }
  // The clock always finishes at the end time, even when no timer fired.
  now_ = end;
}

}  // namespace testsupport
