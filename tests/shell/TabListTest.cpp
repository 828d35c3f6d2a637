// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TabsFixture.h"
#include "shell/tabs/private/TabCaption.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

using TabListTest = TabsFixture;

// A single tab hides the row. While the summary shows, the window caption carries no page title
// and the address box stays empty.
TEST_F(TabListTest, StartShowsOneSummaryTabWithoutTabRow) {
  const ViewId first = Start();
  ASSERT_EQ(tabs.TabCount(), 1u);
  EXPECT_EQ(view.location[first], kSummary);
  EXPECT_TRUE(tabs.ShowsSummary(first));
  EXPECT_EQ(tabs.TabAt(0).caption, text::J("概要"));
  EXPECT_FALSE(view.rowVisible);
  EXPECT_EQ(view.windowCaption, "Plover");
  EXPECT_EQ(view.addressText, "");
  ExpectRowMirrorsList();
}

struct CloseCase {
  const char* name;
  // Tab 0 is the summary, 1 and 2 are the two sites.
  int active;  // of the tabs 0, 1, 2
  // Whether closing the active tab prefers its left neighbour.
  bool tabDelLeft;
  int takesOver;  // the tab (by its position before the close) that becomes active
};

class CloseActiveTabTest : public TabsFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseActiveTabTest, ActivatesTheNeighbourTheRuleNames) {
  const CloseCase& c = GetParam();
  settings.TabDelLeft = c.tabDelLeft;
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  // The case's tab is activated first, so the close always removes the active tab.
  tabs.ActivateTab(c.active);
  tabs.CloseTab(c.active);
  // Positions are counted before the close. Closing 2, the last, goes left to 1. Closing 1 goes
  // right to 2, or left to 0 with TabDelLeft. Closing 0 has no left neighbour and goes to 1 even
  // with TabDelLeft.
  EXPECT_EQ(tabs.ActiveView(), views[static_cast<size_t>(c.takesOver)]);
  EXPECT_EQ(view.focused, views[static_cast<size_t>(c.takesOver)]);
  std::vector<ViewId> left = views;
  left.erase(left.begin() + c.active);
  EXPECT_EQ(ListViews(), left);
  // The closed view is only detached here. Its destruction waits for the delayed timer.
  EXPECT_EQ(view.detached, std::set<ViewId>{views[static_cast<size_t>(c.active)]});
  ExpectRowMirrorsList();
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseActiveTabTest,
                         ::testing::Values(CloseCase{"LastTabGoesLeft", 2, false, 1},
                                           CloseCase{"MiddleGoesRightWithoutTabDelLeft", 1, false, 2},
                                           CloseCase{"MiddleGoesLeftWithTabDelLeft", 1, true, 0},
                                           CloseCase{"FirstGoesRightEvenWithTabDelLeft", 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabListTest, ClosingAnInactiveTabKeepsTheActiveOne) {
  // The last opened site, views[2], is the active tab.
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  tabs.CloseTab(0);
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{views[1], views[2]}));
  EXPECT_EQ(tabs.ActiveView(), views[2]);
  ExpectRowMirrorsList();
}

TEST_F(TabListTest, CloseTabRefusesTheLastTabBadIndexesAndLockedTabs) {
  const ViewId first = Start();
  // The only tab cannot be closed.
  tabs.CloseTab(0);
  EXPECT_EQ(ListViews(), std::vector<ViewId>{first});
  const ViewId site = OpenSite("http://a.example/");
  // Index 2 is one past the end; like -1 and 99 it is ignored.
  for (int index : {-1, 2, 99}) tabs.CloseTab(index);
  tabs.ToggleTabLock(1);
  // A locked tab refuses the close, and nothing is detached by any of these calls.
  tabs.CloseTab(1);
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{first, site}));
  EXPECT_TRUE(view.detached.empty());
  ExpectRowMirrorsList();
}

