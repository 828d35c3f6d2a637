// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "HeadlineFixture.h"

namespace present::testing {
namespace {

using store::ItemState;

using HeadlineRowsTest = HeadlineFixture;

// KidokuTime 3 gives 3000 ms, less the 200 ms display delay, so the row turns read at 2800 ms:
// still unread at 2799, read one millisecond later. The detour over the already read row 1 means
// the timer counts from the last selection of row 0, and once a is read the channel's unread total
// drops to 0.
TEST_F(HeadlineRowsTest, ReadTimerMarksTheRowReadAfterTheDelayLessTheDisplayDelay) {
  store::TSiteRecord* item = Add(chanA, "a");
  Add(chanA, "b", ItemState::kRead);
  settings.KidokuTime = 3;
  list.SelectNode(chanA);
  list.SetListDisplayDelay(200);
  list.SelectRow(1);
  list.SelectRow(0);
  loop.Advance(2799);
  EXPECT_EQ(item->read, ItemState::kUnread);
  loop.Advance(1);
  EXPECT_EQ(item->read, ItemState::kRead);
  EXPECT_EQ(chanA->UnreadTotal(), 0);
}

// Three settings in one row: -1 marks nothing even after a minute, 0 marks the selected row as
// soon as it is selected, and 0 combined with the list gaining the focus marks the row 200 ms
// later (unread at 199, read at 200). Row 0 is selected under -1 so that a is still unread when
// the focus step starts.
TEST_F(HeadlineRowsTest, ReadTimerOffAtOnceAndOnFocus) {
  store::TSiteRecord* a = Add(chanA, "a", ItemState::kUnread, 1);
  store::TSiteRecord* b = Add(chanA, "b", ItemState::kUnread, 2);
  settings.KidokuTime = -1;
  list.SelectNode(chanA);
  loop.Advance(60000);
  EXPECT_EQ(a->read, ItemState::kUnread) << "-1 never marks";

  settings.KidokuTime = 0;
  list.SelectRow(1);
  EXPECT_EQ(b->read, ItemState::kRead) << "0 marks the row selected in the focused list at once";

  settings.KidokuTime = -1;
  list.SelectRow(0);
  settings.KidokuTime = 0;
  ASSERT_EQ(a->read, ItemState::kUnread);
  rowCommands.ListFocusGained();
  loop.Advance(199);
  EXPECT_EQ(a->read, ItemState::kUnread);
  loop.Advance(1);
  EXPECT_EQ(a->read, ItemState::kRead) << "200 ms after the list gained the focus";
}

// Even a one-second delay and 5000 ms of waiting leave a protected row protected, while the
// explicit kToRead command on the selected rows overrides the protection.
TEST_F(HeadlineRowsTest, ReadTimerLeavesAProtectedItemProtectedButADirectCommandReadsIt) {
  store::TSiteRecord* item = Add(chanA, "p", ItemState::kProtected);
  settings.KidokuTime = 1;
  list.SelectNode(chanA);
  loop.Advance(5000);
  EXPECT_EQ(item->read, ItemState::kProtected);
  rowCommands.MarkSelectedRows(store::BulkAction::kToRead);
  EXPECT_EQ(item->read, ItemState::kRead);
}

// kToUnread over all three rows turns only the read row unread: the unread row stays as it is and
// the protected row keeps its protection. The selection is emptied but the focus stays on row 1,
// the focus passed to SelectRows, and the list counts 2 unread rows.
TEST_F(HeadlineRowsTest, ToUnreadOnSeveralRowsLeavesProtectedAndUnreadAlone) {
  Add(chanA, "u", ItemState::kUnread, 1);
  Add(chanA, "r", ItemState::kRead, 2);
  Add(chanA, "p", ItemState::kProtected, 3);
  list.SelectNode(chanA);
  list.SelectRows({0, 1, 2}, 1);
  rowCommands.MarkSelectedRows(store::BulkAction::kToUnread);
  std::vector<ItemState> states;
  for (size_t row = 0; row < list.RowCount(); ++row) states.push_back(list.Item(row)->read);
  EXPECT_EQ(states, (std::vector<ItemState>{ItemState::kUnread, ItemState::kUnread, ItemState::kProtected}));
  EXPECT_EQ(list.Selection().Count(), 0u);
  EXPECT_EQ(list.Selection().Focused(), 1);
  EXPECT_EQ(list.UnreadInList(), 2);
}

// Each Answer queues the reply to the next question. The refused kToRead leaves chanA's unread
// row, the accepted kProtect protects it, and kToRead below the group clears the group's unread
// total. All three questions are compared word for word, and only the last is checked to be of the
// yes/cancel kind.
TEST_F(HeadlineRowsTest, BulkQuestionsCarryTheActionsSuffix) {
  Add(chanA, "u");
  Add(chanB, "v");
  list.SelectNode(chanA);
  dialogs.Answer(false);
  rowCommands.MarkAllRows(store::BulkAction::kToRead);
  EXPECT_EQ(chanA->UnreadTotal(), 1);
  dialogs.Answer(true);
  rowCommands.MarkAllRows(store::BulkAction::kProtect);
  EXPECT_EQ(list.Item(0)->read, ItemState::kProtected);

  list.SelectNode(group);
  dialogs.Answer(true);
  rowCommands.MarkBelowNode(store::BulkAction::kToRead);
  EXPECT_EQ(group->UnreadTotal(), 0);

  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].text, "全ての［未読］を［既読］に変更しますか？");
  EXPECT_EQ(dialogs.shown[1].text, "全てを［保護］に変更しますか？");
  EXPECT_EQ(dialogs.shown[2].text, "選択項目より下の［未読］を［既読］に変更しますか？");
  EXPECT_EQ(dialogs.shown[2].kind, "yescancel");
}

