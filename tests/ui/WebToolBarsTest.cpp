// SPDX-License-Identifier: MIT
// The link-button bar and the web search bar in the window: a link button opens its
// address filled from the selected headline, a search goes to the chosen engine and
// keeps its text in the history, and the marker colours the search words in the page of
// the active view and takes the colours out again.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <set>

#include "WindowFixture.h"
#include "shell/tabs/BrowserTabs.h"
#include "support/LoopbackServer.h"
#include "text/Convert.h"
#include "text/Literal.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

// The server starts in the constructor, before any folder is made, because the channel's item
// links and the custom lists embed its address.
class WebToolBarsTest : public testing::Test {
 protected:
  WebToolBarsTest() {
    // The pattern matches a single path segment of word characters, and matches[1] is that
    // segment, used as both title and body: /unread serves a page titled "unread". The query
    // string is not part of the path, so /look?t=... matches as /look.
    server.Routes().Get(R"(/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("<html><head><title>" + request.matches[1].str() + "</title></head><body>" +
                               request.matches[1].str() + "</body></html>",
                           "text/html");
    });
    server.Start();
  }

  // A folder with the two-item channel (its items linked to the server) and these lists.
  void MakeFolder(const std::string& customLists) {
    // The server root passed here makes the two items link into the server; the link-button test
    // expects the "unread" item at /unread.
    MakeFolderWithTwoItems(dir, dialogs, "", server.Url("/"));
    // plover.cst is overwritten with the given sections; an empty string leaves the window without
    // custom link buttons or engines.
    testsupport::WriteFile(dir / "plover.cst", text::J(customLists));
  }

  // Looks up a combo box by object name; a missing box is recorded as a test failure.
  static QComboBox& Box(MainWindow& window, const char* name) {
    auto* box = window.findChild<QComboBox*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return *box;
  }

  // The address the tab of `view` shows once it has loaded one that starts with `start`.
  static std::string LoadedAddress(MainWindow& window, shell::ViewId view, const std::string& start) {
    std::string location;
    ProcessUntil([&] {
      location = window.Browser().Tabs().Location(view);
      return location.starts_with(start) && !window.Browser().Busy();
    });
    return location;
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

// The built-in list of 44 engines drops down in two columns in which every name is whole.
TEST_F(WebToolBarsTest, TheLongEngineListDropsDownInColumnsOfWholeNames) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  QComboBox& engines = Box(window, "CB_SelSearch");
  // 44 is the size of the built-in engine list used when plover.cst defines none.
  ASSERT_EQ(engines.count(), 44);
  engines.showPopup();
  QAbstractItemView& list = *engines.view();
  ASSERT_TRUE(ProcessUntil([&] { return list.isVisible(); }));
  // Each distinct left edge of a cell is one column, so the set's size counts the columns.
  std::set<int> columns;
  for (int row = 0; row < engines.count(); ++row) {
    const QModelIndex index = engines.model()->index(row, 0);
    const QRect cell = list.visualRect(index);
    columns.insert(cell.left());
    // A cell at least as wide as its item's size hint, and lying inside the viewport, shows the
    // name uncut and unscrolled.
    EXPECT_GE(cell.width(), list.sizeHintForIndex(index).width()) << engines.itemText(row).toStdString();
    EXPECT_TRUE(list.viewport()->rect().contains(cell)) << engines.itemText(row).toStdString();
  }
  EXPECT_EQ(columns.size(), 2u);
  engines.hidePopup();
  EXPECT_TRUE(opened.Close());
}

