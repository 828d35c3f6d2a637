// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TabsFixture.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

using M = settings::ViewMode;

// The address the headline list opens in each routing case. The query part is kept through every
// route.
const std::string kItem = "http://item.example/entry?id=1";

// What the active tab shows before the open: the headline page, a site, or a blank new tab.
enum class Shown { kSummary, kSite, kEmpty };
// Where the item's address ends up. With kOtherBrowser no tab changes and the launcher gets the
// address.
enum class Where { kSameTab, kNewTabInFront, kNewTabBehind, kOtherBrowser };

struct RouteCase {
  const char* name;
  settings::ViewMode mode;
  int behaviour;  // stored into the setting of the mode
  bool noAddin;   // the mode's NoAddin setting
  Shown shown;
  // Shift, Ctrl and lock default to off and the expected place to the same tab. Most rows only set
  // what they change.
  bool shift = false;
  bool ctrl = false;
  bool locked = false;
  Where where = Where::kSameTab;
};

// A fixture of tabs, fake view, launcher and host, with each RouteCase as its parameter.
class OpenPageRouteTest : public TabsFixture, public ::testing::WithParamInterface<RouteCase> {};

// The headline list opens an item's address for the active tab, in every mode and tab
// behaviour.
TEST_P(OpenPageRouteTest, OpensWhereTheModeAndBehaviourSay) {
  const RouteCase& c = GetParam();
  Start();
  if (c.shown == Shown::kSite) OpenSite("http://site.example/");
  if (c.shown == Shown::kEmpty) tabs.OpenTab("");
  // Locks whichever tab is active after the setup above: the headline page, the site or the blank
  // tab.
  if (c.locked) tabs.ToggleTabLock(tabs.ActiveIndex());
  settings.FormViewMode = c.mode;
  // All three mode settings are reset first, so only the setting the behaviour goes into differs
  // from normal.
  settings.TabLock = settings.BrwTabLock = settings.EvwTabLock = settings::TabBehaviour::kNormal;
  tabs.SetTabBehaviour(static_cast<settings::TabBehaviour>(c.behaviour));
  // Only the NoAddin setting of the case's own mode is set; the other two stay false.
  settings.ListNoAddin = c.mode == M::kList && c.noAddin;
  settings.NormalNoAddin = c.mode == M::kStandard && c.noAddin;
  settings.EvwNoAddin = c.mode == M::kView && c.noAddin;
  host.shift = c.shift;
  host.ctrl = c.ctrl;
  const ViewId before = tabs.ActiveView();
  const size_t count = tabs.TabCount();

  // Open reports true even when the address goes to the other browser.
  EXPECT_TRUE(tabs.Open(kItem));
  Settle();

  // The other browser gets the address as its one argument. The tab count and the former tab's
  // location stay as they were.
  if (c.where == Where::kOtherBrowser) {
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{kItem});
    EXPECT_EQ(tabs.TabCount(), count);
    EXPECT_NE(view.location[before], kItem);
    return;
  }
  EXPECT_TRUE(launcher.started.empty());
  if (c.where == Where::kSameTab) {
    EXPECT_EQ(tabs.TabCount(), count);
    EXPECT_EQ(view.location[before], kItem);
    return;
  }
  // A new tab is placed right after the tab that was active. It shows the loading caption, whether
  // it comes to the front or stays behind.
  ASSERT_EQ(tabs.TabCount(), count + 1);
  const ViewId added = tabs.TabAt(static_cast<size_t>(tabs.IndexOf(before) + 1)).view;
  EXPECT_EQ(view.location[added], kItem);
  EXPECT_NE(view.location[before], kItem);
  EXPECT_EQ(tabs.ActiveView(), c.where == Where::kNewTabInFront ? added : before);
  EXPECT_EQ(tabs.TabAt(static_cast<size_t>(tabs.IndexOf(added))).caption, text::J("読み込み中..."));
}

