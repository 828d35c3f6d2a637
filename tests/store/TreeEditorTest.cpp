// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/TSortList.h"
#include "store/TreeEditor.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "text/Convert.h"

namespace store {
namespace {

// Counts how often the editor stops and restarts the search count and reports a changed search
// caption.
class CountingSearch : public SearchCountControl {
 public:
  void Stop() override { ++stops; }
  void Restart() override { ++restarts; }
  void SearchItemCaptionChanged(TTreeNodeExt*) override { ++captionChanges; }
  int stops = 0, restarts = 0, captionChanges = 0;
};

// Records what the editor asks of its host: each suspension of the leave rule in order, the last
// node selected or given a caption edit, and how often the list is rebuilt.
class RecordingHost : public TreeEditHost {
 public:
  void SuspendLeaveRule(bool suspend) override { suspensions.push_back(suspend); }
  void SelectNode(TTreeNodeExt* node) override { selected = node; }
  void StartCaptionEdit(TTreeNodeExt* node) override { editing = node; }
  void RebuildSelectedList() override { ++rebuilds; }
  std::vector<bool> suspensions;
  TTreeNodeExt* selected = nullptr;
  TTreeNodeExt* editing = nullptr;
  int rebuilds = 0;
};

// RootNode > A (group: Feed5 with 5 unread of 6) , B (group: Other with 2 unread), Loose
// (channel, 1 unread).
class TreeEditorTest : public ::testing::Test {
 protected:
  // The unread totals are 1 + 5 + 2 = 8 at the root, 5 in A and 2 in B. The modified flag is
  // cleared so each test sees only its own edits.
  TreeEditorTest() {
    TChannelTree& tree = store.Tree();
    groupA = tree.AddChild(tree.RootNode(), "A", NodeKind::kGroup);
    groupB = tree.AddChild(tree.RootNode(), "B", NodeKind::kGroup);
    loose = Channel(tree.RootNode(), "Loose", 1, 0);
    feed5 = Channel(groupA, "Feed5", 5, 1);
    other = Channel(groupB, "Other", 2, 0);
    store.ClearModified();
  }

  // The first `unread` items are unread and the rest read: Feed5 gets 5 unread and 1 read, 6 in
  // all.
  TTreeNodeExt* Channel(TTreeNodeExt* parent, const std::string& caption, int unread, int read) {
    TTreeNodeExt* node = store.Tree().AddChild(parent, caption, NodeKind::kChannel, std::make_unique<TSiteList>());
    for (int i = 0; i < unread + read; ++i) {
      TSiteRecord record;
      record.title = caption + std::to_string(i);
      record.link = "http://example.com/" + record.title;
      record.read = i < unread ? ItemState::kUnread : ItemState::kRead;
      store.AddItemToChannel(*node->Data(), record);
    }
    return node;
  }

  std::vector<std::string> Captions(const TTreeNodeExt* parent) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < parent->ChildCount(); ++i) out.push_back(parent->Child(i)->Caption());
    return out;
  }

  TTreeNodeExt* Root() { return store.Tree().RootNode(); }

  settings::Settings settings;
  ChannelStore store{settings};
  ItemStateContext context{store};
  testsupport::ScriptedDialogs dialogs;
  CountingSearch search;
  RecordingHost host;
  testsupport::ManualUiLock lock;
  // Declared last, so it is built after every collaborator it takes.
  TreeEditor editor{context, dialogs, search, host, lock};
  TTreeNodeExt* groupA = nullptr;
  TTreeNodeExt* groupB = nullptr;
  TTreeNodeExt* loose = nullptr;
  TTreeNodeExt* feed5 = nullptr;
  TTreeNodeExt* other = nullptr;
};

// One row: the target's kind, whether it is top level, whether it has children, the y inside the
// row, and the expected position.
struct DropCase {
  const char* name;
  store::NodeKind kind;
  bool topLevel;
  bool hasChildren;
  int y;
  DropPosition expected;
};

class DropPositions : public ::testing::TestWithParam<DropCase> {};

