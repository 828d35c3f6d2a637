// SPDX-License-Identifier: MIT
#include "shell/navigation/SummaryReset.h"

#include <string>
#include <utility>

#include "shell/navigation/PageAddress.h"

namespace shell {

// A view outside the list gets done(false) at once, and nothing is stopped or loaded.
void SummaryReset::ResetToBlank(ViewId view, bool wait, std::function<void(bool shown)> done) {
  if (list_.IndexOf(view) < 0) {
    if (done) done(false);
    return;
  }
  // The view's current load is stopped before the summary load starts.
  view_.Stop(view);
  view_.Navigate(view, std::string(kSummaryAddress), 0);
  if (!wait) {
    if (done) done(list_.ShowsSummary(view));
    return;
  }
  // Keys only grow, so a timer that fires after its wait was erased finds no entry.
  const uint64_t key = nextResetKey_++;
  ResetWait& entry = resetWaits_[key];
  entry = ResetWait{view, kResetMaxSteps, std::move(done)};
  // The callback captures the key, not the entry, and looks the wait up again in the map.
  entry.timer = loop_.StartTimer(kResetStepMs, platform::TimerKind::kOnce, [this, key] { LookForSummary(key); });
}

void SummaryReset::Cancel() {
  // Each timer is stopped so that no look runs after the map is cleared; the destructor relies on
  // this.
  for (const auto& [key, wait] : resetWaits_) loop_.StopTimer(wait.timer);
  resetWaits_.clear();
}

void SummaryReset::LookForSummary(uint64_t key) {
  const auto it = resetWaits_.find(key);
  if (it == resetWaits_.end()) return;
  ResetWait& wait = it->second;
  // At most 100 looks, about 3 seconds in all.
  --wait.looksLeft;
  const bool shown = list_.ShowsSummary(wait.view);
  if (shown || wait.looksLeft <= 0 || list_.IndexOf(wait.view) < 0) {
    // `done` is moved out and the entry erased before the call, so `done` may start a new reset.
    std::function<void(bool)> done = std::move(wait.done);
    resetWaits_.erase(it);
    if (done) done(shown);
    return;
  }
  wait.timer = loop_.StartTimer(kResetStepMs, platform::TimerKind::kOnce, [this, key] { LookForSummary(key); });
}

}  // namespace shell
