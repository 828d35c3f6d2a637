// SPDX-License-Identifier: MIT
// The window's keys and mouse on real views: a key a page's text field uses stays the
// page's while the same key elsewhere runs the program's command, F6 cycles the focus,
// view mode pages with Left and Right, a right-button drag goes back, a plain right click
// still opens the page's menu, the favourites panel follows its folder, and the history
// list opens what the tabs showed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "WindowFixture.h"
#include "app/main/ShellCommands.h"
#include "shell/tabs/BrowserTabs.h"
#include "support/LoopbackServer.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/FindBar.h"
#include "ui/browser/HistoryList.h"
#include "ui/browser/ShellControls.h"
#include "ui/browser/WebTabs.h"
#include "ui/list/HeadlineListView.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/tree/FavouritesPane.h"
#include "ui/tree/SidePane.h"

namespace ui {
namespace {

// A page with a text field whose own Ctrl+Y the page keeps (as a web application's
// shortcut would), and a record of every Ctrl key the page saw, kept in the document,
// which the test's scripts (in another world than the page's) can read.
constexpr char kFormPage[] =
    "<html><head><title>form</title></head><body><p>text</p><input id='box'><ol id='seen'></ol>"
    "<script>"
    "document.addEventListener('keydown',function(e){if(!e.ctrlKey||e.key==='Control')return;"
    "var li=document.createElement('li');li.textContent=e.key+':'+"
    "(document.activeElement?document.activeElement.id:'');document.getElementById('seen').appendChild(li);});"
    "document.getElementById('box').addEventListener('keydown',function(e){"
    "if(e.ctrlKey&&e.key==='y')e.preventDefault();});</script></body></html>";

// The keys the page recorded, in order.
QStringList Seen(QWebEngineView& view) {
  return RunScript(view, QStringLiteral("Array.from(document.querySelectorAll('#seen li')).map(function(e){"
                                        "return e.textContent;})"))
      .toStringList();
}

class KeysAndGesturesTest : public testing::Test {
 protected:
  KeysAndGesturesTest() {
    server.Routes().Get("/form", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kFormPage, "text/html");
    });
    server.Routes().Get(R"(/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("<html><head><title>" + request.matches[1].str() + "</title></head><body>" +
                               request.matches[1].str() + "</body></html>",
                           "text/html");
    });
    server.Start();
  }

  // Shows the window and makes it the active one, so that focus and keys work.
  static void Activate(MainWindow& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Whether the active view has loaded the address completely (its url() names a request
  // before the page is there).
  static bool Shows(MainWindow& window, const std::string& address) {
    QWebEngineView* view = window.Browser().ActiveView();
    return view != nullptr && view->focusProxy() != nullptr && !window.Browser().Busy() &&
           RunScript(*view, QStringLiteral("document.readyState == 'complete' ? location.href : ''")).toString() ==
               QString::fromStdString(address);
  }

  // Loads an address into the active tab and waits until it is shown.
  static bool Load(MainWindow& window, const std::string& address) {
    shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
    tabs.Navigate(tabs.ActiveView(), address, 0);
    return ProcessUntil([&] { return Shows(window, address); });
  }

  // Opens an address in a new tab and waits until it is shown there.
  static bool OpenInNewTab(MainWindow& window, const std::string& address) {
    shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
    const size_t before = tabs.TabCount();
    tabs.OpenPage(shell::kNoView, address, 0, true);
    return ProcessUntil([&] { return tabs.TabCount() == before + 1 && Shows(window, address); });
  }

  // Waits until the view's page takes the mouse: the engine may drop mouse input that
  // comes right after a page has loaded (before it is on screen), so moves go on until
  // the page has seen one.
  static bool TakesMouse(QWebEngineView& view) {
    RunScript(view, QStringLiteral("document.documentElement.removeAttribute('data-moved');"
                                   "document.addEventListener('mousemove',function(){"
                                   "document.documentElement.setAttribute('data-moved','1');},{once:true});true"));
    QWidget& inner = *view.focusProxy();
    int x = 10;
    return ProcessUntil([&] {
      x = x == 10 ? 11 : 10;
      const QPointF at(x, 10);
      QMouseEvent move(QEvent::MouseMove, at, inner.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&inner, &move);
      return RunScript(view, QStringLiteral("document.documentElement.hasAttribute('data-moved')")).toBool();
    });
  }

  // The widget that has the keyboard focus inside the active view.
  static QWidget* ViewInner(MainWindow& window) { return window.Browser().ActiveView()->focusProxy(); }

  static bool KeywordFilterOn(MainWindow& window) {
    return window.findChild<QAction*>(QStringLiteral("SB_Keyword"))->isChecked();
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(KeysAndGesturesTest, AKeyThePagesTextFieldUsesStaysThereAndRunsTheCommandElsewhere) {
  // A filter change rebuilds the list, and with the first row selected after it the
  // headline page would take the active tab, the page under test (it stays in the tab's
  // history): with no row selected by itself the filters leave the tabs alone.
  MakeFolderWithTwoItems(dir, dialogs, "NoListSelect=1\r\n[Sz_ViewMode]\r\nFormViewMode=3\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  // A tab of its own, beside the headline page's.
  ASSERT_TRUE(OpenInNewTab(window, server.Url("/form")));
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  ASSERT_EQ(tabs.TabCount(), 2u);
  QWebEngineView& view = *window.Browser().ActiveView();
  view.setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return ViewInner(window)->hasFocus(); }));

  // In the page's text field: the page keeps Ctrl+Y, the keyword filter stays off.
  RunScript(view, QStringLiteral("document.getElementById('box').focus(); true"));
  QTest::keyClick(ViewInner(window), Qt::Key_Y, Qt::ControlModifier);
  ASSERT_TRUE(ProcessUntil([&] { return Seen(view).size() == 1; }));
  EXPECT_EQ(Seen(view), QStringList{QStringLiteral("y:box")});
  // The engine hands unused keys back in order: once Ctrl+K of the field (no use to it)
  // has moved the read-state filter on, Ctrl+Y would have come back before it.
  QTest::keyClick(ViewInner(window), Qt::Key_K, Qt::ControlModifier);
  ASSERT_TRUE(ProcessUntil([&] { return window.ReadFilterBox().currentIndex() == 1; }));
  EXPECT_FALSE(KeywordFilterOn(window));
  // A key that goes round the page and back is seen before anything else: Ctrl+Y of the
  // body comes back to the program, and the filter switches only then.
  RunScript(view, QStringLiteral("document.getElementById('box').blur(); true"));
  QTest::keyClick(ViewInner(window), Qt::Key_Y, Qt::ControlModifier);
  ASSERT_TRUE(ProcessUntil([&] { return KeywordFilterOn(window); }));
  EXPECT_EQ(Seen(view), (QStringList{QStringLiteral("y:box"), QStringLiteral("k:box"), QStringLiteral("y:")}));
  ASSERT_EQ(tabs.TabCount(), 2u);
  ASSERT_EQ(window.Browser().ActiveView(), &view);

  // Ctrl+W is the program's before the page sees it: the page's tab closes at once, and
  // its page, kept a while for the events on their way, saw nothing.
  view.setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return ViewInner(window)->hasFocus(); }));
  QTest::keyClick(ViewInner(window), Qt::Key_W, Qt::ControlModifier);
  ASSERT_EQ(tabs.TabCount(), 1u);
  EXPECT_NE(window.Browser().ActiveView(), &view);
  const QPointer<QWebEngineView> closed(&view);
  const QStringList seen = closed.isNull() ? QStringList() : Seen(*closed);
  EXPECT_FALSE(seen.contains(QStringLiteral("w:"))) << seen.join(' ').toStdString();
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, CtrlYInTheListAndAltDThereAndBack) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  window.ListView().setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return window.ListView().hasFocus(); }));
  QTest::keyClick(&window.ListView(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(KeywordFilterOn(window));
  QTest::keyClick(&window.ListView(), Qt::Key_D, Qt::AltModifier);
  QWidget* address = window.AddressBox().lineEdit();
  ASSERT_TRUE(ProcessUntil([&] { return address->hasFocus(); }));
  QTest::keyClick(address, Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(ProcessUntil([&] { return window.ListView().hasFocus(); }));
  // Ctrl+K four times: the read-state filter goes round and is narrowed after three.
  for (int press = 1; press <= 4; ++press) {
    QTest::keyClick(&window.ListView(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(window.ReadFilterBox().currentIndex(), press % 4) << press;
  }
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, F6CyclesTreeListAndViewAndListModeLeavesTheViewOut) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  ASSERT_TRUE(Load(window, server.Url("/page")));
  window.TreeView().setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return window.TreeView().hasFocus(); }));
  QTest::keyClick(&window.TreeView(), Qt::Key_F6);
  ASSERT_TRUE(ProcessUntil([&] { return window.ListView().hasFocus(); }));
  QTest::keyClick(&window.ListView(), Qt::Key_F6);
  ASSERT_TRUE(ProcessUntil([&] { return ViewInner(window)->hasFocus(); }));
  QTest::keyClick(ViewInner(window), Qt::Key_F6);
  ASSERT_TRUE(ProcessUntil([&] { return window.TreeView().hasFocus(); }));
  QTest::keyClick(&window.TreeView(), Qt::Key_F6, Qt::ShiftModifier);
  ASSERT_TRUE(ProcessUntil([&] { return ViewInner(window)->hasFocus(); }));

  window.Controller().SwitchViewMode(settings::ViewMode::kList);
  window.ListView().setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return window.ListView().hasFocus(); }));
  QTest::keyClick(&window.ListView(), Qt::Key_F6);
  ASSERT_TRUE(ProcessUntil([&] { return window.TreeView().hasFocus(); }));
  QTest::keyClick(&window.TreeView(), Qt::Key_F6);
  EXPECT_TRUE(ProcessUntil([&] { return window.ListView().hasFocus(); }));
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, ViewModePagesWithLeftAndRightOnTheSummary) {
  MakeFolderWithTwoItems(dir, dialogs, "EvwSeekMax=1\r\n[Sz_ViewMode]\r\nFormViewMode=4\r\nEvwMidokuOnly=0\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
  window.TreeView().SelectNode(channel);
  present::PageState& page = window.Controller().Parts().Headlines.List().Page();
  auto shownAt = [&](size_t first) {
    return ProcessUntil([&] {
      return page.PageStart == first && window.Browser().ShowsSummary() && !window.Browser().Busy() &&
             ViewInner(window) != nullptr;
    });
  };
  ASSERT_TRUE(shownAt(0));
  ASSERT_EQ(page.PageList.size(), 2u);
  window.Browser().ActiveView()->setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return ViewInner(window)->hasFocus(); }));
  QTest::keyClick(ViewInner(window), Qt::Key_Right);
  ASSERT_TRUE(shownAt(1));
  QTest::keyClick(ViewInner(window), Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_TRUE(shownAt(0));
  EXPECT_TRUE(opened.Close());
}