// The row is 18 high. A group row splits in thirds: y 0 to 5 is before, 6 to 11 is into, 12 and up
// is after. A channel or search row splits in halves: up to 8 is before, 9 and up is after. A
// top-level group with children takes y 0 as into, and an empty top-level one gives none.
TEST_P(DropPositions, FollowTheRowsThirdsOrHalves) {
  const DropCase& c = GetParam();
  EXPECT_EQ(DropPositionAt(c.kind, c.topLevel, c.hasChildren, c.y, 18), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DropPositions,
    ::testing::Values(DropCase{"GroupTop", NodeKind::kGroup, false, true, 0, DropPosition::kBefore},
                      DropCase{"GroupUpperThirdEnd", NodeKind::kGroup, false, true, 5, DropPosition::kBefore},
                      DropCase{"GroupMiddleStart", NodeKind::kGroup, false, true, 6, DropPosition::kInto},
                      DropCase{"GroupMiddleEnd", NodeKind::kGroup, false, false, 11, DropPosition::kInto},
                      DropCase{"GroupLowerThird", NodeKind::kGroup, false, true, 12, DropPosition::kAfter},
                      DropCase{"ChannelUpperHalf", NodeKind::kChannel, false, false, 8, DropPosition::kBefore},
                      DropCase{"ChannelLowerHalf", NodeKind::kChannel, false, false, 9, DropPosition::kAfter},
                      DropCase{"SearchLowerHalf", NodeKind::kSearch, false, false, 17, DropPosition::kAfter},
                      DropCase{"TopLevelWithChildren", NodeKind::kGroup, true, true, 0, DropPosition::kInto},
                      DropCase{"TopLevelEmpty", NodeKind::kGroup, true, false, 9, DropPosition::kNone}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// Moving Feed5 before Other takes A to 0 unread and 0 items, and brings B to 2 + 5 = 7 unread and
// 2 + 6 = 8 items. The root stays at 8.
TEST_F(TreeEditorTest, MovingAChannelBetweenGroupsMovesItsUnreadTotal) {
  ASSERT_EQ(groupA->UnreadTotal(), 5);
  ASSERT_EQ(Root()->UnreadTotal(), 8);
  ASSERT_TRUE(editor.MoveNode(feed5, other, DropPosition::kBefore));

  EXPECT_EQ(groupA->UnreadTotal(), 0);
  EXPECT_EQ(groupA->ItemTotal(), 0);
  EXPECT_EQ(groupB->UnreadTotal(), 7);
  EXPECT_EQ(groupB->ItemTotal(), 8);
  EXPECT_EQ(Root()->UnreadTotal(), 8);
  EXPECT_EQ(Captions(groupB), (std::vector<std::string>{"Feed5", "Other"}));
  EXPECT_TRUE(store.DataModified());
  // The leave rule is suspended and then resumed, the search count is stopped and restarted once
  // each, the paint lock count is back to 0, and only the group still holding unread items is
  // bold.
  EXPECT_EQ(host.suspensions, (std::vector<bool>{true, false}));
  EXPECT_EQ(search.stops, 1);
  EXPECT_EQ(search.restarts, 1);
  EXPECT_EQ(store.Tree().PaintLockCount(), 0);
  EXPECT_TRUE(groupA->Bold() == false && groupB->Bold());
}

TEST_F(TreeEditorTest, DropPositionsPlaceTheNode) {
  ASSERT_TRUE(editor.MoveNode(loose, groupB, DropPosition::kInto));
  EXPECT_EQ(Captions(groupB), (std::vector<std::string>{"Loose", "Other"}));
  ASSERT_TRUE(editor.MoveNode(loose, other, DropPosition::kAfter));
  EXPECT_EQ(Captions(groupB), (std::vector<std::string>{"Other", "Loose"}));
  ASSERT_TRUE(editor.MoveNode(loose, groupA, DropPosition::kBefore));
  EXPECT_EQ(Captions(Root()), (std::vector<std::string>{"Loose", "A", "B"}));
  // Moving into the root changes no totals, so the root keeps 8.
  ASSERT_TRUE(editor.MoveNode(loose, Root(), DropPosition::kInto));
  EXPECT_EQ(Root()->UnreadTotal(), 8);
}

// Each refused move changes nothing: into its own child, onto itself, moving the root, placing
// before the root, a position of none, into the error log, or any move while the UI lock is held.
// The store stays unmodified and the search count is never stopped.
TEST_F(TreeEditorTest, RefusedDrops) {
  TTreeNodeExt* inner = store.Tree().AddChild(groupA, "Inner", NodeKind::kGroup);
  EXPECT_FALSE(editor.MoveNode(groupA, inner, DropPosition::kInto)) << "onto its own child";
  EXPECT_FALSE(editor.MoveNode(groupA, groupA, DropPosition::kAfter));
  EXPECT_FALSE(editor.MoveNode(Root(), groupA, DropPosition::kInto));
  EXPECT_FALSE(editor.MoveNode(loose, Root(), DropPosition::kBefore));
  EXPECT_FALSE(editor.MoveNode(loose, groupA, DropPosition::kNone));
  TTreeNodeExt* errorLog = store.Tree().EnsureErrorLogNode();
  EXPECT_FALSE(editor.MoveNode(loose, errorLog, DropPosition::kInto));
  lock.locked = true;
  EXPECT_FALSE(editor.MoveNode(loose, groupB, DropPosition::kInto));
  EXPECT_FALSE(store.DataModified());
  EXPECT_EQ(search.stops, 0);
}

// With TreeOpen 0 the target keeps its collapsed state; with 1 the target group is expanded by the
// move.
TEST_F(TreeEditorTest, TheTargetKeepsItsExpansionUnlessGroupsOpenOnMoves) {
  settings.TreeOpen = 0;
  ASSERT_TRUE(editor.MoveNode(loose, groupB, DropPosition::kInto));
  EXPECT_FALSE(groupB->Expanded());
  settings.TreeOpen = 1;
  ASSERT_TRUE(editor.MoveNode(loose, groupA, DropPosition::kInto));
  EXPECT_TRUE(groupA->Expanded());
}

// A search item keeps its own counts of 9 and 4, which add nothing to its parent's totals. The
// list is rebuilt only when the search item changes parent.
TEST_F(TreeEditorTest, AMovedSearchItemKeepsItsCountsAndRebuildsTheListOnANewParent) {
  TTreeNodeExt* search = store.Tree().AddChild(groupA, "query", NodeKind::kSearch);
  store.Tree().SetSearchItemCounts(search, 9, 4);
  ASSERT_TRUE(editor.MoveNode(search, feed5, DropPosition::kAfter));
  EXPECT_EQ(host.rebuilds, 0) << "same parent";
  ASSERT_TRUE(editor.MoveNode(search, groupB, DropPosition::kInto));
  EXPECT_EQ(host.rebuilds, 1);
  EXPECT_EQ(search->UnreadTotal(), 4);
  EXPECT_EQ(groupB->UnreadTotal(), 2) << "a search item's counts are its own";
  EXPECT_EQ(groupA->UnreadTotal(), 5);
}

// Deleting A takes its 5 unread and 6 items off the root, leaving Loose and Other with 3 of each.
// It also discards the duplicate list and asks one yes/cancel confirmation.
TEST_F(TreeEditorTest, DeletingAGroupTakesItsTotalsOffTheAncestors) {
  settings.DupAction = 1;
  store.RebuildDupList();
  dialogs.Answer(true);
  ASSERT_TRUE(editor.DeleteNode(groupA));

  EXPECT_EQ(Root()->UnreadTotal(), 3);
  EXPECT_EQ(Root()->ItemTotal(), 3);
  EXPECT_EQ(Captions(Root()), (std::vector<std::string>{"B", "Loose"}));
  EXPECT_EQ(store.DupList(), nullptr);
  EXPECT_TRUE(store.DataModified());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "選択されているチャンネルリストの項目を削除しますか？\r\n(［保護］が含まれる場合でも全て削除します)");
  EXPECT_EQ(dialogs.shown[0].kind, "yescancel");
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kConfirmation);
  EXPECT_FALSE(dialogs.shown[0].defaultNo);
}

// A declined question keeps the node. With DialogQues off the delete happens without a question,
// so still only one dialog has been shown, and the root can never be deleted.
TEST_F(TreeEditorTest, DeleteAskedAndCancelledOrWithoutQuestion) {
  dialogs.Answer(false);
  EXPECT_FALSE(editor.DeleteNode(loose));
  EXPECT_EQ(Root()->ChildCount(), 3u);
  EXPECT_FALSE(store.DataModified());

  settings.DialogQues = false;
  EXPECT_TRUE(editor.DeleteNode(loose));
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_FALSE(editor.DeleteNode(Root()));
}

// The error log has its own question, and its entries were never in the root's total, so the total
// stays 8.
TEST_F(TreeEditorTest, DeletingTheErrorLogAsksItsOwnQuestion) {
  TTreeNodeExt* errorLog = store.Tree().EnsureErrorLogNode();
  dialogs.Answer(true);
  ASSERT_TRUE(editor.DeleteNode(errorLog));
  EXPECT_EQ(store.Tree().ErrorLogNode(), nullptr);
  EXPECT_EQ(dialogs.shown.at(0).text, "ステータス項目を全て削除しますか？");
  EXPECT_EQ(Root()->UnreadTotal(), 8);
}

// Given a group, the new group becomes its first child, is selected and gets a caption edit.
// `RenameNode` with nullopt ends that edit.
TEST_F(TreeEditorTest, NewGroupsAndSearchItemsGoIntoGroupsOrBeforeOtherNodes) {
  TTreeNodeExt* group = editor.CreateGroupNode(groupB, false);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(groupB->FirstChild(), group);
  EXPECT_EQ(text::SjisToUtf8(group->Caption()), "新しいグループ");
  EXPECT_EQ(host.selected, group);
  EXPECT_EQ(host.editing, group);
  EXPECT_TRUE(store.Tree().CaptionEditing());
  editor.RenameNode(group, std::nullopt);

  // Given a channel, the new node goes just before it. The second argument true makes it a search
  // item, which the tree's search count includes.
  TTreeNodeExt* query = editor.CreateGroupNode(loose, true);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->NextSibling(), loose);
  EXPECT_EQ(query->Kind(), NodeKind::kSearch);
  EXPECT_EQ(text::SjisToUtf8(query->Caption()), "新しい検索項目");
  EXPECT_EQ(store.Tree().SearchItemCount(), 1);
  EXPECT_TRUE(store.DataModified());

  // The error log takes no new node, so nullptr is returned.
  EXPECT_EQ(editor.CreateGroupNode(store.Tree().EnsureErrorLogNode(), false), nullptr);
}

