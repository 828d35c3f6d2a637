// SPDX-License-Identifier: MIT
// The rules of update runs that the clock drives, on the deterministic event loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UpdateRunSupport.h"
#include "fetch/UpdateScheduler.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;
using text::J;

// One minute as a fraction of a day, the unit of `today`, `client` and RefreshTime.
constexpr double kMinute = 1.0 / 1440;

class Scheduling : public ::testing::Test {
 protected:
  Scheduling() {
    world.settings.TrayRefreshMode = settings::TrayMode::kResidentPeriodic;
    SchedulerHooks hooks;
    // Each start from the scheduler is recorded and then performed as a click with the same
    // sender.
    hooks.StartRun = [this](RunSender sender) {
      started.push_back(sender);
      world.Run().SB_NewClick(sender);
    };
    hooks.RestartSearchCount = [this] { ++searchRestarts; };
    hooks.SaveEverything = [this] { ++saves; };
    hooks.Minimised = [this] { return world.view.minimised; };
    hooks.Now = [this] { return world.today; };
    scheduler = std::make_unique<UpdateScheduler>(loop, world.settings, hooks);
    // The run gets this as its PeriodicTimer hook, so the run can switch the scheduler's timer. It
    // is built after `scheduler`, which it calls.
    periodic = [this](bool enable) { scheduler->SetPeriodicTimer(enable); };
  }

  // The run with its periodic-timer hook wired to the scheduler, as the main window does.
  UpdateRun& Run() {
    // This shares `world.run` with RunWorld::Run, so whichever is called first builds the run.
    // This version adds the offline switch and the FTP step, but no HTML converter and no onEnded.
    if (!world.run) {
      UpdateRunServices services{loop,      world.store, world.settings,   world.dialogs,
                                 world.xml, world.lock,  world.data.Path()};
      services.Keys = &world.keys;
      services.Now = [this] { return world.today; };
      services.Offline = &offline;
      services.FtpPreRun = &ftp;
      UpdateRunHooks hooks;
      hooks.PeriodicTimer = periodic;
      hooks.RunEnded = [this] { ++world.runsEnded; };
      world.run = std::make_unique<UpdateRun>(services, world.view, hooks);
    }
    return *world.run;
  }

  // A channel whose fetch can only fail: nobody listens on its port.
  TTreeNodeExt* Channel(const std::string& caption, double client, int refresh) {
    // `refresh` 0 leaves the channel on the global TrayRefreshTime; any other value is its own
    // interval in minutes.
    TTreeNodeExt* node = world.AddChannel(caption, "http://127.0.0.1:" + std::to_string(closedPort) + "/" + caption);
    node->Data()->client = client;
    node->Data()->refresh = refresh;
    return node;
  }

  class SwitchableOffline : public OfflineSwitch {
   public:
    bool IsOffline() const override { return offline; }
    // Going online succeeds exactly when canGoOnline is set; the return value tells whether the
    // system is now online.
    bool GoOnline() override {
      offline = !canGoOnline;
      return !offline;
    }
    bool offline = false;
    bool canGoOnline = true;
  };
  class DecliningFtp : public FtpPreRunStep {
   public:
    // Answers at once, inside the call, so the run continues or gives up before PreRun returns.
    void PreRun(std::function<void(bool go)> done) override { done(!decline); }
    bool decline = false;
  };

  testsupport::ManualEventLoop loop;
  RunWorld world{loop};
  SwitchableOffline offline;
  DecliningFtp ftp;
  int closedPort = testsupport::ClosedPort();
  std::vector<RunSender> started;
  int searchRestarts = 0;
  int saves = 0;
  std::function<void(bool)> periodic;
  std::unique_ptr<UpdateScheduler> scheduler;
};

