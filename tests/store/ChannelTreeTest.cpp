// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeFixture.h"
#include "store/BloglinesAddress.h"
#include "store/ChannelTree.h"
#include "store/TSortList.h"
#include "store/TTreeNodeExt.h"
#include "text/Literal.h"

namespace store::testing {
namespace {

using ChannelTreeTest = TreeFixture;

// A fresh tree holds only the root group, which has StateIndex -1. EnsureErrorLogNode creates the
// error log on its first call and returns the same node afterwards. That node is a parentless
// top-level node at index 1, and its data list points back to it.
TEST_F(ChannelTreeTest, StartsWithTheHeadlineRootAndMakesTheErrorLogOnDemand) {
  TTreeNodeExt* root = Tree().RootNode();
  EXPECT_EQ(root->Caption(), text::J("ヘッドライン"));
  EXPECT_EQ(root->Kind(), NodeKind::kGroup);
  EXPECT_EQ(root->StateIndex(), -1);
  EXPECT_EQ(Tree().ErrorLogNode(), nullptr);

  TTreeNodeExt* log = Tree().EnsureErrorLogNode();
  EXPECT_EQ(log, Tree().EnsureErrorLogNode());
  EXPECT_EQ(log->Caption(), text::J("エラーログ"));
  EXPECT_EQ(log->Kind(), NodeKind::kErrorLog);
  EXPECT_EQ(log->Parent(), nullptr);
  ASSERT_NE(log->Data(), nullptr);
  EXPECT_EQ(log->Data()->Node, log);
  EXPECT_EQ(Tree().TopLevelNode(1), log);
  EXPECT_EQ(feed->Data()->Node, feed);
}

// Each item added to a channel raises ItemTotal on the feed and on every ancestor up to the root.
// Only unread items raise UnreadTotal, so 4 items give totals of 4 and 3.
TEST_F(ChannelTreeTest, CountsRiseAndFallThroughEveryAncestor) {
  for (const char* title : {"a", "b", "c"}) ASSERT_NE(store.AddItemToChannel(*feed->Data(), Item(title)), nullptr);
  store.AddItemToChannel(*feed->Data(), Item("old", ItemState::kRead));
  for (TTreeNodeExt* node : {feed, inner, outer, Tree().RootNode()}) {
    EXPECT_EQ(node->UnreadTotal(), 3) << node->Caption();
    EXPECT_EQ(node->ItemTotal(), 4) << node->Caption();
  }

  TSiteRecord* first = feed->Data()->ItemAt(0);
  first->read = ItemState::kRead;
  // AdjustCountsForStateChange receives the old and the new state, and only a change into or out
  // of kUnread moves the unread totals: unread to read gives 2, and read to protected leaves it at
  // 2.
  store.AdjustCountsForStateChange(*first, ItemState::kUnread, ItemState::kRead);
  store.AdjustCountsForStateChange(*first, ItemState::kRead,
                                   ItemState::kProtected);  // read and protected count the same
  for (TTreeNodeExt* node : {feed, inner, outer, Tree().RootNode()}) EXPECT_EQ(node->UnreadTotal(), 2);

  first->read = ItemState::kUnread;
  store.AdjustCountsForStateChange(*first, ItemState::kProtected, ItemState::kUnread);
  EXPECT_EQ(Tree().RootNode()->UnreadTotal(), 3);

  // After index 3 and then index 0 are deleted, two items are left, so index 2 is out of range and
  // the call returns false. Both remaining items are unread.
  ASSERT_TRUE(store.DeleteItemFromChannel(*feed->Data(), 3));  // the read one
  ASSERT_TRUE(store.DeleteItemFromChannel(*feed->Data(), 0));  // an unread one
  EXPECT_FALSE(store.DeleteItemFromChannel(*feed->Data(), 2));
  EXPECT_EQ(Tree().RootNode()->ItemTotal(), 2);
  EXPECT_EQ(Tree().RootNode()->UnreadTotal(), 2);
  EXPECT_TRUE(store.DataModified());
}

// With TreeBold false, AddUnreadCount still makes the feed and its ancestors bold, and
// RefreshTreeBold then clears them. A search node under kHighlight becomes bold when it gets
// counts with unread items, and it keeps that through the refresh.
TEST_F(ChannelTreeTest, BoldFollowsTreeBoldAndSearchThread) {
  settings.TreeBold = false;
  settings.SearchThread = settings::SearchDisplay::kHighlight;
  TTreeNodeExt* search = Tree().AddChild(outer, "query", NodeKind::kSearch);
  Tree().SetSearchItemCounts(search, 5, 2);
  EXPECT_TRUE(search->Bold());
  EXPECT_EQ(outer->ItemTotal(), 0);  // a search item's counts are its own

  Tree().AddUnreadCount(feed, 1);
  EXPECT_TRUE(feed->Bold());
  EXPECT_TRUE(outer->Bold());
  Tree().RefreshTreeBold(Tree().RootNode());
  EXPECT_FALSE(feed->Bold());
  EXPECT_FALSE(outer->Bold());
  EXPECT_TRUE(search->Bold());  // search items keep the AddUnreadCount rule

  // Under kUnreadCount neither an unread count on a channel's ancestors nor a search's own counts
  // produce bold.
  settings.SearchThread = settings::SearchDisplay::kUnreadCount;
  Tree().AddUnreadCount(feed, 1);
  EXPECT_FALSE(inner->Bold());
  Tree().SetSearchItemCounts(search, 5, 2);
  EXPECT_FALSE(search->Bold());

  // Once TreeBold is set, the refresh bolds inner, whose unread total is now 2. Subtracting 2
  // brings the total to 0 and clears bold all the way up to the root.
  settings.TreeBold = true;
  Tree().RefreshTreeBold(Tree().RootNode());
  EXPECT_TRUE(inner->Bold());
  Tree().AddUnreadCount(feed, -2);
  EXPECT_FALSE(inner->Bold());
  EXPECT_FALSE(Tree().RootNode()->Bold());
}

// A node with items shows "(unread/items)" after its caption, and the search node's 12 and 3 are
// not part of outer's total. An empty channel and the error log show the bare caption, even though
// the log has an item count of 4.
TEST_F(ChannelTreeTest, DisplayedCaptions) {
  TTreeNodeExt* search = Tree().AddChild(outer, "query", NodeKind::kSearch);
  Tree().SetSearchItemCounts(search, 12, 3);
  TTreeNodeExt* emptySearch = Tree().AddChild(outer, "nothing", NodeKind::kSearch);
  TTreeNodeExt* log = Tree().EnsureErrorLogNode();
  Tree().AddItemCount(log, 4);
  Tree().AddItemCount(feed, 12);
  Tree().AddUnreadCount(feed, 3);
  TTreeNodeExt* empty = Tree().AddChild(outer, "Empty", NodeKind::kChannel, std::make_unique<TSiteList>());

  EXPECT_EQ(Tree().DisplayedCaption(outer), "Outer (3/12)");
  EXPECT_EQ(Tree().DisplayedCaption(Tree().RootNode()), text::J("ヘッドライン") + " (3/12)");
  EXPECT_EQ(Tree().DisplayedCaption(empty), "Empty");
  EXPECT_EQ(Tree().DisplayedCaption(log), text::J("エラーログ"));
  // A stopped, updating or failed channel keeps its counts in the caption.
  for (store::NodeKind kind : {NodeKind::kStopped, NodeKind::kUpdating, NodeKind::kError}) {
    Tree().SetNodeKind(feed, kind);
    EXPECT_EQ(Tree().DisplayedCaption(feed), "Feed (3/12)") << static_cast<int>(kind);
  }
  // SearchThread decides what a search node with counts shows; a search node that has no counts is
  // always shown bare.
  const std::pair<settings::SearchDisplay, std::string> searchCases[] = {
      {settings::SearchDisplay::kHighlight, "query"},
      {settings::SearchDisplay::kUnreadCount, "query (3)"},
      {settings::SearchDisplay::kAllCounts, "query (3/12)"}};
  for (const auto& [searchThread, expected] : searchCases) {
    settings.SearchThread = searchThread;
    EXPECT_EQ(Tree().DisplayedCaption(search), expected);
    EXPECT_EQ(Tree().DisplayedCaption(emptySearch), "nothing");
  }
  // CountText is the bracketed part alone, and it is empty for a node with no items.
  EXPECT_EQ(Tree().CountText(outer), "(3/12)");
  EXPECT_EQ(Tree().CountText(empty), "");
  // A caption being edited leaves every row's counts in place.
  Tree().SetCaptionEditing(true);
  EXPECT_EQ(Tree().DisplayedCaption(outer), "Outer (3/12)");
  EXPECT_EQ(Tree().DisplayedCaption(search), "query (3/12)");
}

// StoredKind maps kUpdating and kError to kChannel and leaves the other kinds as they are. Of the
// values -2 to 18, IsChannelKind is true only for 1, 2, 8 and 9.
TEST(NodeKindTest, UpdatingAndFailedChannelsAreStoredAsChannels) {
  const std::pair<NodeKind, NodeKind> cases[] = {
      {NodeKind::kGroup, NodeKind::kGroup},      {NodeKind::kChannel, NodeKind::kChannel},
      {NodeKind::kStopped, NodeKind::kStopped},  {NodeKind::kSearch, NodeKind::kSearch},
      {NodeKind::kUpdating, NodeKind::kChannel}, {NodeKind::kError, NodeKind::kChannel}};
  for (const auto& [kind, stored] : cases) EXPECT_EQ(StoredKind(kind), stored) << static_cast<int>(kind);
  for (int number = -2; number <= 18; ++number) {
    bool channel = number == 1 || number == 2 || number == 8 || number == 9;
    EXPECT_EQ(IsChannelKind(static_cast<NodeKind>(number)), channel) << number;
  }
}

// When BloglinesImageIndex's second argument is true, the index comes from a fixed table chosen by
// kind and by the third argument. kStopped gives 12 either way, and kGroup gets the same indexes
// as kChannel. When the second argument is false, the kind's own number comes back.
TEST(BloglinesTest, IconRuleAndAddressTests) {
  struct Case {
    store::NodeKind kind;
    int plain;
    int clone;
  };
  const Case cases[] = {{NodeKind::kChannel, 11, 15},
                        {NodeKind::kStopped, 12, 12},
                        {NodeKind::kUpdating, 13, 16},
                        {NodeKind::kError, 14, 17},
                        {NodeKind::kGroup, 11, 15}};
  for (const Case& c : cases) {
    const int number = static_cast<int>(c.kind);
    EXPECT_EQ(BloglinesImageIndex(c.kind, true, false), c.plain) << number;
    EXPECT_EQ(BloglinesImageIndex(c.kind, true, true), c.clone) << number;
    EXPECT_EQ(BloglinesImageIndex(c.kind, false, true), number) << number;
  }
  const std::string item = "http://rpc.bloglines.com/getitems?s=42";
  settings::Settings on;
  on.BloglinesSync = true;
  const settings::Settings off;
  // An address counts as an item address only while BloglinesSync is on. The scheme and the path
  // must match in case, and the list address is not an item address. The display address carries
  // the s= value as sub=.
  EXPECT_TRUE(IsBloglinesItemAddress(item, on));
  EXPECT_FALSE(IsBloglinesItemAddress(item, off));
  EXPECT_FALSE(IsBloglinesItemAddress("HTTP://rpc.bloglines.com/getitems?s=42", on));
  EXPECT_FALSE(IsBloglinesItemAddress("http://rpc.bloglines.com/GetItems?s=42", on));
  EXPECT_FALSE(IsBloglinesItemAddress("http://rpc.bloglines.com/listsubs", on));
  EXPECT_TRUE(IsBloglinesListAddress("http://rpc.bloglines.com/listsubs", on));
  EXPECT_TRUE(IsBloglinesAddress("http://rpc.bloglines.com/listsubs", on));
  EXPECT_EQ(BloglinesDisplayAddress(on, item), "http://www.bloglines.com/myblogs_display?since=0&sub=42");
  // Another service at its own addresses: the old host is no longer one of them.
  settings::Settings other = on;
  other.BloglinesServiceBase = "http://127.0.0.1:8080/api/";
  other.BloglinesWebBase = "http://127.0.0.1:8080/";
  // Once the bases are changed, addresses on the default host no longer match, and both item and
  // list addresses are built from BloglinesServiceBase.
  EXPECT_FALSE(IsBloglinesItemAddress(item, other));
  EXPECT_TRUE(IsBloglinesItemAddress("http://127.0.0.1:8080/api/getitems?s=9", other));
  EXPECT_EQ(BloglinesItemAddress(other, "9"), "http://127.0.0.1:8080/api/getitems?s=9");
  EXPECT_EQ(BloglinesListAddress(other), "http://127.0.0.1:8080/api/listsubs");
  EXPECT_EQ(BloglinesDisplayAddress(other, "http://127.0.0.1:8080/api/getitems?s=9"),
            "http://127.0.0.1:8080/myblogs_display?since=0&sub=9");
}

// Under BloglinesSync, a feed whose rdfurl is an item address gets image and selected index 11
// while its Kind stays kChannel. With BloglinesClone on, kUpdating gives 16.
TEST_F(ChannelTreeTest, BloglinesIconsChangeTheImageButNotTheKind) {
  settings.BloglinesSync = true;
  feed->Data()->Site.rdfurl = "http://rpc.bloglines.com/getitems?s=7";
  Tree().RefreshNodeImage(feed);
  EXPECT_EQ(feed->Kind(), NodeKind::kChannel);
  EXPECT_EQ(feed->ImageIndex(), 11);
  EXPECT_EQ(feed->SelectedIndex(), 11);

  settings.BloglinesClone = true;
  Tree().SetNodeKind(feed, NodeKind::kUpdating);
  EXPECT_EQ(feed->Kind(), NodeKind::kUpdating);
  EXPECT_EQ(feed->ImageIndex(), 16);

  // With sync off, the image falls back to KindImage of the current kind.
  settings.BloglinesSync = false;
  Tree().RefreshNodeImage(feed);
  EXPECT_EQ(feed->ImageIndex(), KindImage(NodeKind::kUpdating));
  // The first refresh, the SetNodeKind call and the fallback refresh each changed the image, and
  // each one reported it.
  EXPECT_EQ(observer.CountOf("Kind:Feed"), 3u);
  Tree().RefreshNodeImage(feed);
  EXPECT_EQ(observer.CountOf("Kind:Feed"), 3u);  // nothing changed, nothing to repaint
  // A null node is accepted here without failing.
  Tree().SetNodeKind(nullptr, NodeKind::kChannel);
}

// The paint lock is a counter that can be nested. While it is held, count changes send no "Counts"
// events, but bold changes are still reported for the feed, inner, outer and the root.
TEST_F(ChannelTreeTest, PaintLockHoldsBackCountRepaints) {
  Tree().LockTreePaint(true);
  Tree().LockTreePaint(true);
  Tree().AddItemCount(feed, 5);
  Tree().AddUnreadCount(feed, 5);
  EXPECT_EQ(observer.CountOf("Counts"), 0u);
  EXPECT_EQ(observer.CountOf("Bold"), 4u);  // bold is still reported
  Tree().LockTreePaint(false);
  // BulkEnded is sent only when the counter returns to 0. Further releases keep it at 0 and send
  // nothing.
  EXPECT_EQ(observer.CountOf("BulkEnded"), 0u);
  Tree().LockTreePaint(false);
  EXPECT_EQ(observer.CountOf("BulkEnded"), 1u);
  Tree().LockTreePaint(false);
  Tree().LockTreePaint(false);
  EXPECT_EQ(Tree().PaintLockCount(), 0);
  EXPECT_EQ(observer.CountOf("BulkEnded"), 1u);

  Tree().LockTreePaint(true);
  EXPECT_EQ(Tree().PaintLockCount(), 1);  // unbalanced ends did not go below 0
  Tree().LockTreePaint(false);

  // Without the lock, one change reports the feed and each ancestor up to the root.
  Tree().AddItemCount(feed, 1);
  EXPECT_EQ(observer.CountOf("Counts"), 4u);  // feed, inner, outer, root
}

// Totals change at once, but inside a batch the reports wait for the outermost EndCountBatch. Then
// each changed node is reported once, in the order it first changed: outer and the root come after
// feed's chain and are not repeated for other.
TEST_F(ChannelTreeTest, CountBatchTellsEachChangedNodeOnceAtItsEnd) {
  TTreeNodeExt* other = Tree().AddChild(outer, "Other", NodeKind::kChannel, std::make_unique<TSiteList>());
  Tree().AddChild(Tree().RootNode(), "Untouched", NodeKind::kGroup);
  observer.events.clear();

  Tree().BeginCountBatch();
  Tree().BeginCountBatch();  // batches nest: only the outer end tells
  Tree().AddItemCount(feed, 3);
  Tree().AddUnreadCount(feed, 3);
  Tree().AddItemCount(other, 2);
  Tree().AddUnreadCount(other, -1);
  Tree().EndCountBatch();
  EXPECT_EQ(observer.CountOf("Counts"), 0u);
  // The totals themselves change at once, only the telling waits.
  EXPECT_EQ(Tree().RootNode()->ItemTotal(), 5);
  EXPECT_EQ(outer->UnreadTotal(), 2);
  Tree().EndCountBatch();

  std::vector<std::string> counts;
  for (const std::string& event : observer.events) {
    if (event.rfind("Counts", 0) == 0) counts.push_back(event);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"Counts:Feed", "Counts:Inner", "Counts:Outer",
                                              "Counts:" + text::J("ヘッドライン"), "Counts:Other"}));
  EXPECT_EQ(observer.CountOf("Counts:Untouched"), 0u);