// Right steps the state unread, read, protected and back to unread; Left walks the same cycle the
// other way. With the modifier set the key is not handled and the call returns false.
TEST_F(HeadlineRowsTest, ToggleCyclesForwardAndBackward) {
  store::TSiteRecord* item = Add(chanA, "a");
  list.SelectNode(chanA);
  std::vector<ItemState> forward, backward;
  for (int i = 0; i < 3; ++i) {
    navigator.ListViewKeyDown(ListKey::kRight, {});
    forward.push_back(item->read);
  }
  for (int i = 0; i < 3; ++i) {
    navigator.ListViewKeyDown(ListKey::kLeft, {});
    backward.push_back(item->read);
  }
  EXPECT_EQ(forward, (std::vector<ItemState>{ItemState::kRead, ItemState::kProtected, ItemState::kUnread}));
  EXPECT_EQ(backward, (std::vector<ItemState>{ItemState::kProtected, ItemState::kRead, ItemState::kUnread}));
  EXPECT_FALSE(navigator.ListViewKeyDown(ListKey::kRight, KeyModifiers{false, true, false}))
      << "Ctrl+Right is not ours";
}

// A state change made through the store, not through the list, still reaches the list: it stops
// the running read timer, flags the list as changed and recounts the unread rows (2 to 1). After
// 5000 ms a is therefore still unread. The bulk kToUnread below the group changes exactly one
// item, b, so the count returns to 2.
TEST_F(HeadlineRowsTest, AStateChangeMadeElsewhereStopsTheReadTimerAndKeepsTheUnreadCount) {
  store::TSiteRecord* a = Add(chanA, "a", ItemState::kUnread, 1);
  store::TSiteRecord* b = Add(chanA, "b", ItemState::kUnread, 2);
  settings.KidokuTime = 3;
  list.SelectNode(chanA);
  list.SelectRow(0);
  ASSERT_TRUE(rowCommands.ReadTimerActive());
  ASSERT_EQ(list.UnreadInList(), 2);
  EXPECT_FALSE(list.ListChanged());

  // The page commands change states through the store, not through the list.
  EXPECT_TRUE(store::SetItemState(states, b, ItemState::kRead, store::Protection::kOverride));
  EXPECT_FALSE(rowCommands.ReadTimerActive());
  EXPECT_TRUE(list.ListChanged());
  EXPECT_EQ(list.UnreadInList(), 1);
  loop.Advance(5000);
  EXPECT_EQ(a->read, ItemState::kUnread) << "the stopped timer marks nothing";

  EXPECT_EQ(store::ApplyBulkActionBelow(states, group, store::BulkAction::kToUnread), 1u);
  EXPECT_EQ(list.UnreadInList(), 2);
}

