// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/Files.h"
#include "store/ItemStates.h"
#include "store/journal/RecoveryJournal.h"
#include "support/ManualEventLoop.h"
#include "support/TempDir.h"

namespace store {
namespace {

// Writes down what the store tells its observers, in order.
class RecordingObserver : public ItemStateObserver {
 public:
  // One entry per callback; the defaulted `==` lets a test compare a whole sequence of calls with
  // one `EXPECT_EQ`.
  struct Call {
    std::string kind;  // "requested" or "changed"
    // Compared by address only: a "changed" call stores the address of the reference it was given,
    // so it equals the pointer a "requested" call got for the same item.
    const TSiteRecord* item;
    store::ItemState state;  // the requested state, or the old one of a change
    bool operator==(const Call&) const = default;
  };

  // A null item is recorded like any other, which is how the test of a null request sees it.
  void ItemStateRequested(const TSiteRecord* item, store::ItemState state) override {
    calls.push_back({"requested", item, state});
  }
  void ItemStateChanged(const TSiteRecord& item, store::ItemState old) override {
    calls.push_back({"changed", &item, old});
  }

  std::vector<Call> calls;
};

// RootNode > Group > Feed (channel, recovery number 7) with one unread and one protected
// item.
class ItemStatesTest : public ::testing::Test {
 protected:
  // Builds the tree with every total counted, then clears the modified flag and only then
  // registers the observer, so each test starts with `DataModified()` false and an empty `calls`.
  ItemStatesTest() {
    group = store.Tree().AddChild(store.Tree().RootNode(), "Group", NodeKind::kGroup);
    auto list = std::make_unique<TSiteList>();
    // The channel's recovery number becomes the first field of each journal key, which is the "7"
    // in the record the first test reads back.
    list->recovery = 7;
    feed = store.Tree().AddChild(group, "Feed", NodeKind::kChannel, std::move(list));
    unread = Add("A", ItemState::kUnread);
    protectedItem = Add("B", ItemState::kProtected);
    store.ClearModified();
    context.AddObserver(&observer);
  }

  TSiteRecord* Add(const std::string& title, store::ItemState read) {
    TSiteRecord record;
    record.title = title;
    record.link = "http://example.com/" + title;
    record.read = read;
    return store.AddItemToChannel(*feed->Data(), record);
  }