TEST_F(WebToolBarsTest, ALinkButtonOpensItsAddressWithTheSelectedHeadlineInANewTab) {
  // Param holds the $ITEM_TITLE$ and $ITEM_LINK$ placeholders, Name becomes the button text and
  // Hint its tooltip; the test expects one more tab after a click, matching Ext=NEW.
  MakeFolder("[リンクボタン]\r\n*\r\nName=見る\r\nParam=" + server.Url("/look?t=$ITEM_TITLE$&l=$ITEM_LINK$") +
             "\r\nEncode=UTF-8\r\nExt=NEW\r\nIcon=3\r\nHint=見ます\r\n*\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBar_Link"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  QAction* button = bar->actions().front();
  EXPECT_EQ(button->text(), QStringLiteral("見る"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("見ます"));

  store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
  window.TreeView().SelectNode(channel);
  // Waits until the channel is selected and its page shows "about unread", so the button acts on a
  // settled headline selection.
  ASSERT_TRUE(ProcessUntil([&] {
    QWebEngineView* view = window.Browser().ActiveView();
    return window.Controller().Parts().Headlines.List().SelectedNode() == channel && view != nullptr &&
           !window.Browser().Busy() &&
           RunScript(*view, QStringLiteral("document.body ? document.body.innerHTML : ''"))
               .toString()
               .contains(QLatin1String("about unread"));
  }));
  EXPECT_TRUE(button->isEnabled());
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  // The new tab is expected at index `before`, which is where the address is read from below.
  const size_t before = tabs.TabCount();
  button->trigger();
  ASSERT_TRUE(ProcessUntil([&] { return tabs.TabCount() == before + 1; }));
  const std::string expected =
      server.Url("/look?t=unread&l=") + text::UrlEncode(server.Url("/unread"));  // ":" and "/" encoded too
  EXPECT_EQ(LoadedAddress(window, tabs.TabAt(before).view, server.Url("/look")), expected);
  EXPECT_TRUE(opened.Close());
}

TEST_F(WebToolBarsTest, ASearchGoesToTheChosenEngineAndIsKeptInTheHistory) {
  // Three entries counting the "-" one; index 2 picks "two", whose Encode is SHIFT-JIS.
  MakeFolder("[検索エンジン]\r\n*\r\nName=-\r\n*\r\nName=one\r\nParam=" + server.Url("/one?q=$TOOL_KEYWORD$") +
             "\r\nEncode=UTF-8\r\n*\r\nName=two\r\nParam=" + server.Url("/two?q=$TOOL_KEYWORD$") +
             "\r\nEncode=SHIFT-JIS\r\n*\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  QComboBox& engines = Box(window, "CB_SelSearch");
  QComboBox& search = Box(window, "CB_Search");
  ASSERT_EQ(engines.count(), 3);
  engines.setCurrentIndex(2);

  const std::string words = text::J("千鳥 & 歌");
  search.lineEdit()->setText(ToQString(words));
  // A typed key goes to the box, which holds the focus for its line edit.
  ASSERT_EQ(search.lineEdit()->focusProxy(), &search);
  // The key goes to the combo box itself because the box is its line edit's focus proxy.
  QTest::keyClick(&search, Qt::Key_Return);
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  ASSERT_NE(tabs.ActiveView(), shell::kNoView);
  // The Shift_JIS bytes of the words, %-encoded.
  EXPECT_EQ(LoadedAddress(window, tabs.ActiveView(), server.Url("/two")),
            server.Url("/two?q=") + text::UrlEncode(words));
  // The first search adds exactly one history entry, holding the words as typed.
  ASSERT_EQ(search.count(), 1);
  EXPECT_EQ(search.itemText(0), ToQString(words));

  // The same text in other letters once more, on the other engine: still one entry.
  engines.setCurrentIndex(1);
  // "Plover" and then "plover" differ only in case: the history ends up with two entries, the
  // words and one for both spellings, showing the later spelling first.
  search.lineEdit()->setText(QStringLiteral("Plover"));
  QTest::keyClick(&search, Qt::Key_Return);
  search.lineEdit()->setText(QStringLiteral("plover"));
  QTest::keyClick(&search, Qt::Key_Return);
  EXPECT_EQ(LoadedAddress(window, tabs.ActiveView(), server.Url("/one")), server.Url("/one?q=plover"));
  ASSERT_EQ(search.count(), 2);
  EXPECT_EQ(search.itemText(0), QStringLiteral("plover"));
  EXPECT_TRUE(opened.Close());
}

TEST_F(WebToolBarsTest, TheMarkerColoursTheSearchWordsInTheShownPageAndTakesThemOut) {
  MakeFolder("");
  const std::string page = dir / "page.html";
  testsupport::WriteFile(page,
                         "<html><body><p id=p>A plover sings. <b>Plovers</b> fly; the sea is grey.</p></body></html>");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  ASSERT_TRUE(tabs.OpenPage(shell::kNoView, "file://" + page, 0, true));
  ASSERT_TRUE(ProcessUntil([&] {
    QWebEngineView* view = window.Browser().ActiveView();
    return view != nullptr && !window.Browser().Busy() &&
           RunScript(*view, QStringLiteral("document.getElementById('p') !== null")).toBool();
  }));
  QWebEngineView& view = *window.Browser().ActiveView();
  // One unquoted and one quoted word; the expected marks give each search word its own colour, in
  // word order: lime for plover and yellow for sea.
  Box(window, "CB_Search").lineEdit()->setText(QStringLiteral("plover \"sea\""));
  auto* marker = window.findChild<QAction*>(QStringLiteral("SB_MakeBtn"));
  ASSERT_NE(marker, nullptr);

  // Lists each mark span as text:background colour, joined by commas, in document order; an empty
  // string means the page has no marks.
  const QString marks = QStringLiteral(
      "Array.from(document.querySelectorAll('span[data-plover-mark]')).map(function (m) {"
      "  return m.textContent + ':' + m.style.backgroundColor; }).join(',')");
  marker->trigger();
  EXPECT_TRUE(marker->isChecked());
  ASSERT_TRUE(ProcessUntil([&] { return !RunScript(view, marks).toString().isEmpty(); }));
  // Inside "Plovers" only the matching "Plover" part is wrapped, showing that marks cover parts of
  // words and work inside the <b> element.
  EXPECT_EQ(RunScript(view, marks).toString(), QStringLiteral("plover:lime,Plover:lime,sea:yellow"));

  marker->trigger();
  EXPECT_FALSE(marker->isChecked());
  ASSERT_TRUE(ProcessUntil([&] { return RunScript(view, marks).toString().isEmpty(); }));
  // After unmarking, the paragraph's HTML must equal the original exactly, so the spans are
  // removed and the text around them is joined back together.
  EXPECT_EQ(RunScript(view, QStringLiteral("document.getElementById('p').innerHTML")).toString(),
            QStringLiteral("A plover sings. <b>Plovers</b> fly; the sea is grey."));
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