// Worked rows: standard mode with behaviour 1 opens a new front tab over the headline page, but
// reuses a tab that already shows a site. Behaviour 3 does the opposite: a site tab gets a new
// tab, the headline page or an empty tab takes the address. View mode treats 0 and 3 like 1. Shift
// asks for a new tab, Ctrl with Shift for the other browser. A locked tab always sends the address
// to a new tab.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenPageRouteTest,
    ::testing::Values(
        RouteCase{"StandardNormalSummary", M::kStandard, 0, false, Shown::kSummary},
        RouteCase{"StandardOneSummary", M::kStandard, 1, false, Shown::kSummary, false, false, false,
                  Where::kNewTabInFront},
        RouteCase{"StandardTwoSummary", M::kStandard, 2, false, Shown::kSummary, false, false, false,
                  Where::kNewTabBehind},
        RouteCase{"StandardOneSite", M::kStandard, 1, false, Shown::kSite},
        RouteCase{"StandardThreeSite", M::kStandard, 3, false, Shown::kSite, false, false, false,
                  Where::kNewTabInFront},
        RouteCase{"StandardThreeSummary", M::kStandard, 3, false, Shown::kSummary},
        RouteCase{"StandardThreeEmpty", M::kStandard, 3, false, Shown::kEmpty},
        RouteCase{"StandardNoAddin", M::kStandard, 0, true, Shown::kSummary, false, false, false, Where::kOtherBrowser},
        RouteCase{"ListNoAddin", M::kList, 0, true, Shown::kSummary, false, false, false, Where::kOtherBrowser},
        RouteCase{"ListWithAddin", M::kList, 0, false, Shown::kSummary},
        RouteCase{"BrowserOneSummary", M::kBrowser, 1, false, Shown::kSummary},
        RouteCase{"BrowserTwoLocked", M::kBrowser, 2, false, Shown::kSite, false, false, true, Where::kNewTabBehind},
        RouteCase{"ViewZeroActsAsOne", M::kView, 0, false, Shown::kSummary, false, false, false, Where::kNewTabInFront},
        RouteCase{"ViewTwoSummary", M::kView, 2, false, Shown::kSummary, false, false, false, Where::kNewTabBehind},
        RouteCase{"ViewThreeActsAsOne", M::kView, 3, false, Shown::kSummary, false, false, false,
                  Where::kNewTabInFront},
        RouteCase{"ViewNoAddin", M::kView, 1, true, Shown::kSummary, false, false, false, Where::kOtherBrowser},
        RouteCase{"ShiftWantsNewTab", M::kStandard, 0, false, Shown::kSite, true, false, false, Where::kNewTabInFront},
        RouteCase{"CtrlShiftWantsOtherBrowser", M::kStandard, 0, false, Shown::kSite, true, true, false,
                  Where::kOtherBrowser},
        RouteCase{"LockedWantsNewTab", M::kStandard, 0, false, Shown::kSite, false, false, true,
                  Where::kNewTabInFront}),
    [](const auto& info) { return std::string(info.param.name); });

using PageRoutingTest = TabsFixture;

// Leaving list mode goes through the host once, and the mode setting ends as standard before the
// page is shown.
TEST_F(PageRoutingTest, ListModeSwitchesToStandardBeforeShowingAPage) {
  Start();
  settings.FormViewMode = M::kList;
  settings.ListNoAddin = false;
  EXPECT_TRUE(tabs.Open(kItem));
  EXPECT_EQ(host.listModeLeft, 1);
  EXPECT_EQ(settings.FormViewMode, M::kStandard);
}