TEST_F(TabListTest, LockedTabSurvivesEveryWayOfClosing) {
  using Closer = std::function<void(BrowserTabs&, ViewId locked)>;
  const std::vector<std::pair<const char*, Closer>> closers = {
      {"close all others", [](BrowserTabs& list, ViewId) { list.CloseOtherTabs(OtherTabs::kAll); }},
      {"close right", [](BrowserTabs& list, ViewId) { list.CloseOtherTabs(OtherTabs::kRight); }},
      {"close left", [](BrowserTabs& list, ViewId) { list.CloseOtherTabs(OtherTabs::kLeft); }},
      {"window.close inactive", [](BrowserTabs& list, ViewId locked) { list.WindowCloseRequested(locked); }},
      {"ctrl click",
       [](BrowserTabs& list, ViewId locked) { list.TabClicked(list.IndexOf(locked), TabClick::kLeft, false, true); }},
      {"middle click", [](BrowserTabs& list,
                          ViewId locked) { list.TabClicked(list.IndexOf(locked), TabClick::kMiddle, false, false); }},
      {"window.close active",
       [](BrowserTabs& list, ViewId locked) {
         list.ActivateTab(list.IndexOf(locked));
         list.WindowCloseRequested(locked);
       }},
  };
  for (const auto& [name, close] : closers) {
    // The lock is placed once left of the active middle tab and once right of it, so each
    // directional close meets it.
    for (int lockedAt : {0, 2}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(lockedAt));
      FakeTabsView freshView;
      BrowserTabs list(Services(freshView));
      list.Start();
      // Two blank tabs make three in all; activating 1 puts the active tab in the middle.
      for (int i = 0; i < 2; ++i) list.OpenTab("");
      list.ActivateTab(1);
      // The view is taken before the close because positions shift as other tabs go.
      const ViewId locked = list.TabAt(static_cast<size_t>(lockedAt)).view;
      list.ToggleTabLock(lockedAt);
      close(list, locked);
      ASSERT_GE(list.IndexOf(locked), 0);
      EXPECT_TRUE(list.TabAt(static_cast<size_t>(list.IndexOf(locked))).Locked);
      EXPECT_FALSE(freshView.detached.count(locked));
      // One navigation in all, so neither the blank tabs nor the close sent the locked tab
      // anywhere.
      EXPECT_EQ(freshView.navigations.size(), 1u) << "the locked tab was not reset either";
    }
  }
}

TEST_F(TabListTest, CloseOtherTabsKeepsTheActiveTabAndTheOtherSide) {
  struct Case {
    OtherTabs which;
    // kAll keeps only the active tab. kRight closes those right of it and keeps 0 to 2. kLeft
    // closes those left of it and keeps 2 to 4.
    std::vector<int> kept;  // positions of the five tabs, the active one at 2
  };
  for (const Case& c :
       {Case{OtherTabs::kAll, {2}}, Case{OtherTabs::kRight, {0, 1, 2}}, Case{OtherTabs::kLeft, {2, 3, 4}}}) {
    SCOPED_TRACE(static_cast<int>(c.which));
    FakeTabsView freshView;
    BrowserTabs list(Services(freshView));
    list.Start();
    std::vector<ViewId> views{list.ActiveView()};
    for (int i = 0; i < 4; ++i) views.push_back(list.OpenTab(""));
    list.ActivateTab(2);
    list.CloseOtherTabs(c.which);
    std::vector<ViewId> expected;
    for (int position : c.kept) expected.push_back(views[static_cast<size_t>(position)]);
    std::vector<ViewId> left;
    for (size_t i = 0; i < list.TabCount(); ++i) left.push_back(list.TabAt(i).view);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(list.ActiveView(), views[2]);
    EXPECT_EQ(freshView.RowViews(), expected);
    EXPECT_EQ(freshView.rowActive, list.ActiveIndex());
    // Every closed view is detached; with kAll that is 5 - 1 = 4.
    EXPECT_EQ(freshView.detached.size(), 5 - expected.size());
  }
}

TEST_F(TabListTest, TabRowShowsForTwoTabsOrOneLockedTab) {
  Start();
  EXPECT_FALSE(view.rowVisible);
  // One tab alone shows the row once it is locked.
  tabs.ToggleTabLock(0);
  EXPECT_TRUE(view.rowVisible);
  EXPECT_TRUE(view.row[0].locked);
  tabs.ToggleTabLock(0);
  EXPECT_FALSE(view.rowVisible);
  OpenSite("http://a.example/");
  EXPECT_TRUE(view.rowVisible);
  // Back to a single unlocked tab, the row hides again.
  tabs.CloseTab(1);
  EXPECT_FALSE(view.rowVisible);
}