// An unchanged caption returns false and leaves the store unmodified, yet it still ends the edit
// and restarts the search count.
TEST_F(TreeEditorTest, RenameMarksModifiedOnlyWhenTheCaptionChanged) {
  ASSERT_TRUE(editor.BeginRename(loose));
  EXPECT_FALSE(editor.RenameNode(loose, std::string("Loose")));
  EXPECT_FALSE(store.DataModified());
  EXPECT_FALSE(store.Tree().CaptionEditing());
  EXPECT_EQ(search.restarts, 1) << "every end of an edit restarts the count";

  EXPECT_TRUE(editor.RenameNode(loose, std::string("Renamed")));
  EXPECT_EQ(loose->Caption(), "Renamed");
  EXPECT_TRUE(store.DataModified());

  TTreeNodeExt* query = store.Tree().AddChild(Root(), "old query", NodeKind::kSearch);
  // Renaming a search item also reports the caption change to the search count.
  EXPECT_TRUE(editor.RenameNode(query, std::string("new query")));
  EXPECT_EQ(search.captionChanges, 1);

  EXPECT_FALSE(editor.CanRename(Root()));
  EXPECT_FALSE(editor.CanRename(store.Tree().EnsureErrorLogNode()));
  lock.locked = true;
  EXPECT_FALSE(editor.BeginRename(loose));
}