  // After the batch, a change is told at once again, and a new batch starts empty.
  observer.events.clear();
  // The change on other reports other, outer and the root at once.
  Tree().AddItemCount(other, 1);
  EXPECT_EQ(observer.CountOf("Counts"), 3u);  // other, outer, root
  // An unmatched end and an empty batch both send nothing.
  Tree().EndCountBatch();                     // an end too many changes nothing
  observer.events.clear();
  Tree().BeginCountBatch();
  Tree().EndCountBatch();
  EXPECT_TRUE(observer.events.empty());
}

// Nodes deleted during a batch are dropped from it, so only the surviving other and its ancestors
// are reported at the end.
TEST_F(ChannelTreeTest, CountBatchForgetsDeletedNodesAndDefersToThePaintLock) {
  TTreeNodeExt* other = Tree().AddChild(outer, "Other", NodeKind::kChannel, std::make_unique<TSiteList>());
  observer.events.clear();
  Tree().BeginCountBatch();
  Tree().AddItemCount(feed, 1);
  Tree().AddItemCount(other, 1);
  // The deleted subtree's nodes must not be told of after they are gone.
  store.DeleteNode(inner);
  observer.events.clear();
  Tree().EndCountBatch();
  EXPECT_EQ(observer.CountOf("Counts:Feed"), 0u);
  EXPECT_EQ(observer.CountOf("Counts:Inner"), 0u);
  EXPECT_EQ(observer.CountOf("Counts:Other"), 1u);
  EXPECT_EQ(observer.CountOf("Counts:Outer"), 1u);

  // Under the paint lock the whole tree is repainted once at its end: the batch tells
  // nothing, nor does it keep its nodes for a later batch.
  observer.events.clear();
  // A batch ended while the paint lock is held sends nothing and keeps nothing, so the later empty
  // batch has no leftovers to report.
  Tree().LockTreePaint(true);
  Tree().BeginCountBatch();
  Tree().AddItemCount(other, 1);
  Tree().EndCountBatch();
  Tree().LockTreePaint(false);
  EXPECT_EQ(observer.CountOf("Counts"), 0u);
  EXPECT_EQ(observer.CountOf("BulkEnded"), 1u);
  Tree().BeginCountBatch();
  Tree().EndCountBatch();
  EXPECT_EQ(observer.CountOf("Counts"), 0u);
}