TEST_F(TabListTest, ClosedViewsAreDestroyedNewestFirstThreeSecondsAfterTheLastClose) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/", "http://c.example/"});
  // The first close is at 0 ms, the second at 2000 ms. The second close restarts the delay.
  tabs.CloseTab(3);
  loop.Advance(2000);
  tabs.CloseTab(1);
  // DeleteList keeps the order of closing.
  EXPECT_EQ(tabs.DeleteList(), (std::vector<ViewId>{views[3], views[1]}));
  // At 4999 ms, 2999 ms after the last close, nothing has gone.
  loop.Advance(2999);
  EXPECT_TRUE(view.destroyed.empty());
  loop.Advance(1);
  // At 3000 ms after the last close, both views are destroyed, newest first.
  EXPECT_EQ(view.destroyed, (std::vector<ViewId>{views[1], views[3]}));
  EXPECT_TRUE(tabs.DeleteList().empty());
  // The delete timer is stopped once the list is empty.
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
}

TEST_F(TabListTest, ClosedViewsReportNothingMore) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  tabs.CloseTab(1);
  const std::vector<FakeTabsView::RowTab> row = view.row;
  // Every report from a closed view is refused or ignored. Navigation is refused, no window opens,
  // and neither a title nor window.close changes the row or the tab count.
  EXPECT_FALSE(tabs.BeforeNavigate(views[1], "http://c.example/", NavigationKind::kLinkClicked, true));
  EXPECT_EQ(tabs.NewWindowRequested(views[1], "http://c.example/", true), kNoView);
  tabs.TitleChanged(views[1], "Gone");
  tabs.WindowCloseRequested(views[1]);
  EXPECT_EQ(view.row, row);
  EXPECT_EQ(tabs.TabCount(), 2u);
}

// The periodic update waits while the user browses; only the user's navigations count,
// not what pages or the program's own headline pages do by themselves.
struct BrowsingCase {
  const char* name;
  NavigationKind kind;
  bool userInitiated;
  // Names the summary address as the target instead of a site address.
  bool summary;  // the navigation goes to a headline page
  // Whether the browsing callback should fire once.
  bool counted;
};

class BrowsingActivityTest : public TabsFixture, public ::testing::WithParamInterface<BrowsingCase> {};

TEST_P(BrowsingActivityTest, OnlyTheUsersNavigationsCount) {
  const BrowsingCase& c = GetParam();
  // The site tab opened last, which is active.
  const ViewId site = StartWith({"http://a.example/"}).back();
  const int before = browsing;
  tabs.BeforeNavigate(site, c.summary ? kSummary : "http://b.example/ポ", c.kind, c.userInitiated);
  EXPECT_EQ(browsing - before, c.counted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Navigations, BrowsingActivityTest,
    ::testing::Values(BrowsingCase{"LinkClicked", NavigationKind::kLinkClicked, true, false, true},
                      BrowsingCase{"FormSent", NavigationKind::kFormSubmitted, true, false, true},
                      BrowsingCase{"BackOrForward", NavigationKind::kBackForward, true, false, true},
                      BrowsingCase{"LinkInAHeadlinePage", NavigationKind::kLinkClicked, true, true, true},
                      BrowsingCase{"PageLoadedForTheUser", NavigationKind::kTyped, false, false, true},
                      BrowsingCase{"HeadlinePageLoadedByTheProgram", NavigationKind::kTyped, false, true, false},
                      BrowsingCase{"Redirect", NavigationKind::kRedirect, false, false, false},
                      BrowsingCase{"ScriptNavigation", NavigationKind::kOther, false, false, false}),
    [](const ::testing::TestParamInfo<BrowsingCase>& info) { return std::string(info.param.name); });

TEST_F(TabListTest, OpenTabPlacesTheTabByTabAddAndAtFront) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  tabs.ActivateTab(0);
  // By default a new tab lands right of the active tab: here at 1.
  const ViewId right = tabs.OpenTab("");
  EXPECT_EQ(tabs.IndexOf(right), 1);
  settings.TabAdd = true;
  tabs.ActivateTab(0);
  // With TabAdd the new tab goes to the end. The list holds four tabs by then, so it lands at 4.
  const ViewId end = tabs.OpenTab("");
  EXPECT_EQ(tabs.IndexOf(end), 4);
  // kFirst puts the tab at 0 whatever TabAdd says.
  const ViewId front = tabs.OpenTab("", shell::TabFocus::kActivate, shell::TabPlace::kFirst);
  EXPECT_EQ(tabs.IndexOf(front), 0);
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{front, views[0], right, views[1], views[2], end}));
  ExpectRowMirrorsList();
}

