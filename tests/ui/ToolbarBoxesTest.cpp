// SPDX-License-Identifier: MIT
// The boxes of the window's toolbars: the keyword box narrows the headline list and keeps
// its history across a restart, and the address box follows the page's feeds.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "WindowFixture.h"
#include "present/HeadlineList.h"
#include "shell/tabs/BrowserTabs.h"
#include "support/LoopbackServer.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

// Each test gets a fresh temporary folder and its scripted dialogs; the keyword test opens two
// windows in turn on the same folder, so the second can only see what the first stored there.
class ToolbarBoxesTest : public testing::Test {
 protected:
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(ToolbarBoxesTest, TheKeywordBoxNarrowsTheListTogglesWithCtrlYAndKeepsItsHistory) {
  MakeFolderWithTwoItems(dir, dialogs);
  {
    // The inner scope ends this window before the second one opens, so the history the second
    // window shows must have been written when this one closed.
    WindowOnFolder opened(dir, dialogs);
    MainWindow& window = opened.window;
    window.show();
    present::HeadlineList& list = window.Controller().Parts().Headlines.List();
    store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
    window.TreeView().SelectNode(channel);
    // Waits until the list shows both items of the selected channel; a keyword typed before then
    // would narrow a list that is still empty or stale.
    ASSERT_TRUE(ProcessUntil([&] { return list.SelectedNode() == channel && list.RowCount() == 2; }));

    // Full-width letters in the box still find the half-width title.
    QComboBox& box = window.KeywordBox();
    // Full-width letters; the single matching row is the item titled "unread", so the match must
    // treat full-width and half-width forms as equal.
    box.lineEdit()->setText(QString::fromUtf8("ＵＮＲＥＡＤ"));
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] { return list.RowCount() == 1; }));
    EXPECT_EQ(list.Item(0)->title, "unread");
    // One search puts one entry in the box's history, kept as typed rather than in half-width
    // form.
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QString::fromUtf8("ＵＮＲＥＡＤ"));

    // Ctrl+Y turns the narrowing off and shows both rows again; the second press turns it back on
    // with the same word, giving one row.
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(ProcessUntil([&] { return list.RowCount() == 2; }));
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(ProcessUntil([&] { return list.RowCount() == 1; }));
    // Closing stores the keyword history that the reopened window reads back.
    EXPECT_TRUE(opened.Close());
  }
  WindowOnFolder again(dir, dialogs);
  ASSERT_EQ(again.window.KeywordBox().count(), 1);
  EXPECT_EQ(again.window.KeywordBox().itemText(0), QString::fromUtf8("ＵＮＲＥＡＤ"));
  EXPECT_TRUE(again.Close());
}

TEST_F(ToolbarBoxesTest, AnAddressTypedIntoTheBoxOpensAndAPageAnnouncingAFeedTurnsTheBoxYellow) {
  testsupport::LoopbackServer server;
  // This page has no link element, so visiting it finds no feed.
  server.Routes().Get("/plain", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html><head><title>plain</title></head><body>no feed</body></html>", "text/html");
  });
  // The alternate link's href is relative, so it resolves against /news/index.html to
  // /news/feed.rdf, the address checked after the visits.
  server.Routes().Get("/news/index.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "<html><head><title>news</title>"
        "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"RSS\" href=\"feed.rdf\"></head>"
        "<body>news</body></html>",
        "text/html");
  });
  server.Start();
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  // The engine starts once the window is drawn; the test types only after that.
  ASSERT_TRUE(ProcessUntil([&] { return window.Engine().Started(); }));
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  QComboBox& box = window.AddressBox();
  // The lambda reads the palette on each call, so later checks see the colour after each change of
  // page.
  const auto baseColour = [&box] { return box.lineEdit()->palette().color(QPalette::Base); };
  const int storedEntries = box.count();  // the default history
  EXPECT_TRUE(box.toolTip().startsWith(QString::fromUtf8("アドレスバー (Alt+D)")));

  // Each address is typed and sent in turn, and the next is typed only after the tab shows it and
  // the browser is idle, so the history order is fixed: the feed page last, therefore first.
  for (const std::string path : {"/plain", "/news/index.html"}) {
    box.lineEdit()->setText(QString::fromStdString(server.Url(path)));
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(ProcessUntil([&] {
      return window.Browser().Tabs().Location(tabs.ActiveView()) == server.Url(path) && !window.Browser().Busy();
    }));
  }
  // Feed discovery is waited for separately because it can finish after the page itself has
  // loaded.
  ASSERT_TRUE(ProcessUntil([&] { return !tabs.ActiveFoundFeeds().empty(); }));
  EXPECT_EQ(tabs.ActiveFoundFeeds().front(), server.Url("/news/feed.rdf"));
  // A page with a feed gives the line edit this yellow base colour together with the feed tooltip.
  EXPECT_EQ(baseColour(), QColor(0xFF, 0xFF, 0xBE));
  EXPECT_TRUE(box.toolTip().startsWith(QString::fromUtf8("Feedデータを発見しました")));
  // Both addresses went into the history, the latest first.
  ASSERT_EQ(box.count(), storedEntries + 2);
  EXPECT_EQ(box.itemText(0).toStdString(), server.Url("/news/index.html"));
  EXPECT_EQ(box.itemText(1).toStdString(), server.Url("/plain"));

  // Leaving the page forgets its feeds.
  box.lineEdit()->setText(QString::fromStdString(server.Url("/plain")));
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  // Both the list of found feeds and the colour must change back; either alone is not enough.
  EXPECT_TRUE(ProcessUntil([&] { return tabs.ActiveFoundFeeds().empty() && baseColour() == QColor(Qt::white); }));
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