TEST_F(PageRoutingTest, HeadlineLinkWithBehaviourTwoOpensBehindAndKeepsTheHeadlinePage) {
  const ViewId summary = Start();
  settings.TabLock = settings::TabBehaviour::kNewInBackground;
  // Follow gives false: the headline view keeps its page, and a second tab behind it takes the
  // address. The link still reaches the commands, for the read mark.
  EXPECT_FALSE(Follow(summary, kItem));
  ASSERT_EQ(tabs.TabCount(), 2u);
  const ViewId site = tabs.TabAt(1).view;
  EXPECT_EQ(view.location[summary], kSummary);
  EXPECT_EQ(view.location[site], kItem);
  EXPECT_EQ(tabs.ActiveView(), summary);
  EXPECT_EQ(commands.linksOpened, std::vector<std::string>{kItem});
}

TEST_F(PageRoutingTest, BehaviourThreeNeverReplacesASiteByTheNextItem) {
  Start();
  settings.TabLock = settings::TabBehaviour::kKeepSites;
  // With kKeepSites the headline tab takes the first site itself. The second item then gets its
  // own tab, so the first site stays shown.
  EXPECT_TRUE(tabs.Open(kItem));  // the summary tab takes the first site
  Settle();
  EXPECT_EQ(tabs.TabCount(), 1u);
  EXPECT_TRUE(tabs.Open("http://item.example/entry?id=2"));
  Settle();
  ASSERT_EQ(tabs.TabCount(), 2u);
  EXPECT_EQ(view.location[tabs.TabAt(0).view], kItem);
  EXPECT_EQ(view.location[tabs.TabAt(1).view], "http://item.example/entry?id=2");
}

TEST_F(PageRoutingTest, CommandAddressesAreHandedOverAndNeverShown) {
  const std::vector<ViewId> views = StartWith({"http://site.example/"});
  const size_t navigations = view.navigations.size();
  // Each literal becomes a std::string, so starts_with below can test the scheme. The list holds
  // mixed case and a leading space on purpose.
  for (const std::string address :
       {"varnholt:hrfeed_check#3", "feed:http://blog.example/rss", " ENCLOSURE:http://a/b.mp3"}) {
    SCOPED_TRACE(address);
    for (ViewId from : views) {
      // From both the headline page and the site, a command address is offered to the commands and
      // refused as a navigation or a new window.
      EXPECT_FALSE(Follow(from, address));
      EXPECT_EQ(commands.offered.back(), address);
      EXPECT_EQ(tabs.NewWindowRequested(from, address, true), kNoView);
    }
    // Also where ordinary addresses would go to the other browser.
    settings.NormalNoAddin = true;
    // Open reports true only for the varnholt: commands. feed: and enclosure addresses give false,
    // though they are offered too, and none goes to the other browser.
    EXPECT_EQ(tabs.Open(address), address.starts_with("varnholt:"));
    EXPECT_EQ(commands.offered.back(), address);
    settings.NormalNoAddin = false;
  }
  // Nothing was navigated, launched or opened; the site tab still shows its page.
  EXPECT_EQ(tabs.TabCount(), 2u);
  EXPECT_EQ(view.navigations.size(), navigations);
  EXPECT_EQ(view.location[views[1]], "http://site.example/");
  EXPECT_TRUE(launcher.started.empty());
}

TEST_F(PageRoutingTest, LockedTabSendsTheUsersNavigationsElsewhereAndHoldsItsPage) {
  const std::vector<ViewId> views = StartWith({"http://locked.example/"});
  tabs.ToggleTabLock(1);
  // With the last argument false, a redirect and a reload of the locked page go ahead, while
  // another page of that kind is blocked without a new tab. The user's link then opens a third
  // tab, and the locked tab keeps its page.
  EXPECT_TRUE(Follow(views[1], "http://locked.example/next", NavigationKind::kRedirect, false));
  EXPECT_TRUE(Follow(views[1], "http://locked.example/next", NavigationKind::kReload, false));
  EXPECT_FALSE(Follow(views[1], "http://ads.example/", NavigationKind::kOther, false));
  EXPECT_EQ(tabs.TabCount(), 2u);
  EXPECT_FALSE(Follow(views[1], kItem));
  ASSERT_EQ(tabs.TabCount(), 3u);
  EXPECT_EQ(view.location[views[1]], "http://locked.example/next");
  EXPECT_EQ(view.location[tabs.TabAt(2).view], kItem);
  // Browser mode lets the locked tab follow the link itself; the tab count stays at three.
  settings.FormViewMode = M::kBrowser;  // browser mode leaves a locked tab's navigations in place
  tabs.ActivateTab(1);
  EXPECT_TRUE(Follow(views[1], "http://locked.example/other"));
  EXPECT_EQ(tabs.TabCount(), 3u);
}