// With ReadChange 1, leaving chanA would mark its shown rows read. Making the item unread through
// the store forgets chanA as the last shown node, so the departure to chanC leaves the item
// unread.
TEST_F(HeadlineRowsTest, MarkingAnItemUnreadElsewhereKeepsTheLeaveRuleFromUndoingIt) {
  settings.ReadChange = 1;
  store::TSiteRecord* item = Add(chanA, "a", ItemState::kRead);
  Add(chanC, "c");
  list.SelectNode(chanA);
  ASSERT_EQ(rowCommands.LastShownNode(), chanA);
  store::SetItemState(states, item, ItemState::kUnread, store::Protection::kOverride);
  EXPECT_EQ(rowCommands.LastShownNode(), nullptr);
  list.SelectNode(chanC);
  EXPECT_EQ(item->read, ItemState::kUnread);
}

// The last shown node is kept as a pointer, so deleting that node has to clear it to nullptr.
TEST_F(HeadlineRowsTest, DeletingTheLastShownNodeForgetsIt) {
  Add(chanA, "a");
  list.SelectNode(chanA);
  list.SelectNode(chanC);
  ASSERT_EQ(rowCommands.LastShownNode(), chanC);
  settings.DialogQues = false;
  ASSERT_TRUE(editor.DeleteNode(chanC));
  EXPECT_EQ(rowCommands.LastShownNode(), nullptr);
}

// One departure case. readChange is the setting under test, intoOwnChannel moves to chanA instead
// of chanC, and marks is whether item a should end up read.
struct LeaveCase {
  const char* name;
  int readChange;
  bool leaveGroup;  // leave Group (shown as a whole) instead of ChanA
  bool intoOwnChannel;
  bool marks;
};

class LeaveRule : public HeadlineFixture, public ::testing::WithParamInterface<LeaveCase> {};

// Traced through the table: 0 never marks; 1 marks when a channel is left but not when the group
// is; 2 also marks when the group is left, except when the move goes into chanA, the group's own
// channel that holds the shown row. In every case the node entered becomes the last shown node.
TEST_P(LeaveRule, MarksTheShownRowsOnlyOnARealDeparture) {
  const LeaveCase& c = GetParam();
  settings.ReadChange = c.readChange;
  store::TSiteRecord* item = Add(chanA, "a");
  Add(chanC, "c");
  store::TTreeNodeExt* left = c.leaveGroup ? group : chanA;
  list.SelectNode(left);
  list.SelectNode(c.intoOwnChannel ? chanA : chanC);
  EXPECT_EQ(item->read, c.marks ? ItemState::kRead : ItemState::kUnread);
  EXPECT_EQ(rowCommands.LastShownNode(), c.intoOwnChannel ? chanA : chanC);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveRule,
                         ::testing::Values(LeaveCase{"ChannelOff", 0, false, false, false},
                                           LeaveCase{"ChannelOn", 1, false, false, true},
                                           LeaveCase{"GroupWithChannelsOnly", 1, true, false, false},
                                           LeaveCase{"GroupWithGroups", 2, true, false, true},
                                           LeaveCase{"GroupIntoItsOwnChannel", 2, true, true, false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// With several rows selected the protected row is skipped, and the question carries an extra line
// about protection. Focus stays at index 0, which now holds "p". A second delete with only "p"
// selected removes it, and that question lacks the protection line. Both deletions mark the store
// modified.
TEST_F(HeadlineRowsTest, DeletingSeveralRowsSkipsProtectedOnesButOneProtectedRowGoes) {
  Add(chanA, "u", ItemState::kUnread, 1);
  Add(chanA, "p", ItemState::kProtected, 2);
  Add(chanA, "r", ItemState::kRead, 3);
  list.SelectNode(chanA);
  list.SelectRows({0, 1, 2}, 0);
  dialogs.Answer(true);
  rowCommands.DeleteSelectedRows();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"p"}));
  EXPECT_EQ(chanA->Data()->Count(), 1u);
  EXPECT_EQ(Root()->ItemTotal(), 1);
  EXPECT_EQ(Root()->UnreadTotal(), 0);
  EXPECT_EQ(list.Selection().Focused(), 0) << "the row at the old focus position";
  EXPECT_EQ(dialogs.shown.at(0).text,
            "最近の記事の場合は更新時に再読込される場合があります。\r\n［保護］されている記事は削除されません。\r\n\r\n"
            "選択されている複数のヘッドラインリストの記事を削除しますか？");

  dialogs.Answer(true);
  rowCommands.DeleteSelectedRows();
  EXPECT_EQ(chanA->Data()->Count(), 0u);
  EXPECT_EQ(dialogs.shown.at(1).text,
            "最近の記事の場合は更新時に再読込される場合があります。\r\n\r\n"
            "選択されているヘッドラインリストの記事を削除しますか？");
  EXPECT_TRUE(store.DataModified());
}