TEST_F(Scheduling, TimerRunFetchesOnlyDueChannels) {
  world.settings.TrayRefreshTime = 60;
  // Every channel is on one host; all that are due start at once only without its limit.
  world.settings.HttpPerHostMax = world.settings.HttpThreadMax;
  // With a 60-minute interval: `never` (client 0) is due, 59 minutes is not, 60 minutes is exactly
  // due, 15 of an own 15 is due, and 14.5 of 15 is not. That makes three due of five.
  TTreeNodeExt* never = Channel("never", 0, 0);
  TTreeNodeExt* globalNotDue = Channel("global-59", world.today - 59 * kMinute, 0);
  TTreeNodeExt* globalDue = Channel("global-60", world.today - 60 * kMinute, 0);
  TTreeNodeExt* ownDue = Channel("own-15", world.today - 15 * kMinute, 15);
  TTreeNodeExt* ownNotDue = Channel("own-14", world.today - 14.5 * kMinute, 15);
  Run().SB_NewClick(RunSender::kTimer);
  ASSERT_TRUE(Run().Running());
  EXPECT_EQ(Run().TotalCount(), 5);
  EXPECT_EQ(Run().DoneCount(), 2);  // the two that are not due count as done
  // All three due fetches run at once, because the per-host limit was raised to the worker limit.
  EXPECT_EQ(Run().RunningWorkerCount(), 3u);
  for (TTreeNodeExt* due : {never, globalDue, ownDue}) {
    EXPECT_EQ(due->Kind(), store::NodeKind::kUpdating) << due->Caption();
    // A fetch stamps the channel's `client` with the run's clock when it starts.
    EXPECT_EQ(due->Data()->client, world.today) << due->Caption();
  }
  for (TTreeNodeExt* notDue : {globalNotDue, ownNotDue}) {
    EXPECT_EQ(notDue->Kind(), store::NodeKind::kChannel) << notDue->Caption();
    EXPECT_NE(notDue->Data()->client, world.today) << notDue->Caption();
  }
  EXPECT_EQ(world.view.title, J("更新中･･･"));
  EXPECT_EQ(world.settings.RefreshTime, world.today);
  // The cancel gives every fetch up at once; the run ends on the next turn of the loop.
  Run().SB_NewClick(RunSender::kTimer);
  // One turn of the loop is enough for the run to end after the cancel.
  loop.RunPending();
  EXPECT_FALSE(Run().Running());
  // The cancelled channel returns to a plain channel and leaves no error-log entry.
  EXPECT_EQ(never->Kind(), store::NodeKind::kChannel);
  EXPECT_EQ(world.store.Tree().ErrorLogNode(), nullptr);
  EXPECT_EQ(world.view.title, "Plover");
}

TEST_F(Scheduling, TimerRunWithNothingDueLeavesNoTrace) {
  Channel("recent", world.today - 5 * kMinute, 0);
  // A marker value, so the check below can tell that the run did not stamp RefreshTime.
  world.settings.RefreshTime = 45000;
  Run().SB_NewClick(RunSender::kTimer);
  // With nothing due the run ends inside the click, so runsEnded is already 1.
  EXPECT_FALSE(Run().Running());
  EXPECT_EQ(world.runsEnded, 1);
  EXPECT_EQ(world.settings.RefreshTime, 45000);
  EXPECT_TRUE(world.view.balloons.empty());
  EXPECT_EQ(world.view.title, "Plover");
  EXPECT_FALSE(world.store.DataModified());
  // The periodic timer is back on after the run (TrayRefreshMode 3).
  EXPECT_TRUE(scheduler->PeriodicTimerEnabled());
}

TEST_F(Scheduling, TheFilledProgressBarLeavesTheStatusBarAfterTheRun) {
  Channel("failing", 0, 0);
  // The first run ends 1 ms before its bar would be hidden, and the second run starts then. Had
  // the first timer stayed pending, it would fire during the second run and hide the second bar
  // early.
  for (int run = 0; run < 2; ++run) {
    Run().SB_NewClick(RunSender::kMenu);
    ASSERT_TRUE(Run().Running());
    EXPECT_TRUE(world.view.progressShown);
    // The only channel fails at once on the closed port, so the loop needs no time for the run to
    // end.
    loop.RunUntil([&] { return !Run().Running(); });
    EXPECT_TRUE(world.view.progressShown);
    EXPECT_TRUE(world.view.progressFull);
    if (run == 0) {
      // A run that starts while the bar lingers keeps its own bar.
      loop.Advance(UpdateRun::kProgressLingerMs - 1);
      continue;
    }
    loop.Advance(UpdateRun::kProgressLingerMs - 1);
    EXPECT_TRUE(world.view.progressShown);
    loop.Advance(1);
    EXPECT_FALSE(world.view.progressShown);
  }
}