// A press, moves and a release of the right button on the view's inner widget, as the
// mouse would send them.
void RightDrag(QWidget& inner, const std::vector<QPoint>& points) {
  auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, inner.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&inner, &event);
  };
  send(QEvent::MouseButtonPress, points.front(), Qt::RightButton, Qt::RightButton);
  for (size_t i = 1; i < points.size(); ++i) send(QEvent::MouseMove, points[i], Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, points.back(), Qt::RightButton, Qt::NoButton);
}

TEST_F(KeysAndGesturesTest, ARightDragToTheLeftGoesBackAndAPlainRightClickOpensTheMenu) {
  MakeFolderWithTwoItems(dir, dialogs, "[Ev_Action]\r\nMouseAction=1\r\n[Sz_ViewMode]\r\nFormViewMode=3\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  ASSERT_TRUE(OpenInNewTab(window, server.Url("/first")));
  ASSERT_TRUE(Load(window, server.Url("/second")));
  QWebEngineView& view = *window.Browser().ActiveView();
  ASSERT_TRUE(view.history()->canGoBack());
  view.setContextMenuPolicy(Qt::CustomContextMenu);
  int menus = 0;
  QObject::connect(&view, &QWidget::customContextMenuRequested, [&] { ++menus; });

  RightDrag(*view.focusProxy(), {{200, 100}, {185, 100}, {170, 100}, {150, 100}});
  ASSERT_TRUE(ProcessUntil([&] { return view.url().toString() == QString::fromStdString(server.Url("/first")); }));
  EXPECT_EQ(window.Shell().GestureStatus().text(), QString());
  EXPECT_EQ(menus, 0);  // the gesture took the right button

  ASSERT_TRUE(Load(window, server.Url("/second")));
  ASSERT_TRUE(TakesMouse(view));
  RightDrag(*view.focusProxy(), {{200, 100}, {205, 103}});
  EXPECT_TRUE(ProcessUntil([&] { return menus == 1; }));
  EXPECT_EQ(view.url().toString(), QString::fromStdString(server.Url("/second")));
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, TheFavouritesPanelFollowsAFileAddedFromOutside) {
  MakeFolderWithTwoItems(dir, dialogs);
  testsupport::WriteFile(dir / "favorites/first.url", "[InternetShortcut]\r\nURL=" + server.Url("/first") + "\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  window.TreeView().setFocus();
  QTest::keyClick(&window.TreeView(), Qt::Key_I, Qt::ControlModifier);
  FavouritesPane& pane = window.Side().Favourites();
  ASSERT_TRUE(ProcessUntil([&] { return pane.isVisible() && pane.topLevelItemCount() == 1; }));
  QTreeWidgetItem* root = pane.topLevelItem(0);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("first"));

  testsupport::WriteFile(dir / "favorites/second.url", "[InternetShortcut]\r\nURL=" + server.Url("/second") + "\r\n");
  ASSERT_TRUE(ProcessUntil([&] { return pane.topLevelItemCount() == 1 && pane.topLevelItem(0)->childCount() == 2; }));
  EXPECT_EQ(pane.topLevelItem(0)->child(1)->text(0), QStringLiteral("second"));

  // Enter on an entry opens its page in the active view.
  pane.setCurrentItem(pane.topLevelItem(0)->child(1));
  pane.setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return pane.hasFocus(); }));
  QTest::keyClick(&pane, Qt::Key_Return);
  EXPECT_TRUE(ProcessUntil([&] {
    QWebEngineView* view = window.Browser().ActiveView();
    return view != nullptr && view->url().toString() == QString::fromStdString(server.Url("/second"));
  }));
  // Ctrl+I again goes back to the channel tree.
  QTest::keyClick(&pane, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(window.Side().Current(), SidePane::Shown::kChannelTree);
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, ThePanelsAddButtonAsksForANameInAWideBox) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  ASSERT_TRUE(ProcessUntil([&] { return window.Engine().Started(); }));
  ASSERT_TRUE(Load(window, server.Url("/first")));
  window.TreeView().setFocus();
  QTest::keyClick(&window.TreeView(), Qt::Key_I, Qt::ControlModifier);
  ASSERT_EQ(window.Side().Current(), SidePane::Shown::kFavourites);
  auto* add = window.findChild<QAction*>(QStringLiteral("SB_FavAdd"));
  auto* organise = window.findChild<QAction*>(QStringLiteral("SB_FavOrganize"));
  ASSERT_NE(add, nullptr);
  ASSERT_NE(organise, nullptr);
  for (QAction* button : {add, organise}) {
    ASSERT_FALSE(button->associatedObjects().isEmpty());
    EXPECT_TRUE(qobject_cast<QWidget*>(button->associatedObjects().back())->isVisible());
  }

  QString offered;
  int boxWidth = 0;
  QTimer::singleShot(0, &window, [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* box = dialog->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    offered = box->text();
    boxWidth = box->width();
    dialog->setTextValue(QString::fromUtf8("ポ表ソの頁"));
    dialog->accept();
  });
  add->trigger();
  EXPECT_EQ(offered, QStringLiteral("first"));  // the page's title
  // The box shows some thirty Japanese characters at least.
  EXPECT_GE(boxWidth, QFontMetrics(window.font()).horizontalAdvance(QChar(0x3042)) * 30);
  const std::string shortcut = dir / "favorites/ポ表ソの頁.url";
  ASSERT_TRUE(testsupport::FileExists(shortcut));
  EXPECT_NE(testsupport::ReadFile(shortcut).find("URL=" + server.Url("/first")), std::string::npos);
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, F2RenamesTheFavouriteAndStartsNoUpdate) {
  MakeFolderWithTwoItems(dir, dialogs);
  testsupport::WriteFile(dir / "favorites/first.url", "[InternetShortcut]\r\nURL=" + server.Url("/first") + "\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  window.TreeView().setFocus();
  QTest::keyClick(&window.TreeView(), Qt::Key_I, Qt::ControlModifier);
  FavouritesPane& pane = window.Side().Favourites();
  ASSERT_TRUE(ProcessUntil([&] { return pane.isVisible() && pane.topLevelItemCount() == 1; }));
  ASSERT_EQ(pane.topLevelItem(0)->childCount(), 1);
  pane.setCurrentItem(pane.topLevelItem(0)->child(0));
  pane.setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return pane.hasFocus(); }));

  QTest::keyClick(&pane, Qt::Key_F2);
  // The entry's caption is edited in the tree, and no update run started.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(pane.isAncestorOf(editor));
  EXPECT_EQ(editor->text(), QStringLiteral("first"));
  EXPECT_FALSE(window.Controller().Run().Running());
  EXPECT_EQ(opened.session.Settings().RefreshTime, 0);
  editor->setText(QString::fromUtf8("ポ表ソ"));
  QTest::keyClick(editor, Qt::Key_Return);
  // The file takes the new name, and the tree shows it.
  EXPECT_TRUE(ProcessUntil([&] { return testsupport::FileExists(dir / "favorites/ポ表ソ.url"); }));
  EXPECT_FALSE(testsupport::FileExists(dir / "favorites/first.url"));
  EXPECT_TRUE(ProcessUntil([&] {
    return pane.topLevelItemCount() == 1 && pane.topLevelItem(0)->childCount() == 1 &&
           pane.topLevelItem(0)->child(0)->text(0) == QString::fromUtf8("ポ表ソ");
  }));
  EXPECT_TRUE(opened.Close());
}