// Deleting a subtree reports each node with a Removing event in tree order, then one Removed event
// naming the parent and the old index. The search count falls with it. Error-log entries owned by
// a deleted channel lose their Owner.
TEST_F(ChannelTreeTest, DeletingASubtreeReportsEveryNodeAndFreesItsData) {
  TTreeNodeExt* search = Tree().AddChild(inner, "query", NodeKind::kSearch);
  TTreeNodeExt* sibling = Tree().AddChild(outer, "Sibling", NodeKind::kGroup);
  EXPECT_EQ(Tree().SearchItemCount(), 1);
  TTreeNodeExt* log = Tree().EnsureErrorLogNode();
  TSiteRecord entry;
  entry.StatusEntry = 1;
  TSiteRecord* logged = log->Data()->AddItem(entry);
  logged->Owner = feed->Data();
  observer.events.clear();

  EXPECT_TRUE(Tree().DeleteNode(inner));
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"Removing:Inner", "Removing:Feed", "Removing:query", "Removed:Outer#0"}));
  // The observer saw the deleting flag set during every Removing event.
  EXPECT_EQ(observer.removingWhileDeleting, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Tree().SearchItemCount(), 0);
  EXPECT_EQ(outer->ChildCount(), 1u);
  EXPECT_EQ(outer->FirstChild(), sibling);
  EXPECT_EQ(logged->Owner, nullptr);  // no pointer to the destroyed channel is left
  (void)search;

  // The root cannot be deleted. The error log can, and its Removed event shows no parent and index
  // 1.
  EXPECT_FALSE(Tree().DeleteNode(Tree().RootNode()));
  EXPECT_TRUE(Tree().DeleteNode(log));
  EXPECT_EQ(Tree().ErrorLogNode(), nullptr);
  EXPECT_EQ(Tree().TopLevelCount(), 1u);
  EXPECT_EQ(observer.events.back(), "Removed:-#1");
}