// Ticks come every kTimerIntervalMs. Activity at 0 and a tick at T: quiet is exactly T, so no run.
// Activity at T + 60 s and a tick at 2T: quiet is T − 60 s, so no run. A tick at 3T: quiet is 2T −
// 60 s, so the run starts.
TEST_F(Scheduling, IdleRuleHoldsThePeriodicRunWhileBrowsing) {
  scheduler->SetPeriodicTimer(true);
  scheduler->NoteActivity();
  loop.Advance(UpdateScheduler::kTimerIntervalMs);  // exactly five minutes of quiet: not more
  EXPECT_TRUE(started.empty());
  loop.Advance(60'000);
  scheduler->NoteActivity();
  loop.Advance(UpdateScheduler::kTimerIntervalMs - 60'000);  // a tick a minute after browsing
  EXPECT_TRUE(started.empty());
  loop.Advance(UpdateScheduler::kTimerIntervalMs);
  EXPECT_EQ(started, std::vector<RunSender>{RunSender::kTimer});
  // Minimised, the tick runs whatever the browsing did.
  world.view.minimised = true;
  scheduler->NoteActivity();
  loop.Advance(UpdateScheduler::kTimerIntervalMs);
  EXPECT_EQ(started.size(), 2u);
  // Both runs find no channel and end at once, so the count is 2. The timer is switched back on
  // after each run.
  EXPECT_EQ(world.runsEnded, 2);
  EXPECT_TRUE(scheduler->PeriodicTimerEnabled());
}

TEST_F(Scheduling, PeriodicTimerOnlyInModeThree) {
  world.settings.TrayRefreshMode = settings::TrayMode::kResident;
  // Outside mode three the request to enable the timer has no effect.
  scheduler->SetPeriodicTimer(true);
  EXPECT_FALSE(scheduler->PeriodicTimerEnabled());
  world.view.minimised = true;
  // A direct tick, even while minimised, starts nothing in this mode. A menu run does not turn the
  // timer on either.
  scheduler->Timer_KoushinTimer();
  EXPECT_TRUE(started.empty());
  Run().SB_NewClick(RunSender::kMenu);
  EXPECT_FALSE(scheduler->PeriodicTimerEnabled());
}

TEST_F(Scheduling, PowerEvents) {
  scheduler->SetPeriodicTimer(true);
  // A suspend turns the timer off and saves everything once.
  scheduler->PowerSuspend();
  EXPECT_FALSE(scheduler->PeriodicTimerEnabled());
  EXPECT_EQ(saves, 1);
  loop.Advance(1000);
  scheduler->PowerResume();
  EXPECT_TRUE(scheduler->PeriodicTimerEnabled());
  // A resume counts as activity: the last activity tick becomes the current tick.
  EXPECT_EQ(scheduler->LastActivityTick(), loop.TickMs());
  world.settings.TrayRefreshMode = settings::TrayMode::kResident;
  scheduler->PowerSuspend();
  scheduler->PowerResume();
  EXPECT_FALSE(scheduler->PeriodicTimerEnabled());
}

// One startup situation and what DecideAtStartup must do in it.
struct StartupCase {
  const char* name;
  bool logonStart;
  int mode;                    // TrayRefreshMode as plover.ini stores it
  double minutesSinceLastRun;  // < 0: never ran
  bool repair;
  const char* expected;  // "search", "menu" or "timer"
  bool saveAndEnd;
  bool timerEnabled;
};

class StartupDecisions : public Scheduling, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupDecisions, Decide) {
  const StartupCase& c = GetParam();
  world.settings.TrayRefreshMode = static_cast<settings::TrayMode>(c.mode);
  // A negative age means the program never ran, stored as RefreshTime 0. Example: 15 minutes gives
  // today − 15 × kMinute.
  world.settings.RefreshTime = c.minutesSinceLastRun < 0 ? 0 : world.today - c.minutesSinceLastRun * kMinute;
  const StartupDecision decision = scheduler->DecideAtStartup(c.logonStart, c.repair);
  std::string what = "search";
  // "search" means no run started; instead the search count restart hook was called once.
  if (!started.empty()) what = started.front() == RunSender::kTimer ? "timer" : "menu";
  EXPECT_EQ(what, c.expected);
  EXPECT_EQ(searchRestarts, what == "search" ? 1 : 0);
  EXPECT_EQ(decision.RunStarted, what != "search");
  EXPECT_EQ(decision.SaveAndEnd, c.saveAndEnd);
  EXPECT_EQ(scheduler->PeriodicTimerEnabled(), c.timerEnabled);
}

// The table pins cases such as these. A logon start in mode 1 five minutes after the last run
// starts nothing but saves and ends. With repair, the same case starts a menu run. Mode 3 starts a
// timer run after 20 minutes and none after 14, and only mode 3 rows leave the timer on.
INSTANTIATE_TEST_SUITE_P(
    UpdateScheduler, StartupDecisions,
    ::testing::Values(StartupCase{"LogonModeOneFreshRun", true, 1, 5, false, "search", true, false},
                      StartupCase{"LogonModeOneFreshRunRepair", true, 1, 5, true, "menu", true, false},
                      StartupCase{"LogonModeZeroNeverRan", true, 0, -1, false, "timer", true, false},
                      StartupCase{"LogonModeTwoOldRun", true, 2, 20, false, "timer", false, false},
                      StartupCase{"ModeOneOldRun", false, 1, 15, false, "menu", false, false},
                      StartupCase{"ModeThreeOldRun", false, 3, 20, false, "timer", false, true},
                      StartupCase{"ModeThreeFreshRun", false, 3, 14, false, "search", false, true},
                      StartupCase{"ModeTwo", false, 2, 600, false, "search", false, false},
                      StartupCase{"ModeZeroRepair", false, 0, 1, true, "menu", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduling, OfflineQuestionAndFtpStep) {
  offline.offline = true;
  world.dialogs.Answer(false);
  // Offline, the toolbar button asks whether to go online. The answer "no" ends the attempt before
  // any run, so runsEnded stays 0.
  Run().SB_NewClick(RunSender::kUpdateButton);
  EXPECT_EQ(world.runsEnded, 0);
  ASSERT_EQ(world.dialogs.shown.size(), 1u);
  EXPECT_EQ(world.dialogs.shown[0].text, "Plover は現在オフライン状態です オンラインにしますか？");
  // From the menus the system is switched online without a question.
  Run().SB_NewClick(RunSender::kMenu);
  // With no channels the menu run ends at once, and no second question was shown.
  EXPECT_EQ(world.runsEnded, 1);
  EXPECT_EQ(world.dialogs.shown.size(), 1u);
  EXPECT_FALSE(offline.offline);
  // The FTP step declines: no run, and the periodic timer is back on.
  ftp.decline = true;
  // The timer is switched off first, so the check below shows that the declined FTP step switched
  // it back on.
  scheduler->SetPeriodicTimer(false);
  Run().SB_NewClick(RunSender::kMenu);
  EXPECT_EQ(world.runsEnded, 1);
  EXPECT_TRUE(scheduler->PeriodicTimerEnabled());
}

// While the user interface is locked (a dialog or another long operation holds the window)
// neither a full run nor a selected update starts; once it is free the same command works.
TEST_F(Scheduling, NothingStartsWhileTheUserInterfaceIsLocked) {
  TTreeNodeExt* channel = Channel("never", 0, 0);
  world.lock.locked = true;
  Run().SB_NewClick(RunSender::kUpdateButton);
  EXPECT_FALSE(Run().Running());
  EXPECT_EQ(world.runsEnded, 0);
  EXPECT_EQ(Run().RunningWorkerCount(), 0u);
  // The selected stop is refused too, without showing a dialog and without changing the channel.
  EXPECT_FALSE(Run().UpdateSelection(SelectionMode::kStop, channel));
  EXPECT_EQ(channel->Kind(), store::NodeKind::kChannel);
  EXPECT_TRUE(world.dialogs.shown.empty());
  world.lock.locked = false;
  EXPECT_TRUE(Run().UpdateSelection(SelectionMode::kStop, channel));
  EXPECT_EQ(channel->Kind(), store::NodeKind::kStopped);
}

TEST_F(Scheduling, StopOnAGroupAsksAndStopsEveryChannel) {
  store::TChannelTree& tree = world.store.Tree();
  TTreeNodeExt* group = tree.AddChild(tree.RootNode(), "G", store::NodeKind::kGroup);
  TTreeNodeExt* a = world.AddChannel("a", "http://example.jp/a", group);
  TTreeNodeExt* b = world.AddChannel("b", "http://example.jp/b", group);
  tree.SetNodeKind(b, store::NodeKind::kError);
  b->Data()->gonecount = 4;
  b->Data()->gonedate = 45000;
  world.dialogs.Answer(false);
  // A group stop asks first; the answer "no" returns false and leaves every channel as it was.
  EXPECT_FALSE(Run().UpdateSelection(SelectionMode::kStop, group));
  EXPECT_EQ(a->Kind(), store::NodeKind::kChannel);
  world.dialogs.Answer(true);
  EXPECT_TRUE(Run().UpdateSelection(SelectionMode::kStop, group));
  EXPECT_EQ(world.dialogs.shown.back().text, "選択されているグループ内の全てのチャンネルの購読を中止しますか？");
  EXPECT_EQ(a->Kind(), store::NodeKind::kStopped);
  EXPECT_EQ(b->Kind(), store::NodeKind::kStopped);
  // Stopping clears the gone counters too, also on a channel that was an error.
  EXPECT_EQ(b->Data()->gonecount, 0);
  EXPECT_EQ(b->Data()->gonedate, 0);
  EXPECT_TRUE(world.store.DataModified());
  EXPECT_FALSE(Run().Running());
  EXPECT_EQ(world.view.title, "Plover");
  // A single channel is stopped without a question; no fetch happens either way.
  tree.SetNodeKind(a, store::NodeKind::kChannel);
  EXPECT_TRUE(Run().UpdateSelection(SelectionMode::kStop, a));
  EXPECT_EQ(a->Kind(), store::NodeKind::kStopped);
  // No new dialog was shown for the single channel, so the count is still the two from the group.
  EXPECT_EQ(world.dialogs.shown.size(), 2u);
  EXPECT_EQ(Run().RunningWorkerCount(), 0u);
}

}  // namespace
}  // namespace fetch