  // The members are built in declaration order: `store` needs `settings` and `context` needs
  // `store`, so this order must stay.
  settings::Settings settings;
  ChannelStore store{settings};
  ItemStateContext context{store};
  RecordingObserver observer;
  TTreeNodeExt* group = nullptr;
  TTreeNodeExt* feed = nullptr;
  TSiteRecord* unread = nullptr;
  TSiteRecord* protectedItem = nullptr;
};

TEST_F(ItemStatesTest, ReadingAnItemLowersEveryTotalMarksModifiedAndJournalsIt) {
  testsupport::ManualEventLoop loop;
  testsupport::TempDir folder;
  platform::CreateFolders(folder / "system");
  // The journal is made under the "system" folder, so that folder is created first.
  RecoveryJournal journal(loop, folder.Path());
  journal.OpenJournal();
  // The context is pointed at this journal so the state change is written to it.
  context.journal = &journal;

  EXPECT_TRUE(SetItemState(context, unread, ItemState::kRead, Protection::kOverride));

  EXPECT_EQ(unread->read, ItemState::kRead);
  // A is the only unread item, so each level's unread total drops from 1 to 0.
  for (TTreeNodeExt* node : {feed, group, store.Tree().RootNode()}) EXPECT_EQ(node->UnreadTotal(), 0);
  // The request is heard before the change, and the change reports the old state, not the new one.
  EXPECT_EQ(observer.calls, (std::vector<RecordingObserver::Call>{{"requested", unread, ItemState::kRead},
                                                                  {"changed", unread, ItemState::kUnread}}));
  EXPECT_TRUE(store.DataModified());
  // The record is already in the file; only the timed flush is still waiting.
  EXPECT_TRUE(journal.JournalFlushPending()) << "the record waits for the timer's flush";
  // The file holds a version line, then a line with the new state's number, then the key: recovery
  // number, title and link joined by tabs.
  EXPECT_EQ(testsupport::ReadFile(journal.JournalPath()), "0.10\r\n1\r\n7\tA\thttp://example.com/A\r\n");
}

// Both calls return false: one because the state is already the requested one, the other because
// the item is null. Neither marks the store modified, yet each is still reported as a request.
TEST_F(ItemStatesTest, UnchangedStateReportsNothingButTheObserversHearOfTheRequest) {
  EXPECT_FALSE(SetItemState(context, unread, ItemState::kUnread, Protection::kOverride));
  EXPECT_FALSE(store.DataModified());
  EXPECT_FALSE(SetItemState(context, nullptr, ItemState::kRead, Protection::kOverride));
  EXPECT_EQ(observer.calls, (std::vector<RecordingObserver::Call>{{"requested", unread, ItemState::kUnread},
                                                                  {"requested", nullptr, ItemState::kRead}}));
}

// With `kKeep` the call returns true although the protected item keeps its state. Nothing is
// marked modified and the observers hear only the request, with no change.
TEST_F(ItemStatesTest, KeepProtectedLeavesAProtectedItemAloneYetReportsAChange) {
  EXPECT_TRUE(SetItemState(context, protectedItem, ItemState::kRead, Protection::kKeep));
  EXPECT_EQ(protectedItem->read, ItemState::kProtected);
  EXPECT_FALSE(store.DataModified());
  EXPECT_EQ(observer.calls, (std::vector<RecordingObserver::Call>{{"requested", protectedItem, ItemState::kRead}}));

  // With `kOverride` the same request does change the state.
  EXPECT_TRUE(SetItemState(context, protectedItem, ItemState::kRead, Protection::kOverride));
  EXPECT_EQ(protectedItem->read, ItemState::kRead);
  // Neither protected nor read counts as unread, so the feed keeps 1 for item A.
  EXPECT_EQ(feed->UnreadTotal(), 1) << "protected to read does not touch the unread totals";
}

// Protected to unread adds one at each level, so the root goes from 1 to 2.
TEST_F(ItemStatesTest, MarkingUnreadRaisesTotalsAndTellsTheObservers) {
  EXPECT_TRUE(SetItemState(context, protectedItem, ItemState::kUnread, Protection::kOverride));
  EXPECT_EQ(store.Tree().RootNode()->UnreadTotal(), 2);
  EXPECT_EQ(observer.calls, (std::vector<RecordingObserver::Call>{{"requested", protectedItem, ItemState::kUnread},
                                                                  {"changed", protectedItem, ItemState::kProtected}}));
}

// Adding `second` twice still gives it only two calls per change, one request and one change, so a
// repeated add is ignored.
TEST_F(ItemStatesTest, EveryObserverHearsUntilItIsRemoved) {
  RecordingObserver second;
  context.AddObserver(&second);
  context.AddObserver(&second);  // once only
  SetItemState(context, unread, ItemState::kRead, Protection::kOverride);
  EXPECT_EQ(second.calls.size(), 2u);
  context.RemoveObserver(&second);
  SetItemState(context, unread, ItemState::kUnread, Protection::kOverride);
  // After removal `second` stays at 2, while the fixture's observer reaches 4 over the two
  // changes.
  EXPECT_EQ(second.calls.size(), 2u);
  EXPECT_EQ(observer.calls.size(), 4u);
}

// An error-log entry whose `Owner` is the feed: reading it leaves the feed's unread total at 1,
// yet the observers hear a change like for any other item. Its old state is kUnread, the default
// of a new record.
TEST_F(ItemStatesTest, ErrorLogEntryLeavesTheFailingChannelsTotalsAlone) {
  TTreeNodeExt* errorLog = store.Tree().EnsureErrorLogNode();
  TSiteRecord entry;
  entry.title = "error";
  entry.StatusEntry = 1;
  TSiteRecord* logged = errorLog->Data()->AddItem(entry);
  logged->Owner = feed->Data();
  EXPECT_TRUE(SetItemState(context, logged, ItemState::kRead, Protection::kOverride));
  EXPECT_EQ(feed->UnreadTotal(), 1);
  EXPECT_EQ(observer.calls.back(), (RecordingObserver::Call{"changed", logged, ItemState::kUnread}))
      << "the headline list counts an error log entry's state like any row's";
}

// One row per action and starting state: the bulk rule and the single-row rule.
struct ActionCase {
  // The action under test.
  BulkAction action;
  // The starting state of the item.
  ItemState from;
  // What the bulk rule gives; nullopt means the item is skipped.
  std::optional<ItemState> bulk;
  // What the rule for a single row gives; nullopt means nothing changes.
  std::optional<ItemState> direct;
};

class ActionRules : public ::testing::TestWithParam<ActionCase> {};

// Both rules are checked against the same row, so the table shows where they differ.
TEST_P(ActionRules, GiveTheExpectedState) {
  const ActionCase& c = GetParam();
  EXPECT_EQ(BulkTargetState(c.action, c.from), c.bulk);
  EXPECT_EQ(DirectTargetState(c.action, c.from), c.direct);
}

// Short names keep each table row on one line.
constexpr std::nullopt_t kNone = std::nullopt;
constexpr ItemState kU = ItemState::kUnread;
constexpr ItemState kR = ItemState::kRead;
constexpr ItemState kP = ItemState::kProtected;
// A number that maps to none of the three named states.
constexpr ItemState kUnknown = ItemStateOfNumber(5);  // as a damaged data file may give it

// The rules differ only for kToRead from read or protected and for kToUnread from protected: bulk
// skips those and a single row still changes them. kUnprotect only acts on protected items, and
// the unknown action 7 gives nullopt in both.
INSTANTIATE_TEST_SUITE_P(
    AllActions, ActionRules,
    ::testing::Values(ActionCase{BulkAction::kToRead, kU, kR, kR}, ActionCase{BulkAction::kToRead, kR, kNone, kR},
                      ActionCase{BulkAction::kToRead, kP, kNone, kR}, ActionCase{BulkAction::kToRead, kUnknown, kR, kR},
                      ActionCase{BulkAction::kToUnread, kU, kNone, kU}, ActionCase{BulkAction::kToUnread, kR, kU, kU},
                      ActionCase{BulkAction::kToUnread, kP, kNone, kU}, ActionCase{BulkAction::kProtect, kU, kP, kP},
                      ActionCase{BulkAction::kProtect, kR, kP, kP}, ActionCase{BulkAction::kProtect, kP, kP, kP},
                      ActionCase{BulkAction::kUnprotect, kU, kNone, kNone},
                      ActionCase{BulkAction::kUnprotect, kR, kNone, kNone},
                      ActionCase{BulkAction::kUnprotect, kP, kR, kR},
                      ActionCase{static_cast<BulkAction>(7), kU, kNone, kNone}),
    [](const ::testing::TestParamInfo<ActionCase>& info) {
      // The name is built from the action and the number of the starting state. gtest needs unique
      // names, and no two rows share both.
      const BulkAction action = info.param.action;
      std::string name = action == BulkAction::kUnprotect  ? "Unprotect"
                         : action == BulkAction::kToUnread ? "ToUnread"
                         : action == BulkAction::kToRead   ? "ToRead"
                         : action == BulkAction::kProtect  ? "Protect"
                                                           : "Unknown";
      return name + "From" + std::to_string(NumberOf(info.param.from));
    });

// Bulk below `group` returns 1, the number of items changed. The protected item gets no request at
// all, the item in "Other" stays unread, and the empty search node adds nothing. The root's total
// of 1 is that outside item.
TEST_F(ItemStatesTest, BulkBelowANodeReachesEveryChannelOfItsSubtreeOnly) {
  TTreeNodeExt* other =
      store.Tree().AddChild(store.Tree().RootNode(), "Other", NodeKind::kChannel, std::make_unique<TSiteList>());
  TSiteRecord record;
  record.title = "elsewhere";
  TSiteRecord* outside = store.AddItemToChannel(*other->Data(), record);
  store.Tree().AddChild(group, "Search", NodeKind::kSearch);

  EXPECT_EQ(ApplyBulkActionBelow(context, group, BulkAction::kToRead), 1u);
  EXPECT_EQ(unread->read, ItemState::kRead);
  // Each item below the node is put through the one state change; the protected one is
  // left alone by the rule before any change is asked for.
  EXPECT_EQ(observer.calls, (std::vector<RecordingObserver::Call>{{"requested", unread, ItemState::kRead},
                                                                  {"changed", unread, ItemState::kUnread}}));
  EXPECT_EQ(protectedItem->read, ItemState::kProtected);
  EXPECT_EQ(outside->read, ItemState::kUnread);
  EXPECT_EQ(store.Tree().RootNode()->UnreadTotal(), 1);
}

}  // namespace
}  // namespace store
