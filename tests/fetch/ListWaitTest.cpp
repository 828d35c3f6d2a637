// SPDX-License-Identifier: MIT
// An update run that waits for the synchronisation list's download: the run starts when
// the step answers, a click meanwhile gives it up, and a late answer of a run given up
// starts nothing. On the deterministic event loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UpdateRunSupport.h"
#include "fetch/UpdateTexts.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "text/Literal.h"

namespace fetch {
namespace {

// The step before a run as the window's synchronisation makes it: the answer comes later.
class LaterAnswer : public FtpPreRunStep {
 public:
  void PreRun(std::function<void(bool go)> done) override { pending.push_back(std::move(done)); }
  std::vector<std::function<void(bool go)>> pending;
};

class StatusView : public RecordingView {
 public:
  std::string StatusText() const override { return status; }
  void SetStatusText(const std::string& text) override { status = text; }
  std::string status = "ready";
};

class ListWait : public ::testing::Test {
 protected:
  ListWait() {
    UpdateRunServices services{loop,      world.store, world.settings,   world.dialogs,
                               world.xml, world.lock,  world.data.Path()};
    services.Now = [this] { return world.today; };
    services.FtpPreRun = &step;
    UpdateRunHooks hooks;
    hooks.RunEnded = [this] { ++runsEnded; };
    run = std::make_unique<UpdateRun>(services, view, hooks);
    channel = world.AddChannel("never", "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/feed");
  }

  testsupport::ManualEventLoop loop;
  RunWorld world{loop};
  LaterAnswer step;
  StatusView view;
  std::unique_ptr<UpdateRun> run;
  store::TTreeNodeExt* channel = nullptr;
  int runsEnded = 0;
};

TEST_F(ListWait, TheRunStartsWhenTheListArrived) {
  run->SB_NewClick(RunSender::kMenu);
  ASSERT_EQ(step.pending.size(), 1u);
  EXPECT_TRUE(run->WaitingForList());
  EXPECT_FALSE(run->Running());
  EXPECT_EQ(view.status, text::J("FTPSyncリストを取得しています..."));
  EXPECT_EQ(channel->Kind(), store::NodeKind::kChannel);
  step.pending[0](true);
  EXPECT_FALSE(run->WaitingForList());
  EXPECT_TRUE(run->Running());
  EXPECT_EQ(channel->Kind(), store::NodeKind::kUpdating);
  run->Cancel();
  loop.RunUntil([&] { return !run->Running(); });
  EXPECT_EQ(runsEnded, 1);
  EXPECT_EQ(view.status, "ready");
}

TEST_F(ListWait, ASecondClickWhileWaitingGivesTheRunUpAndItsLateAnswerStartsNothing) {
  run->SB_NewClick(RunSender::kMenu);
  run->SB_NewClick(RunSender::kMenu);
  EXPECT_FALSE(run->WaitingForList());
  EXPECT_EQ(view.status, "ready");
  step.pending[0](true);
  EXPECT_FALSE(run->Running());
  EXPECT_EQ(channel->Kind(), store::NodeKind::kChannel);
  // Asked for again: only the answer to the new request counts.
  run->SB_NewClick(RunSender::kMenu);
  ASSERT_EQ(step.pending.size(), 2u);
  step.pending[1](true);
  EXPECT_TRUE(run->Running());
  run->Cancel();
  loop.RunUntil([&] { return !run->Running(); });
}

TEST_F(ListWait, ADeclinedListLeavesTheWindowAsItWas) {
  world.settings.TrayRefreshMode = settings::TrayMode::kNone;
  run->SB_NewClick(RunSender::kMenu);
  step.pending[0](false);
  EXPECT_FALSE(run->WaitingForList());
  EXPECT_FALSE(run->Running());
  EXPECT_EQ(view.status, "ready");
  EXPECT_EQ(runsEnded, 0);

  // A selected update waits the same way; deleting its node meanwhile leaves nothing to run.
  EXPECT_TRUE(run->UpdateSelection(SelectionMode::kUpdate, channel));
  EXPECT_EQ(view.title, text::J("更新中･･･"));
  // Nothing else starts while the list is fetched.
  EXPECT_FALSE(run->UpdateSelection(SelectionMode::kUpdate, channel));
  world.store.DeleteNode(channel);
  step.pending[1](true);
  EXPECT_FALSE(run->Running());
  EXPECT_EQ(view.title, "Plover");
}

}  // namespace
}  // namespace fetch
