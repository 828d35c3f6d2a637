// SPDX-License-Identifier: MIT
// The documents of a run arrive read by their workers; the main thread merges them a
// slice at a time, with the loop in between, and the tree's observers hear of the counts
// once a slice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UpdateRunSupport.h"
#include "store/TreeObserver.h"
#include "support/ManualEventLoop.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;
using text::J;

// The deterministic loop with a clock that also moves while a task works: each merged
// document holds the main thread for a while.
class BusyLoop : public testsupport::ManualEventLoop {
 public:
  int64_t TickMs() const override { return ManualEventLoop::TickMs() + busyMs; }
  int64_t busyMs = 0;
};

// Counts the root's count notifications, and makes every channel's merge cost
// kMergeCostMs of the busy clock: its kind turns back from "updating" at its end.
class MergeWatch : public store::TreeObserver {
 public:
  static constexpr int64_t kMergeCostMs = 10;

  MergeWatch(BusyLoop& loop, const store::TChannelTree& tree) : loop_(loop), tree_(tree) {}
  void KindChanged(TTreeNodeExt* node) override {
    if (node->Kind() != store::NodeKind::kUpdating) loop_.busyMs += kMergeCostMs;
  }
  void CountsChanged(TTreeNodeExt* node) override {
    if (node == tree_.RootNode()) ++rootCounts;
  }
  int rootCounts = 0;

 private:
  BusyLoop& loop_;
  const store::TChannelTree& tree_;
};

class UpdateRunMerge : public testing::Test {
 protected:
  // `count` channels, each a local file of five items, all fetched at once.
  std::vector<TTreeNodeExt*> Channels(int count) {
    std::vector<TTreeNodeExt*> nodes;
    for (int i = 0; i < count; ++i) {
      const std::string path = files.Path() + "feed" + std::to_string(i) + ".xml";
      // The document is UTF-8, as it says.
      testsupport::WriteFile(path, RssDocument("ポ表" + std::to_string(i), 5, "item" + std::to_string(i) + "-"));
      nodes.push_back(world.AddChannel("feed" + std::to_string(i), "file://" + path));
    }
    world.settings.HttpThreadMax = count;
    return nodes;
  }

  // Starts a full run and lets every worker end before the loop takes any of their
  // results, so that they all wait for their merge at once.
  void StartAndLetAllFetchesEnd(size_t fetches) {
    world.Run().SB_NewClick(RunSender::kMenu);
    loop.WaitForPosted(fetches);
  }

  testsupport::TempDir files;
  BusyLoop loop;
  RunWorld world{loop};
};

TEST_F(UpdateRunMerge, MergesInSlicesWithTheLoopBetweenAndCountsOncePerSlice) {
  const int channels = 8;
  Channels(channels);
  MergeWatch watch(loop, world.store.Tree());
  world.store.Tree().AddObserver(&watch);
  StartAndLetAllFetchesEnd(channels);

  // A task that comes back as soon as the loop lets it: the longest it waited is the
  // longest the window would not have answered.
  int64_t lastProbe = loop.TickMs();
  int64_t longestWait = 0;
  std::function<void()> probe = [&] {
    longestWait = std::max(longestWait, loop.TickMs() - lastProbe);
    lastProbe = loop.TickMs();
    if (world.runsEnded == 0) loop.Post(probe);
  };
  loop.Post(probe);
  loop.RunUntil([&] { return world.runsEnded == 1; });

  EXPECT_EQ(world.store.Tree().RootNode()->ItemTotal(), channels * 5);
  EXPECT_EQ(world.Run().NewItemCount(), channels * 5);
  EXPECT_EQ(loop.busyMs, channels * MergeWatch::kMergeCostMs);
  // A slice ends once its budget is spent: it goes over by one document at most.
  EXPECT_LE(longestWait, UpdateRun::kMergeSliceMs + MergeWatch::kMergeCostMs);
  const int perSlice =
      static_cast<int>((UpdateRun::kMergeSliceMs + MergeWatch::kMergeCostMs - 1) / MergeWatch::kMergeCostMs);
  EXPECT_EQ(watch.rootCounts, (channels + perSlice - 1) / perSlice) << "one count notice per slice";
  world.store.Tree().RemoveObserver(&watch);
}

// Records which channel turned "updating" (its fetch started) and which turned back (its
// document merged), in order.
class KindOrder : public store::TreeObserver {
 public:
  void KindChanged(TTreeNodeExt* node) override {
    events.push_back(node->Caption() + (node->Kind() == store::NodeKind::kUpdating ? " started" : " merged"));
  }
  std::vector<std::string> events;
};

TEST_F(UpdateRunMerge, AnEndedFetchGivesItsPlaceToTheNextChannelBeforeItsDocumentMerges) {
  Channels(3);
  // One worker at a time: every channel after the first waits for the place of the one
  // before it.
  world.settings.HttpThreadMax = 1;
  KindOrder order;
  world.store.Tree().AddObserver(&order);
  world.Run().SB_NewClick(RunSender::kMenu);
  loop.RunUntil([&] { return world.runsEnded == 1; });
  world.store.Tree().RemoveObserver(&order);

  EXPECT_EQ(order.events, (std::vector<std::string>{"feed0 started", "feed1 started", "feed0 merged", "feed2 started",
                                                    "feed1 merged", "feed2 merged"}));
  EXPECT_EQ(world.store.Tree().RootNode()->ItemTotal(), 15);
}

TEST_F(UpdateRunMerge, AFetchThatEndedBeforeACancelStillCountsAsAFailure) {
  TTreeNodeExt* missing = world.AddChannel("missing", "file://" + files.Path() + "missing.xml");
  const std::vector<TTreeNodeExt*> read = Channels(1);
  world.settings.HttpThreadMax = 2;
  StartAndLetAllFetchesEnd(2);
  // The cancel comes after both ends reached the run, before their merge.
  loop.Post([&] { world.Run().SB_NewClick(RunSender::kMenu); });
  loop.RunUntil([&] { return world.runsEnded == 1; });

  EXPECT_EQ(missing->Kind(), store::NodeKind::kError);
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()), std::vector<std::string>{J("応答無し - missing")});
  EXPECT_EQ(world.Run().ErrorCount(), 1);
  EXPECT_EQ(read[0]->ItemTotal(), 5);
  EXPECT_NE(world.Run().LastSummary().find(J("ユーザーにより更新がキャンセルされました。")), std::string::npos);
}

TEST_F(UpdateRunMerge, AChannelDeletedWhileItsDocumentWaitsTakesNothing) {
  const std::vector<TTreeNodeExt*> nodes = Channels(2);
  StartAndLetAllFetchesEnd(2);
  // Deleted after its fetch ended, before its merge.
  loop.Post([&] { world.store.DeleteNode(nodes[1]); });
  loop.RunUntil([&] { return world.runsEnded == 1; });

  EXPECT_EQ(world.store.Tree().RootNode()->ChildCount(), 1u);
  EXPECT_EQ(world.store.Tree().RootNode()->ItemTotal(), 5);
  EXPECT_EQ(world.Run().NewItemCount(), 5);
}

}  // namespace
}  // namespace fetch