TEST_F(KeysAndGesturesTest, CtrlHShowsTheHistoryListWhoseEntryOpensInTheTab) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  ASSERT_TRUE(ProcessUntil([&] { return window.Engine().Started(); }));
  const std::string first = server.Url("/first");
  const std::string second = server.Url("/second");
  ASSERT_TRUE(Load(window, first));
  ASSERT_TRUE(Load(window, second));

  window.TreeView().setFocus();
  QTest::keyClick(&window.TreeView(), Qt::Key_H, Qt::ControlModifier);
  HistoryList& list = window.Side().History();
  EXPECT_EQ(window.Side().Current(), SidePane::Shown::kHistory);
  // Newest first, each by its title with its address as the tip; the summary is no entry.
  ASSERT_TRUE(ProcessUntil([&] { return list.isVisible() && list.count() == 2 && list.item(0)->text() == "second"; }));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("first"));
  EXPECT_TRUE(list.item(1)->toolTip().startsWith(QString::fromStdString(first)));

  // Enter on the older entry opens it in the active tab, which makes it the newest.
  const size_t tabCount = window.Controller().Parts().Tabs.TabCount();
  list.setCurrentRow(1);
  list.setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return list.hasFocus(); }));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_TRUE(
      ProcessUntil([&] { return Shows(window, first) && list.count() == 2 && list.item(0)->text() == "first"; }));
  EXPECT_EQ(window.Controller().Parts().Tabs.TabCount(), tabCount);

  // Delete takes the selected entry away.
  list.setCurrentRow(1);
  QTest::keyClick(&list, Qt::Key_Delete);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("first"));

  // Ctrl+H again goes back to the channel tree.
  QTest::keyClick(&list, Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(window.Side().Current(), SidePane::Shown::kChannelTree);
  EXPECT_TRUE(opened.Close());
  const std::string saved = testsupport::ReadFile(dir / shell::BrowsingHistory::kFileName);
  EXPECT_NE(saved.find("\t" + first + "\tfirst\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find(second), std::string::npos) << saved;
}

TEST_F(KeysAndGesturesTest, CtrlFFindsInThePageAndItsSourceOpensInATab) {
  MakeFolderWithTwoItems(dir, dialogs, "[Sz_ViewMode]\r\nFormViewMode=3\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  Activate(window);
  ASSERT_TRUE(Load(window, server.Url("/findme")));
  window.Browser().ActiveView()->setFocus();
  ASSERT_TRUE(ProcessUntil([&] { return ViewInner(window)->hasFocus(); }));
  QTest::keyClick(ViewInner(window), Qt::Key_F, Qt::ControlModifier);
  FindBar& bar = window.Shell().Find();
  ASSERT_TRUE(ProcessUntil([&] { return bar.isVisible() && bar.Box().hasFocus(); }));
  QTest::keyClicks(&bar.Box(), QStringLiteral("findme"));
  EXPECT_TRUE(ProcessUntil([&] { return bar.ResultText() == QStringLiteral("1/1"); }));
  // The source of the page opens in a tab of its own.
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  const size_t before = tabs.TabCount();
  window.Shell().Commands().Run(shell::ShellCommand::kViewSource, app::CommandSource::kMouse);
  // (the engine names the source page's history entry by the page's own address, and
  // titles it after the source address)
  EXPECT_TRUE(ProcessUntil([&] {
    QWebEngineView* view = window.Browser().ActiveView();
    return tabs.TabCount() == before + 1 && view != nullptr && view->history()->count() == 1 &&
           view->title().startsWith(QStringLiteral("view-source:"));
  }));
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
