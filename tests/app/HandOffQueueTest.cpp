// SPDX-License-Identifier: MIT
// Hand-offs from the desktop wait until the window can take them, then go to the
// registration dialog one after another, each with the window brought forward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/HandOff.h"
#include "support/ManualEventLoop.h"

namespace app {
namespace {

class HandOffQueueTest : public testing::Test {
 protected:
  HandOffQueue::Hooks Hooks() {
    HandOffQueue::Hooks hooks;
    hooks.Ready = [this] { return ready; };
    hooks.ComeForward = [this] { steps.push_back("forward"); };
    hooks.Register = [this](const HandOff& handOff) {
      steps.push_back((handOff.File ? "file " : "feed ") + handOff.Address);
      if (duringDialog) duringDialog();
    };
    return hooks;
  }

  testsupport::ManualEventLoop loop;
  bool ready = false;
  std::vector<std::string> steps;
  std::function<void()> duringDialog;
};

TEST_F(HandOffQueueTest, WaitsUntilTheWindowCanTakeItAndTriesAgainEveryHalfSecond) {
  HandOffQueue queue(loop, Hooks());
  queue.Receive({"http://example.jp/rss", false});
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(queue.Waiting(), 1u);
  loop.Advance(HandOffQueue::kRetryMs * 3);
  EXPECT_TRUE(steps.empty());
  ready = true;
  loop.Advance(HandOffQueue::kRetryMs - 1);
  EXPECT_TRUE(steps.empty());
  loop.Advance(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"forward", "feed http://example.jp/rss"}));
  EXPECT_EQ(queue.Waiting(), 0u);
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
}

TEST_F(HandOffQueueTest, AHandOffDuringAnOpenDialogFollowsIt) {
  ready = true;
  HandOffQueue queue(loop, Hooks());
  // The dialog is modal: while it is open, the loop runs and a later start hands over
  // another address.
  duringDialog = [&] {
    duringDialog = nullptr;
    queue.Receive({"/home/u/feed.rss", true});
    EXPECT_EQ(steps.size(), 2u) << "nothing more while the first dialog is open";
  };
  queue.Receive({"http://a.example/rss", false});
  EXPECT_EQ(steps, (std::vector<std::string>{"forward", "feed http://a.example/rss"}));
  loop.RunPending();
  loop.Advance(0);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"forward", "feed http://a.example/rss", "forward", "file /home/u/feed.rss"}));
}

TEST_F(HandOffQueueTest, AQueueThatGoesAwayLeavesNoTimerBehind) {
  {
    HandOffQueue queue(loop, Hooks());
    queue.Receive({"http://example.jp/rss", false});
    EXPECT_EQ(loop.ActiveTimerCount(), 1u);
  }
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
  ready = true;
  loop.Advance(HandOffQueue::kRetryMs * 2);
  EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace app
