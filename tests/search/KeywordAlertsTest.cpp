// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "search/KeywordAlerts.h"
#include "search/QuerySet.h"
#include "store/TTreeNodeExt.h"

namespace search::testing {
namespace {

using KeywordAlertsTest = SearchFixture;

// ScopeContains walks up from the node's parent: a node lies in a group at any depth below it but
// never in itself, a null scope contains every node and any scope contains a null node.
TEST_F(KeywordAlertsTest, ScopeIsFoundAmongTheAncestorsOnly) {
  store::TTreeNodeExt* inner = store.Tree().AddChild(group, "Inner", store::NodeKind::kGroup);
  store::TTreeNodeExt* deep = Channel(inner, "Deep");
  EXPECT_TRUE(ScopeContains(group, deep));
  EXPECT_TRUE(ScopeContains(group, chanA));
  EXPECT_FALSE(ScopeContains(group, chanC));
  EXPECT_FALSE(ScopeContains(group, group));  // the walk starts at the parent
  EXPECT_FALSE(ScopeContains(inner, chanA));
  EXPECT_TRUE(ScopeContains(nullptr, chanC));
  EXPECT_TRUE(ScopeContains(inner, nullptr));
}

// Compiling returns -1 while the tree has no search item and 0 once it has; the blank caption
// gives no group, so three search items give two.
TEST_F(KeywordAlertsTest, CompilesEverySearchItemInTreeOrder) {
  QuerySet queries;
  EXPECT_EQ(queries.CompileAlertQueries(store.Tree()), -1);
  Search(group, "apple");
  Search(store.Tree().RootNode(), "  ");
  Search(store.Tree().RootNode(), "pie !cherry");
  ASSERT_EQ(queries.CompileAlertQueries(store.Tree()), 0);
  ASSERT_EQ(queries.Groups().size(), 2u);
  EXPECT_EQ(queries.Groups()[0].Scope, group);
  // Terms are stored upper-cased.
  EXPECT_EQ(queries.Groups()[0].Keywords.Terms[0].Text, "APPLE");
  EXPECT_EQ(queries.Groups()[1].Scope, store.Tree().RootNode());
  EXPECT_TRUE(queries.Groups()[1].Keywords.HasNegation);
  // Compiling again starts from an empty set.
  ASSERT_EQ(queries.CompileAlertQueries(store.Tree()), 0);
  EXPECT_EQ(queries.Groups().size(), 2u);
}

// A new item of a channel, tested the way an update run tests it: scoped to its channel's
// node, or to nothing when SearchAll is on.
struct AlertCase {
  const char* name;
  bool searchAll;
  bool inGroupChannel;
  bool matches;
};

class AlertScope : public SearchFixture, public ::testing::WithParamInterface<AlertCase> {};

// The item's channel node is the scope tested; with SearchAll it is null, so every item passes the
// scope check.
TEST_P(AlertScope, MatchesWhereTheSearchLooks) {
  settings.SearchAll = GetParam().searchAll;
  Search(group, "apple");
  KeywordAlerts alerts(store.Tree(), settings);
  ASSERT_EQ(alerts.CompileAlertQueries(), 0);
  store::TTreeNodeExt* channel = GetParam().inGroupChannel ? chanB : chanC;
  const store::TSiteRecord* item = Add(channel, "Apple news");
  const store::TTreeNodeExt* node = settings.SearchAll ? nullptr : channel;
  EXPECT_EQ(alerts.MatchQuerySet(*item, node), GetParam().matches);
  // An item without the keyword never matches, whatever the scope.
  EXPECT_FALSE(alerts.MatchQuerySet(*Add(channel, "banana"), node));
}

// Only an item outside the search's group without SearchAll fails; with SearchAll the scope is the
// whole tree.
INSTANTIATE_TEST_SUITE_P(Scopes, AlertScope,
                         ::testing::Values(AlertCase{"OwnGroup", false, true, true},
                                           AlertCase{"OtherGroup", false, false, false},
                                           AlertCase{"WholeTreeOwnGroup", true, true, true},
                                           AlertCase{"WholeTreeOtherGroup", true, false, true}),
                         [](const ::testing::TestParamInfo<AlertCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace search::testing