TEST_F(PageRoutingTest, InactiveViewsNavigateFreelyAndCountDownPendingLoads) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  commands.linksOpened.clear();
  // Two loads are pending on the inactive headline view. A navigation there lowers them by one and
  // updates its address, and it neither opens a tab nor reports a link despite kNewWithFocus.
  tabs.SetPendingLoads(views[0], 2);
  settings.TabLock = settings::TabBehaviour::kNewWithFocus;
  EXPECT_TRUE(Follow(views[0], "http://b.example/"));
  EXPECT_EQ(tabs.TabAt(0).PendingLoads, 1);
  EXPECT_EQ(tabs.TabAt(0).TabAddress, "http://b.example/");
  EXPECT_TRUE(commands.linksOpened.empty());
  // While the tree has focus, a navigation of the active view is not reported as a link opened.
  // Once focus leaves, the next one is.
  host.treeFocus = true;
  EXPECT_TRUE(Follow(views[1], "http://c.example/"));
  EXPECT_TRUE(commands.linksOpened.empty());
  host.treeFocus = false;
  EXPECT_TRUE(Follow(views[1], "http://d.example/"));
  EXPECT_EQ(commands.linksOpened, std::vector<std::string>{"http://d.example/"});
  EXPECT_EQ(tabs.TabCount(), 2u);
}

TEST_F(PageRoutingTest, OfflineCopyIsShownInsteadOfTheSite) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  // The copies fake maps a site address to its saved file. looked records every address it was
  // asked about.
  copies.copies["http://saved.example/"] = "file:///data/mht/saved.mht";
  copies.looked.clear();
  EXPECT_FALSE(Follow(views[1], "http://saved.example/"));
  EXPECT_EQ(view.location[views[1]], "file:///data/mht/saved.mht");
  // Only the site address is looked up; the copy's file address is not looked up again.
  EXPECT_EQ(copies.looked, std::vector<std::string>{"http://saved.example/"});  // not the copy itself
  // Ctrl with Shift sends the new window to the other browser, and that browser is also given the
  // copy's file, not the site.
  host.ctrl = host.shift = true;
  EXPECT_EQ(tabs.NewWindowRequested(views[1], "http://saved.example/", true), kNoView);
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{"file:///data/mht/saved.mht"});
}

TEST_F(PageRoutingTest, SecureModeStopsPagesFromOpeningOtherSchemes) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  settings.SecureMode = true;
  // A file address that arrives with the last argument false is stopped without a message. The
  // same address followed normally brings the secure mode message with the address quoted.
  EXPECT_FALSE(Follow(views[1], "file:///etc/passwd", NavigationKind::kOther, false));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(Follow(views[1], "file:///etc/passwd"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "セキュアモードでは \"http:\" \"https:\" \"ftp:\" \"feed:\" から始まるアドレスしか開きません。\r\n\r\n> "
            "file:///etc/passwd");
  // An address typed for opening is refused the same way and shows a second message. https passes.
  EXPECT_FALSE(tabs.Open("javascript:alert(1)"));
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_TRUE(Follow(views[1], "https://b.example/"));
  // Resetting to the program's own headline page is not refused in secure mode.
  tabs.ResetToBlank(views[1], false);  // the program's own page passes in secure mode too
  Settle();
  EXPECT_EQ(view.location[views[1]], kSummary);
}