// Deleting a search node leaves the root's unread total alone, because search counts are not part
// of the totals. Deleting outer zeroes both totals, clears bold and marks the data as modified.
TEST_F(ChannelTreeTest, StoreDeletionTakesTheTotalsAway) {
  for (int i = 0; i < 10; ++i) store.AddItemToChannel(*feed->Data(), Item("i" + std::to_string(i)));
  TTreeNodeExt* search = Tree().AddChild(Tree().RootNode(), "query", NodeKind::kSearch);
  Tree().SetSearchItemCounts(search, 4, 4);
  store.ClearModified();

  EXPECT_TRUE(store.DeleteNode(search));
  EXPECT_EQ(Tree().RootNode()->UnreadTotal(), 10);
  EXPECT_TRUE(store.DeleteNode(outer));
  EXPECT_EQ(Tree().RootNode()->UnreadTotal(), 0);
  EXPECT_EQ(Tree().RootNode()->ItemTotal(), 0);
  EXPECT_FALSE(Tree().RootNode()->Bold());
  EXPECT_TRUE(store.DataModified());
  EXPECT_FALSE(store.DeleteNode(Tree().RootNode()));
}

TEST_F(ChannelTreeTest, MovingCarriesTheTotalsToTheNewAncestors) {
  TTreeNodeExt* other = Tree().AddChild(Tree().RootNode(), "Other", NodeKind::kGroup);
  TTreeNodeExt* first = Tree().AddChild(other, "First", NodeKind::kGroup);
  for (int i = 0; i < 3; ++i) store.AddItemToChannel(*feed->Data(), Item("i" + std::to_string(i)));

  // The feed is inserted before first. Its 3 items leave the totals of inner and outer and join
  // other's, while the root's totals stay at 3.
  EXPECT_TRUE(store.MoveNode(feed, other, first));
  EXPECT_EQ(other->FirstChild(), feed);
  EXPECT_EQ(other->UnreadTotal(), 3);
  EXPECT_EQ(outer->UnreadTotal(), 0);
  EXPECT_EQ(inner->ItemTotal(), 0);
  EXPECT_EQ(Tree().RootNode()->UnreadTotal(), 3);

  // A group cannot go into its own subtree, nor beside a node that is not a child of the target.
  EXPECT_FALSE(store.MoveNode(outer, inner, nullptr));
  // Each refused move returns false and leaves the totals as they were: a group into its own
  // subtree, a position before a node that is not a child of the target, the root, or a move into
  // the error log.
  EXPECT_FALSE(store.MoveNode(other, outer, feed));
  EXPECT_FALSE(store.MoveNode(Tree().RootNode(), outer, nullptr));
  EXPECT_FALSE(store.MoveNode(feed, Tree().EnsureErrorLogNode(), nullptr));
  EXPECT_EQ(other->UnreadTotal(), 3);
  EXPECT_EQ(Tree().RootNode()->ItemTotal(), 3);

  // A null position appends the node as the last child.
  EXPECT_TRUE(Tree().MoveNode(feed, other, nullptr));
  EXPECT_EQ(other->LastChild(), feed);
}