// On the error log the Delete key removes the whole log node rather than the one entry, which
// empties the list and leaves no node selected.
TEST_F(HeadlineRowsTest, DeleteKeyOnTheErrorLogDeletesTheWholeLog) {
  store::TTreeNodeExt* errorLog = store.Tree().EnsureErrorLogNode();
  store::TSiteRecord entry;
  entry.title = "failed";
  entry.StatusEntry = 1;
  errorLog->Data()->AddItem(entry);
  list.SelectNode(errorLog);
  ASSERT_EQ(list.RowCount(), 1u);
  dialogs.Answer(true);
  EXPECT_TRUE(navigator.ListViewKeyDown(ListKey::kDelete, {}));
  EXPECT_EQ(store.Tree().ErrorLogNode(), nullptr);
  EXPECT_EQ(list.RowCount(), 0u);
  EXPECT_EQ(list.SelectedNode(), nullptr);
}

// With DateMode 3, chanB's unread item (added with 5) is passed over and the seek stops on chanC's
// unread item (added with 1), moving the list, the tree and the focus there. Nothing unread
// remains after that, so the next seek returns false and beeps once.
TEST_F(HeadlineRowsTest, SeekNextUnreadSkipsAChannelWhoseUnreadItemsAreTooOld) {
  settings.DateMode = 3;
  Add(chanA, "a-read", ItemState::kRead, 1);
  Add(chanB, "b-old", ItemState::kUnread, 5);
  Add(chanC, "c-new", ItemState::kUnread, 1);
  list.SelectNode(chanA);
  EXPECT_TRUE(navigator.SeekNextUnread(true));
  EXPECT_EQ(list.SelectedNode(), chanC);
  EXPECT_EQ(view.treeSelection, chanC);
  EXPECT_EQ(list.Item(static_cast<size_t>(list.Selection().Focused()))->title, "c-new");
  EXPECT_FALSE(navigator.SeekNextUnread(true));
  EXPECT_EQ(dialogs.beeps, 1);
}

// With no read delay and the list focused, only the row the seek lands on is read. b2 in chanB and
// the row in chanC stay unread.
TEST_F(HeadlineRowsTest, SeekNextUnreadWithoutReadDelayReadsOnlyTheRowItStopsAt) {
  settings.KidokuTime = 0;
  view.focus = FocusArea::kList;
  Add(chanA, "a", ItemState::kRead, 1);
  Add(chanB, "b1", ItemState::kUnread, 1);
  Add(chanB, "b2", ItemState::kUnread, 2);
  Add(chanC, "c", ItemState::kUnread, 1);
  list.SelectNode(chanA);
  EXPECT_TRUE(navigator.SeekNextUnread(true));
  EXPECT_EQ(list.SelectedNode(), chanB);
  EXPECT_EQ(chanB->UnreadTotal(), 1);  // the row it stopped at, read at once
  EXPECT_EQ(chanC->UnreadTotal(), 1);
}