TEST_F(TabListTest, OpenTabTakesTheFocusUnlessBehaviourTwoAndNoFocus) {
  const ViewId first = Start();
  settings.TabLock = settings::TabBehaviour::kNewInBackground;
  // Under kNewInBackground, a kBackground open leaves the current tab active.
  const ViewId behind = tabs.OpenTab("Loading...", shell::TabFocus::kBackground);
  EXPECT_EQ(tabs.ActiveView(), first);
  EXPECT_EQ(view.rowActive, 0);
  // kActivate takes the focus even under kNewInBackground.
  const ViewId focused = tabs.OpenTab("Loading...", shell::TabFocus::kActivate);
  EXPECT_EQ(tabs.ActiveView(), focused);
  settings.TabLock = settings::TabBehaviour::kNormal;
  // Under kNormal the kBackground request is ignored and the new tab becomes active.
  const ViewId normal = tabs.OpenTab("Loading...", shell::TabFocus::kBackground);
  EXPECT_EQ(tabs.ActiveView(), normal);
  // A tab opened in the background still gets its security options once.
  EXPECT_EQ(view.securityApplied[behind], 1);
  ExpectRowMirrorsList();
}

TEST_F(TabListTest, CycleWrapsRoundAndMoveKeepsTheActiveTab) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  // The last tab (2) is active. CycleTab(0) wraps forward to 0, then CycleTab(1) wraps back to 2
  // and steps on to 1.
  tabs.CycleTab(0);
  EXPECT_EQ(tabs.ActiveView(), views[0]);
  tabs.CycleTab(1);
  EXPECT_EQ(tabs.ActiveView(), views[2]);
  tabs.CycleTab(1);
  EXPECT_EQ(tabs.ActiveView(), views[1]);
  tabs.TabDropped(1);  // onto itself
  EXPECT_EQ(ListViews(), views);
  // Dropping the active tab at 1 onto 0 swaps it with the summary, and it stays active.
  tabs.TabDropped(0);
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{views[1], views[0], views[2]}));
  EXPECT_EQ(tabs.ActiveView(), views[1]);
  // Trace: from [1, 0, 2], entry 0 is removed, leaving [0, 2], then inserted at 2, giving [0, 2,
  // 1].
  tabs.MoveTab(0, 2);
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{views[0], views[2], views[1]}));
  // After a move past the end, the row must still agree with the list.
  tabs.MoveTab(0, 3);  // beyond the list
  ExpectRowMirrorsList();
}

TEST_F(TabListTest, MouseOnTheTabRow) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/", "http://c.example/"});
  tabs.TabClicked(1, TabClick::kLeft, false, false);
  EXPECT_EQ(tabs.ActiveView(), views[1]);
  // A right click also activates the tab.
  tabs.TabClicked(2, TabClick::kRight, false, false);
  EXPECT_EQ(tabs.ActiveView(), views[2]);
  // A double click locks the tab instead of closing or activating it.
  tabs.TabClicked(0, TabClick::kLeftDouble, false, false);
  EXPECT_TRUE(tabs.TabAt(0).Locked);
  tabs.TabClicked(3, TabClick::kLeft, true, false);  // Shift on an inactive tab only activates it
  EXPECT_EQ(tabs.TabCount(), 4u);
  EXPECT_EQ(tabs.ActiveView(), views[3]);
  tabs.TabClicked(1, TabClick::kLeft, false, false);
  // Tabs 2 and 3 go; tab 0 is locked but lies left of the click.
  tabs.TabClicked(1, TabClick::kLeft, true, false);  // Shift on the active tab closes those right of it
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{views[0], views[1]}));
  // A middle click closes tab 1; the locked tab 0 stays.
  tabs.TabClicked(1, TabClick::kMiddle, false, false);
  EXPECT_EQ(ListViews(), std::vector<ViewId>{views[0]});
  ExpectRowMirrorsList();
}