TEST_F(PageRoutingTest, NavigateUsesHomePageAndKeepsHeadlinePagesOutOfHistory) {
  const ViewId summary = Start();
  // Leaving the headline page adds kNavNoHistory, so the headline page stays out of the view's
  // history. The status names the address and the view turns busy.
  tabs.Navigate(summary, "http://a.example/", 0);
  EXPECT_EQ(view.navigations.back().flags, kNavNoHistory);
  EXPECT_EQ(view.navigateStatus, text::J(" 移動: ") + "http://a.example/");
  EXPECT_TRUE(view.busy);
  Settle();
  // After Settle the view shows a site, so the flags go through as given and no kNavNoHistory is
  // added.
  tabs.Navigate(summary, "http://b.example/", kNavOpenInNewWindow);
  EXPECT_EQ(view.navigations.back().flags, kNavOpenInNewWindow);
  settings.HomePage = "http://home.example/";
  // An empty address means the home page.
  tabs.Navigate(summary, "", 0);
  EXPECT_EQ(view.navigations.back().address, "http://home.example/");
  // A home page that is a command address is carried out, not shown.
  settings.HomePage = "varnholt:hrfeed_showall";
  const size_t navigations = view.navigations.size();
  // A command home page is offered to the commands, and no navigation is made.
  tabs.Navigate(summary, "", 0);
  EXPECT_EQ(view.navigations.size(), navigations);
  EXPECT_EQ(commands.offered.back(), "varnholt:hrfeed_showall");
  settings.HomePage.clear();
  // With no home page set, the view goes to about:blank and the status shows its own home page
  // text.
  tabs.Navigate(summary, "", 0);
  EXPECT_EQ(view.navigations.back().address, "about:blank");
  EXPECT_EQ(view.navigateStatus, text::J(" ホームページへ移動"));
}

TEST_F(PageRoutingTest, NewWindowInSecureModeAsksFirst) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  settings.SecureMode = true;
  // The scripted answer is a refusal, so the yes/cancel question returns no view and no tab is
  // added.
  dialogs.Answer(false);
  EXPECT_EQ(tabs.NewWindowRequested(views[1], "http://popup.example/", true), kNoView);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "yescancel");
  EXPECT_EQ(dialogs.shown[0].text,
            "ブラウザから新しいウィンドウが要求されましたが[セキュリティモード]で実行中の為\r\n"
            "意図しないウィンドウの場合は遮断[キャンセル]を推奨します。\r\n\r\n"
            "表示する場合は[はい] 遮断する場合は[キャンセル]を選択してください。");
  EXPECT_EQ(tabs.TabCount(), 2u);
  dialogs.Answer(true);
  // An accepted window opens as the third tab, comes to the front and shows the loading caption.
  const ViewId opened = tabs.NewWindowRequested(views[1], "http://popup.example/", true);
  ASSERT_NE(opened, kNoView);
  EXPECT_EQ(tabs.IndexOf(opened), 2);
  EXPECT_EQ(tabs.ActiveView(), opened);
  EXPECT_EQ(tabs.TabAt(2).caption, text::J("読み込み中..."));
  // A refused address gets the filter's message after the question.
  dialogs.Answer(true);
  // A file address is refused by the filter even after a yes, and its message follows the
  // question. No scripted answer is left over, so the question was asked.
  EXPECT_EQ(tabs.NewWindowRequested(views[1], "file:///etc/passwd", true), kNoView);
  EXPECT_EQ(dialogs.shown.back().kind, "message");
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
}