// ExpandAncestors opens every ancestor but leaves a childless node itself closed.
TEST_F(ChannelTreeTest, ExpansionHelpers) {
  TTreeNodeExt* leafGroup = Tree().AddChild(inner, "Leaf", NodeKind::kGroup);
  Tree().ExpandAncestors(leafGroup);
  EXPECT_FALSE(leafGroup->Expanded());  // no children, nothing to open
  EXPECT_TRUE(inner->Expanded());
  EXPECT_TRUE(outer->Expanded());
  EXPECT_TRUE(Tree().RootNode()->Expanded());

  // A StateIndex of 0 marks a node to open. ExpandIfMarked opens it and resets the mark to -1, so
  // a second call after it is closed again does nothing.
  leafGroup->SetStateIndex(0);
  Tree().ExpandIfMarked(leafGroup);
  EXPECT_TRUE(leafGroup->Expanded());
  EXPECT_EQ(leafGroup->StateIndex(), -1);
  Tree().SetExpanded(leafGroup, false);
  Tree().ExpandIfMarked(leafGroup);
  EXPECT_FALSE(leafGroup->Expanded());
}

TEST_F(ChannelTreeTest, WalksAndCollectsInTreeOrder) {
  TTreeNodeExt* second = Tree().AddChild(outer, "Second", NodeKind::kStopped, std::make_unique<TSiteList>());
  TTreeNodeExt* firstChild = Tree().AddChildFirst(outer, "Zeroth", NodeKind::kSearch);
  Tree().InsertBefore(second, "Between", NodeKind::kGroup);
  Tree().EnsureErrorLogNode();
  Tree().EnsureErrorLogNode()->Data()->AddItem(Item("error"));
  feed->Data()->AddItem(Item("f1"));
  second->Data()->AddItem(Item("s1"));

  std::vector<std::string> order;
  // NextNode walks in preorder and goes on from the root's subtree to the next top-level node, the
  // error log. AddChildFirst puts its node first among the children, and InsertBefore puts its
  // node just ahead of the given sibling.
  for (TTreeNodeExt* n = Tree().RootNode(); n != nullptr; n = Tree().NextNode(n)) order.push_back(n->Caption());
  EXPECT_EQ(order, (std::vector<std::string>{text::J("ヘッドライン"), "Outer", "Zeroth", "Inner", "Feed", "Between",
                                             "Second", text::J("エラーログ")}));
  EXPECT_EQ(TChannelTree::TopLevelAncestor(feed), Tree().RootNode());
  // The root is level 0, so root, outer, inner and feed make the feed level 3.
  EXPECT_EQ(feed->Level(), 3);
  EXPECT_EQ(firstChild->NextSibling(), inner);

  // CollectAllItems from the root gathers channel items in tree order and leaves out the error
  // log's item, which lies outside the root's subtree.
  TSortList all;
  Tree().CollectAllItems(Tree().RootNode(), all);
  ASSERT_EQ(all.Count(), 2u);
  EXPECT_EQ(all.At(0)->title, "f1");
  EXPECT_EQ(all.At(1)->title, "s1");
}

// SetNodeKind raises or lowers SearchItemCount as a node enters or leaves kSearch. ClearUserTree
// removes the root's children and brings the count to 0.
TEST_F(ChannelTreeTest, SearchItemCountFollowsTheKinds) {
  TTreeNodeExt* a = Tree().AddChild(outer, "a", NodeKind::kSearch);
  TTreeNodeExt* b = Tree().AddChild(outer, "b", NodeKind::kGroup);
  Tree().SetNodeKind(b, NodeKind::kSearch);
  EXPECT_EQ(Tree().SearchItemCount(), 2);
  Tree().SetNodeKind(a, NodeKind::kGroup);
  EXPECT_EQ(Tree().SearchItemCount(), 1);
  store.ClearUserTree();
  EXPECT_EQ(Tree().SearchItemCount(), 0);
  EXPECT_FALSE(Tree().RootNode()->HasChildren());
}

}  // namespace
}  // namespace store::testing