TEST(TabCaptionTest, CutsAtTwentySixBytesAndDoublesAmpersands) {
  const std::string ellipsis = text::J("…");
  // Thirty bytes are cut to the first 26 plus the ellipsis; exactly 26 bytes pass untouched.
  EXPECT_EQ(PrepareTabCaption("123456789012345678901234567890"), "12345678901234567890123456" + ellipsis);
  EXPECT_EQ(PrepareTabCaption("12345678901234567890123456"), "12345678901234567890123456");
  // The 26th byte begins a double-byte character: the cut falls before it.
  const std::string kanji = text::J("あいうえおかきくけこさしすせそ");
  // The single digit takes one byte, so the 26th byte is byte 24 of the kanji string, the start of
  // its thirteenth character. The caption keeps 1 + 24 = 25 bytes.
  EXPECT_EQ(PrepareTabCaption("1" + kanji), "1" + kanji.substr(0, 24) + ellipsis);
  // Ampersands are doubled; they would otherwise mark an access key.
  EXPECT_EQ(PrepareTabCaption("Q&A"), "Q&&A");
  EXPECT_EQ(PrepareTabCaption("Smile &#128512; & go"), "Smile &#128512; && go");
  // The summary address given as a title turns into the summary caption.
  EXPECT_EQ(CaptionForTitle("PLOVER://page/summary"), text::J("概要"));
}

TEST_F(TabListTest, TitleDrivesTabCaptionAndWindowState) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  tabs.TitleChanged(views[1], "News & Views: a title longer than the tab");
  // The first 26 bytes of the title end at "long". The ampersand inside them is then doubled, so
  // doubling does not shorten the cut.
  EXPECT_EQ(view.row[1].caption, "News && Views: a title long" + text::J("…"));
  EXPECT_EQ(view.windowCaption, "News & Views: a title longer than the tab - [Plover]");
  EXPECT_EQ(view.addressText, "http://a.example/");
  // views[0] is not active, so its load leaves the animation stopped.
  tabs.LoadStarted(views[0]);  // the busy animation follows the active view only
  EXPECT_FALSE(view.busy);
  tabs.LoadStarted(views[1]);
  EXPECT_TRUE(view.busy);
  tabs.LoadFinished(views[1]);
  EXPECT_FALSE(view.busy);
  tabs.CommandStateChanged(views[1], true, true);
  EXPECT_TRUE(view.backEnabled && view.forwardEnabled && view.refreshEnabled);
  tabs.ToggleTabLock(1);
  // Locking the active tab turns off back, forward and refresh, whatever the view last reported.
  EXPECT_FALSE(view.backEnabled || view.forwardEnabled || view.refreshEnabled);
  tabs.TitleChanged(views[0], kSummary);
  EXPECT_EQ(view.row[0].caption, text::J("概要"));
  tabs.ActivateTab(0);
  // Back on the summary tab, the caption drops the title and the address box empties.
  EXPECT_EQ(view.windowCaption, "Plover");
  EXPECT_EQ(view.addressText, "");
  ExpectRowMirrorsList();
}

TEST_F(TabListTest, TabBehaviourFollowsTheViewMode) {
  Start();
  struct Case {
    settings::ViewMode mode;
    int stored;
    int effective;
  };
  using M = settings::ViewMode;
  // In kView mode only 1 and 2 take effect; 0 and 3 are shown as 1. The other modes use the stored
  // value as it is.
  for (const Case& c : {Case{M::kStandard, 3, 3}, Case{M::kList, 2, 2}, Case{M::kBrowser, 1, 1}, Case{M::kView, 0, 1},
                        Case{M::kView, 2, 2}, Case{M::kView, 3, 1}}) {
    settings.FormViewMode = c.mode;
    tabs.SetTabBehaviour(static_cast<settings::TabBehaviour>(c.stored));
    EXPECT_EQ(tabs.TabBehaviour(), static_cast<settings::TabBehaviour>(c.effective))
        << static_cast<int>(c.mode) << " " << c.stored;
    EXPECT_EQ(view.behaviourImage, c.effective);
  }
  // List mode stores into the standard setting.
  EXPECT_EQ(settings.TabLock, settings::TabBehaviour::kNewInBackground);
  EXPECT_EQ(settings.BrwTabLock, settings::TabBehaviour::kNewWithFocus);
  EXPECT_EQ(settings.EvwTabLock, settings::TabBehaviour::kKeepSites);
  settings.FormViewMode = M::kStandard;
  // A value outside the enumeration reads as kNormal.
  settings.TabLock = static_cast<settings::TabBehaviour>(7);
  EXPECT_EQ(tabs.TabBehaviour(), settings::TabBehaviour::kNormal);
}

}  // namespace
}  // namespace shell::testing