// A question shows a window that lets other events in: here the requesting page closes
// itself while the question is open, and its request comes to nothing.
TEST_F(PageRoutingTest, NewWindowOfATabClosedDuringTheQuestionIsRefused) {
  // Runs meanwhile before giving the scripted answer, as a page event would arrive while the
  // question is open.
  struct ClosingDialogs : testsupport::ScriptedDialogs {
    std::function<void()> meanwhile;
    bool AskYesCancel(const std::string& text, platform::MessageType type,
                      platform::DefaultAnswer defaultAnswer) override {
      meanwhile();
      return ScriptedDialogs::AskYesCancel(text, type, defaultAnswer);
    }
  } closingDialogs;
  FakeTabsView otherView;
  // A tab list of its own, so the dialogs that close the tab can be put in.
  BrowserTabs list(
      BrowserTabsServices{settings, loop, closingDialogs, otherView, host, commands, copies, other, dir.Path()});
  list.Start();
  const ViewId asking = list.OpenTab("");
  // The asking tab is the second one. Closing it during the question leaves the first tab only.
  closingDialogs.meanwhile = [&] { list.WindowCloseRequested(asking); };
  closingDialogs.Answer(true);
  settings.SecureMode = true;
  EXPECT_EQ(list.NewWindowRequested(asking, "http://popup.example/", true), kNoView);
  EXPECT_EQ(list.TabCount(), 1u);
}

TEST_F(PageRoutingTest, NewWindowRouting) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  // Pop-ups a page opens by itself are blocked without a question.
  settings.SecureMode = true;
  // A window the page requests with the last argument false is blocked in secure mode without
  // asking.
  EXPECT_EQ(tabs.NewWindowRequested(views[1], "http://popup.example/", false), kNoView);
  settings.SecureMode = false;
  settings.TabLock = settings::TabBehaviour::kNewInBackground;
  // With kNewInBackground the new window becomes the third tab, and the requesting tab stays
  // active.
  const ViewId behind = tabs.NewWindowRequested(views[1], "http://popup.example/", true);
  EXPECT_EQ(tabs.ActiveView(), views[1]);
  EXPECT_EQ(tabs.IndexOf(behind), 2);
  host.ctrl = host.shift = true;
  // Ctrl with Shift hands the window to the other browser and returns no view.
  EXPECT_EQ(tabs.NewWindowRequested(views[1], "http://other.example/", true), kNoView);
  host.ctrl = host.shift = false;
  // Standard mode with NormalNoAddin: from the headline page to the other browser.
  settings.NormalNoAddin = true;
  // From the headline page with NormalNoAddin, the launcher receives the item address as its
  // second start. The tab count stays at three.
  EXPECT_EQ(tabs.NewWindowRequested(views[0], "http://item.example/", true), kNoView);
  ASSERT_EQ(launcher.started.size(), 2u);
  EXPECT_EQ(launcher.started[0].arguments[0], "http://other.example/");
  EXPECT_EQ(launcher.started[1].arguments[0], "http://item.example/");
  EXPECT_EQ(tabs.TabCount(), 3u);
}

TEST_F(PageRoutingTest, WindowCloseResetsTheOnlyTabAndClosesOthers) {
  const ViewId first = Start();
  OpenSite("http://a.example/");
  tabs.CloseTab(1);
  Follow(first, "http://b.example/");
  // The only tab is not closed. Its view is stopped, and after Settle it shows the headline page
  // again.
  tabs.WindowCloseRequested(first);
  EXPECT_EQ(view.stopped, std::vector<ViewId>{first});
  Settle();
  EXPECT_EQ(view.location[first], kSummary);
  EXPECT_EQ(tabs.TabCount(), 1u);

  const ViewId a = OpenSite("http://a.example/");
  const ViewId b = OpenSite("http://b.example/");
  // Closing the inactive tab keeps the active one. Closing the active one brings the headline tab
  // to the front, and the tab row matches the list each time.
  tabs.WindowCloseRequested(a);  // inactive: removed, the active tab stays
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{first, b}));
  EXPECT_EQ(tabs.ActiveView(), b);
  tabs.WindowCloseRequested(b);
  EXPECT_EQ(ListViews(), std::vector<ViewId>{first});
  EXPECT_EQ(tabs.ActiveView(), first);
  ExpectRowMirrorsList();

  // A locked only tab ignores the request: the stopped list keeps its one entry.
  tabs.ToggleTabLock(0);  // a locked only tab is not reset either
  tabs.WindowCloseRequested(first);
  EXPECT_EQ(view.stopped.size(), 1u);
}