// Sorting reaches every level below the node and orders by bytes, so capitals come first: "Other"
// before "a-inner", and "B" before "a" before "b". Moving nodes leaves the root total at 8.
TEST_F(TreeEditorTest, SortGroupOrdersEveryLevelByCaseSensitiveBytes) {
  TTreeNodeExt* inner = store.Tree().AddChild(groupB, "a-inner", NodeKind::kGroup);
  store.Tree().AddChild(inner, "b", NodeKind::kGroup);
  store.Tree().AddChild(inner, "B", NodeKind::kGroup);
  store.Tree().AddChild(inner, "a", NodeKind::kGroup);
  dialogs.Answer(true);
  ASSERT_TRUE(editor.SortGroup(Root()));

  EXPECT_EQ(Captions(Root()), (std::vector<std::string>{"A", "B", "Loose"}));
  EXPECT_EQ(Captions(groupB), (std::vector<std::string>{"Other", "a-inner"})) << "upper case first";
  EXPECT_EQ(Captions(inner), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(dialogs.shown.at(0).text,
            "選択されているグループの中を名前でソートしますか？\r\n(ソート結果は保存されます)");
  EXPECT_TRUE(store.DataModified());
  EXPECT_EQ(Root()->UnreadTotal(), 8);

  // Once the question is declined, the sort returns false and the store stays unmodified.
  dialogs.Answer(false);
  store.ClearModified();
  EXPECT_FALSE(editor.SortGroup(Root()));
  EXPECT_FALSE(store.DataModified());
}

}  // namespace
}  // namespace store
