// SPDX-License-Identifier: MIT
#include "fetch/UpdateScheduler.h"

#include "store/DateTime.h"
#include "store/LocalClock.h"

namespace fetch {

// The repeating timer calls Timer_KoushinTimer every kTimerIntervalMs, and idle time is counted
// from the tick at which the scheduler was built.
UpdateScheduler::UpdateScheduler(platform::EventLoop& loop, const settings::Settings& settings, SchedulerHooks hooks)
    : loop_(loop),
      settings_(settings),
      hooks_(std::move(hooks)),
      koushinTimer_(loop, kTimerIntervalMs, platform::TimerKind::kRepeating, [this] { Timer_KoushinTimer(); }),
      lastActivityTick_(loop.TickMs()) {}

double UpdateScheduler::Now() const {
  return hooks_.Now ? hooks_.Now() : store::LocalNow();
}

// A tick starts a timer run only in resident periodic mode, and only when the window is minimised
// or more than kIdleMs have passed since the last NoteActivity; otherwise the tick does nothing.
void UpdateScheduler::Timer_KoushinTimer() {
  const int64_t now = loop_.TickMs();
  // A tick counter that wrapped around starts the idle time afresh.
  if (now < lastActivityTick_) lastActivityTick_ = 0;
  if (settings_.TrayRefreshMode != settings::TrayMode::kResidentPeriodic) return;
  const bool minimised = hooks_.Minimised && hooks_.Minimised();
  if ((minimised || now - lastActivityTick_ > kIdleMs) && hooks_.StartRun) hooks_.StartRun(RunSender::kTimer);
}

void UpdateScheduler::NoteActivity() {
  lastActivityTick_ = loop_.TickMs();
}

// Enabling works only in resident periodic mode, while disabling stops the timer in any mode;
// enable in another mode is ignored.
void UpdateScheduler::SetPeriodicTimer(bool enable) {
  if (enable && settings_.TrayRefreshMode == settings::TrayMode::kResidentPeriodic) {
    // A running timer keeps its rhythm; starting it again would push the next tick away.
    if (!koushinTimer_.Enabled()) koushinTimer_.Start();
  } else if (!enable) {
    koushinTimer_.Stop();
  }
}

// The timer is stopped before saving so that no run can start while the system suspends.
void UpdateScheduler::PowerSuspend() {
  koushinTimer_.Stop();
  if (hooks_.SaveEverything) hooks_.SaveEverything();
}

// NoteActivity comes before Start so that the idle time begins afresh at resume; the first tick
// then starts a run only if the window is minimised or kIdleMs pass without activity.
void UpdateScheduler::PowerResume() {
  if (settings_.TrayRefreshMode != settings::TrayMode::kResidentPeriodic) return;
  NoteActivity();
  koushinTimer_.Start();
}

// When the mode or a logon start calls for it, the last run's time decides. A run older than
// kFreshRunMinutes, or no run yet (RefreshTime 0), starts a timer run at logon or in periodic mode
// and a menu run otherwise. A recent run starts a menu run only for a pending repair; otherwise it
// only restarts the search count. The other modes do only the latter. Afterwards the caller is
// told to save and end after a logon start in the none or at-start modes, or the periodic timer is
// started.
StartupDecision UpdateScheduler::DecideAtStartup(bool startedAtLogon, bool repairUpdatePending) {
  StartupDecision decision;
  using settings::TrayMode;
  const TrayMode mode = settings_.TrayRefreshMode;
  const auto start = [&](RunSender sender) {
    if (hooks_.StartRun) hooks_.StartRun(sender);
    decision.RunStarted = true;
  };
  const auto fullRunOrSearch = [&] {
    if (repairUpdatePending) {
      start(RunSender::kMenu);
    } else if (hooks_.RestartSearchCount) {
      hooks_.RestartSearchCount();
    }
  };
  if (startedAtLogon || mode == TrayMode::kAtStart || mode == TrayMode::kResidentPeriodic) {
    // Integer division truncates, so 29 minutes and 59 seconds count as 29 minutes.
    const int64_t minutes = store::MillisecondsBetween(settings_.RefreshTime, Now()) / 60'000;
    if (settings_.RefreshTime != 0 && minutes < kFreshRunMinutes) {
      fullRunOrSearch();
    } else {
      start(startedAtLogon || mode == TrayMode::kResidentPeriodic ? RunSender::kTimer : RunSender::kMenu);
    }
  } else {
    fullRunOrSearch();
  }
  if (startedAtLogon && (mode == TrayMode::kNone || mode == TrayMode::kAtStart)) {
    decision.SaveAndEnd = true;
  } else if (mode == TrayMode::kResidentPeriodic) {
    NoteActivity();
    SetPeriodicTimer(true);
  }
  return decision;
}

}  // namespace fetch
