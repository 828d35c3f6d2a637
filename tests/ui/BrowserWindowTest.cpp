// SPDX-License-Identifier: MIT
// The headline pages in the window's browser tabs: a page renders from the style, its
// protection mark works without a reload, sites open by the tab rules, and tabs come back
// after a restart.
#include <gtest/gtest.h>

#include <QWebEngineView>

#include "WindowFixture.h"
#include "shell/navigation/PageAddress.h"
#include "shell/tabs/BrowserTabs.h"
#include "support/LoopbackServer.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

class BrowserWindowTest : public testing::Test {
 protected:
  BrowserWindowTest() {
    server.Routes().Get(R"(/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("<html><head><title>" + request.matches[1].str() + "</title></head><body>site</body></html>",
                           "text/html");
    });
    server.Start();
  }

  // Selects the channel in the tree and waits until the active view shows its headline
  // page (the unread headline's text is on it).
  static bool SelectChannel(WindowOnFolder& opened) {
    MainWindow& window = opened.window;
    store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
    window.TreeView().SelectNode(channel);
    return ProcessUntil([&] {
      QWebEngineView* view = window.Browser().ActiveView();
      return window.Controller().Parts().Headlines.List().SelectedNode() == channel && view != nullptr &&
             window.Browser().ShowsSummary() && !window.Browser().Busy() &&
             RunScript(*view, QStringLiteral("document.body ? document.body.innerHTML : ''"))
                 .toString()
                 .contains(QLatin1String("about unread"));
    });
  }

  // Clicks the protection mark of the page's first entry and waits until the item is
  // protected and the mark's picture changed in place.
  static bool ProtectFirstEntry(QWebEngineView& view, const store::TSiteRecord& item) {
    RunScript(view, QStringLiteral("document.querySelector('a[href=\"varnholt:hrfeed_check#0\"]').click();"));
    return ProcessUntil([&] { return item.read == store::ItemState::kProtected; }) && ProcessUntil([&] {
             return RunScript(view, QStringLiteral("document.getElementsByName('rec0')[0].src"))
                 .toString()
                 .endsWith(QLatin1String("/system/flag_p.gif"));
           });
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(BrowserWindowTest, TheProtectionMarkWorksOnTheShownPageWithoutAReload) {
  MakeFolderWithTwoItems(dir, dialogs, "[Sz_ViewMode]\r\nFormViewMode=4\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  ASSERT_TRUE(SelectChannel(opened));
  QWebEngineView& view = *window.Browser().ActiveView();
  EXPECT_TRUE(
      RunScript(view, QStringLiteral("document.body.innerHTML")).toString().contains(QLatin1String("about unread")));

  ASSERT_FALSE(window.Controller().Parts().Headlines.List().Page().PageList.empty());
  store::TSiteRecord* unread = window.Controller().Parts().Headlines.List().Page().PageList.front();
  ASSERT_EQ(unread->title, "unread");
  RunScript(view, QStringLiteral("window.notReloaded = true;"));
  EXPECT_TRUE(ProtectFirstEntry(view, *unread));
  EXPECT_TRUE(RunScript(view, QStringLiteral("window.notReloaded === true")).toBool());
  EXPECT_TRUE(opened.Close());
}

// The page's policy lets the style's own script run and nothing else: not a handler a feed
// wrote (the cleaning takes it out), not a script element that would come in later, not a
// "javascript:" link; the program's own work in the page goes on in its own world.
TEST_F(BrowserWindowTest, OnlyTheStylesOwnScriptRunsAndThePageCommandsStillWork) {
  MakeFolderWithTwoItems(dir, dialogs,
                         "[Ev_Secure]\r\nListNoScript=0\r\n[Sz_ViewMode]\r\nFormViewMode=4\r\nStyleName=Own\r\n");
  testsupport::WriteFile(dir / "system/styles/Own.hrstyle",
                         "<html><body><script>document.body.setAttribute('data-own', 'ran')</script>\r\n"
                         "$ITEM_MULTI_START$<div>$ANCHOR_ITEM_CHECK$ $ITEM_TITLE$ $ITEM_DESCRIPTION$"
                         "<img src=\"x.png\" onerror=\"document.body.setAttribute('data-feed', 'ran')\"></div>"
                         "$ITEM_MULTI_END$</body></html>");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  ASSERT_TRUE(SelectChannel(opened));
  QWebEngineView& view = *window.Browser().ActiveView();
  EXPECT_EQ(RunScript(view, QStringLiteral("document.body.getAttribute('data-own')")).toString(), QLatin1String("ran"));

  // What slips in afterwards runs no more than what was there: an inline script without the
  // nonce, and a "javascript:" link clicked.
  RunScript(view, QStringLiteral("document.addEventListener('securitypolicyviolation', function (e) {"
                                 "  var seen = document.body.getAttribute('data-refused') || '';"
                                 "  document.body.setAttribute('data-refused', seen + e.effectiveDirective + ';');"
                                 "});"
                                 "var s = document.createElement('script');"
                                 "s.textContent = \"document.body.setAttribute('data-feed', 'ran')\";"
                                 "document.body.appendChild(s);"
                                 "var a = document.createElement('a');"
                                 "a.href = \"javascript:document.body.setAttribute('data-feed', 'ran')\";"
                                 "document.body.appendChild(a); a.click();"));
  // The page commands still work: the protection mark, and its picture changed in place.
  store::TSiteRecord* unread = window.Controller().Parts().Headlines.List().Page().PageList.front();
  ASSERT_EQ(unread->title, "unread");
  EXPECT_TRUE(ProtectFirstEntry(view, *unread));
  // The policy refused both, and neither set its mark.
  EXPECT_TRUE(ProcessUntil([&] {
    return RunScript(view, QStringLiteral("document.body.getAttribute('data-refused')")).toString().count(';') == 2;
  })) << RunScript(view, QStringLiteral("document.body.getAttribute('data-refused')")).toString().toStdString();
  EXPECT_TRUE(RunScript(view, QStringLiteral("document.body.getAttribute('data-feed')")).isNull());
  EXPECT_EQ(RunScript(view, QStringLiteral("document.querySelectorAll('script[nonce]').length")).toInt(), 1);
  EXPECT_EQ(RunScript(view, QStringLiteral("document.querySelectorAll('[onerror]').length")).toInt(), 0);
  EXPECT_TRUE(opened.Close());
}

TEST_F(BrowserWindowTest, SitesOpenBehindUnderTabLockTwoAndComeBackAfterARestart) {
  MakeFolderWithTwoItems(dir, dialogs, "LinkOpen=0\r\n[Sz_ViewMode]\r\nTabLock=2\r\nRestoreTab=2\r\n", server.Url("/"));
  {
    WindowOnFolder opened(dir, dialogs);
    MainWindow& window = opened.window;
    ASSERT_TRUE(SelectChannel(opened));
    shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
    RunScript(*window.Browser().ActiveView(), QStringLiteral("document.querySelector('a.anchor_item_title').click();"));
    ASSERT_TRUE(ProcessUntil([&] { return tabs.TabCount() == 2 && tabs.TabAt(1).caption == "unread"; }));
    EXPECT_EQ(tabs.ActiveIndex(), 0);  // the headline page keeps its tab and the focus
    EXPECT_TRUE(tabs.ShowsSummary(tabs.ActiveView()));
    EXPECT_TRUE(opened.Close());
  }
  ASSERT_TRUE(testsupport::FileExists(dir / "plover.tab"));
  WindowOnFolder again(dir, dialogs);
  shell::BrowserTabs& tabs = again.window.Controller().Parts().Tabs;
  ASSERT_TRUE(ProcessUntil([&] { return tabs.TabCount() == 2 && tabs.TabAt(1).caption == "unread"; }));
  EXPECT_EQ(again.window.Browser().Tabs().Location(tabs.TabAt(1).view), server.Url("/unread"));
  EXPECT_TRUE(again.Close());
}

}  // namespace
}  // namespace ui