TEST_F(PageRoutingTest, WindowCloseRequestsArrivingMeanwhileAreQueued) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/", "http://c.example/"});
  std::vector<size_t> countsSeen;
  // Each detach records the tab count. The nested close request for views[1] is queued and carried
  // out after the first close ends, so the counts seen are 3 and then 2.
  view.onDetach = [&](ViewId detached) {
    // Detaching one view makes another page ask to close: it waits for the first close.
    countsSeen.push_back(tabs.TabCount());
    if (detached == views[3]) tabs.WindowCloseRequested(views[1]);
  };
  tabs.WindowCloseRequested(views[3]);
  EXPECT_EQ(countsSeen, (std::vector<size_t>{3, 2}));
  EXPECT_EQ(ListViews(), (std::vector<ViewId>{views[0], views[2]}));
  ExpectRowMirrorsList();
}

TEST_F(PageRoutingTest, ShutdownDestroysEveryViewAndIgnoresPages) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  // The closed tab's view is the first one destroyed. After Shutdown every view is gone, Open
  // returns false, close requests are ignored and no further view is destroyed later.
  tabs.CloseTab(2);
  tabs.Shutdown();
  EXPECT_TRUE(view.live.empty());
  EXPECT_EQ(view.destroyed.front(), views[2]);
  EXPECT_EQ(tabs.TabCount(), 0u);
  EXPECT_FALSE(tabs.Open(kItem));
  tabs.WindowCloseRequested(views[0]);
  loop.Advance(5000);
  EXPECT_EQ(view.destroyed.size(), 3u);
}

TEST_F(PageRoutingTest, ResetToBlankWaitsForTheSummaryInThirtyMillisecondSteps) {
  const std::vector<ViewId> views = StartWith({"http://a.example/", "http://b.example/"});
  std::vector<bool> results;
  // Each reset looks every 30 ms whether the headline page is shown, at most 100 times.
  tabs.ResetToBlank(views[1], true, [&](bool shown) { results.push_back(shown); });
  tabs.ResetToBlank(views[2], true, [&](bool shown) { results.push_back(shown); });
  // At 100 ms the looks at 30, 60 and 90 have found nothing.
  loop.Advance(100);
  EXPECT_TRUE(results.empty());
  // The engine gets to the first view only now; the next look sees it.
  view.location[views[1]] = kSummary;
  // The fourth look comes at 120 ms: 19 ms more is not enough, one more finds the page and reports
  // true.
  loop.Advance(19);
  EXPECT_TRUE(results.empty());
  loop.Advance(1);
  EXPECT_EQ(results, std::vector<bool>{true});
  // The other view never gets there: the looks end after 100 of them, 3000 ms in all.
  loop.Advance(3000 - 120 - 1);
  EXPECT_EQ(results.size(), 1u);
  loop.Advance(1);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
}

TEST_F(PageRoutingTest, WaitsForTheSummaryEndUnansweredWhenTheProgramCloses) {
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  std::vector<bool> results;
  tabs.ResetToBlank(views[1], true, [&](bool shown) { results.push_back(shown); });
  // Shutdown cancels the wait without calling back, even after time passes.
  tabs.Shutdown();
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
  loop.Advance(5000);
  EXPECT_TRUE(results.empty());

  // A tab list that goes away while it waits leaves no look behind either.
  {
    FakeTabsView otherView;
    BrowserTabs other(Services(otherView));
    other.Start();
    // Its one wait holds the only active timer. Destroying the list inside this block removes that
    // timer, and no answer comes later.
    other.ResetToBlank(other.ActiveView(), true, [&](bool shown) { results.push_back(shown); });
    EXPECT_EQ(loop.ActiveTimerCount(), 1u);
  }
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
  loop.Advance(5000);
  EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace shell::testing