// With SeekGroup off, a seek from the group's list goes into chanA, its first channel with unread
// items. With it on, the seek stays in the group's own list and moves the focus to row 1.
TEST_F(HeadlineRowsTest, SeekGroupDecidesWhetherAGroupsOwnListIsSearched) {
  Add(chanA, "a", ItemState::kUnread, 2);
  Add(chanB, "b", ItemState::kUnread, 1);
  settings.SeekGroup = false;
  list.SelectNode(Root());
  list.SelectNode(group);
  ASSERT_EQ(list.RowCount(), 2u);
  list.SelectRow(0);
  EXPECT_TRUE(navigator.SeekNextUnread(true));
  EXPECT_EQ(list.SelectedNode(), chanA) << "walks into the group's first channel with unread items";

  settings.SeekGroup = true;
  list.SelectNode(group);
  list.SelectRow(0);
  EXPECT_TRUE(navigator.SeekNextUnread(true));
  EXPECT_EQ(list.SelectedNode(), group) << "the group's own list first";
  EXPECT_EQ(list.Selection().Focused(), 1);
}

// While the view is not scrolled to its end, Space scrolls by one step (0 to 420, a client height
// of 500 less 80) and keeps the focus. Once at the end it selects the next row, and from the last
// row it moves to the next channel, chanB, even though chanB has no unread rows.
TEST_F(HeadlineRowsTest, SpaceAtThePageEndSelectsTheNextRowThenTheNextChannel) {
  settings.FolderSeek = false;
  Add(chanA, "a1", ItemState::kUnread, 1);
  Add(chanA, "a2", ItemState::kUnread, 2);
  Add(chanB, "b1", ItemState::kRead, 1);
  list.SelectNode(chanA);
  ASSERT_EQ(list.Selection().Focused(), 0);
  view.scrollEnd = 1000;
  EXPECT_TRUE(navigator.ListViewKeyDown(ListKey::kSpace, {}));
  EXPECT_EQ(view.scrollTop, 420) << "one step of the client height less 80";
  EXPECT_EQ(list.Selection().Focused(), 0);
  view.scrollTop = 1000;
  navigator.ListViewKeyDown(ListKey::kSpace, {});
  EXPECT_EQ(list.Selection().Focused(), 1);
  navigator.ListViewKeyDown(ListKey::kSpace, {});
  EXPECT_EQ(list.SelectedNode(), chanB);
}

// Enter renders the summary again while no summary is shown. While one is shown it opens the
// item's address, built from the channel link and the item's "a", and the protected state survives
// the opening.
TEST_F(HeadlineRowsTest, EnterOpensTheItemsPageOrRendersItsSummaryAgain) {
  store::TSiteRecord* item = Add(chanA, "a", ItemState::kProtected);
  list.SelectNode(chanA);
  renderer.summaries.clear();
  view.showsSummary = false;
  navigator.ListViewKeyDown(ListKey::kEnter, {});
  EXPECT_EQ(renderer.summaries.size(), 1u);
  EXPECT_TRUE(opener.opened.empty());

  view.showsSummary = true;
  navigator.ListViewKeyDown(ListKey::kEnter, {});
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://ChanA.example/a"}));
  EXPECT_EQ(item->read, ItemState::kProtected) << "opening keeps protection";
}

// A channel fetched from the web may not open a file: link. Nothing is opened, the item stays
// unread, and the single dialog quotes the refused address after "> ". Once the channel's own feed
// is a local path, the same link opens.
TEST_F(HeadlineRowsTest, AFeedFromTheWebOpensNoLocalFile) {
  chanA->Data()->Site.rdfurl = "http://ChanA.example/rss";
  store::TSiteRecord* item = Add(chanA, "a");
  item->link = "file:///etc/passwd";
  list.SelectNode(chanA);
  view.showsSummary = true;
  navigator.ListViewKeyDown(ListKey::kEnter, {});
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(item->read, ItemState::kUnread);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].text.find("> file:///etc/passwd"), std::string::npos) << dialogs.shown[0].text;
  // A channel that is a local file itself opens its local links.
  chanA->Data()->Site.rdfurl = "/home/u/feed.xml";
  navigator.ListViewKeyDown(ListKey::kEnter, {});
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"file:///etc/passwd"}));
}

}  // namespace
}  // namespace present::testing
