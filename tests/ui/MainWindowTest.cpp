// SPDX-License-Identifier: MIT
// The main window comes up on a data folder, shows the tree and the headlines, updates
// from a server on the loopback address and saves when it is closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "WindowFixture.h"
#include "app/session/Resources.h"
#include "settings/IniFile.h"
#include "shell/keys/KeyTables.h"
#include "support/LoopbackServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/bars/UpdateProgress.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/KeyRouter.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeModel.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/window/MainWindow.h"

namespace ui {
namespace {

TEST(MainWindowTest, ComesUpUpdatesShowsTheHeadlinesAndSavesOnClose) {
  testsupport::LoopbackServer server;
  server.Routes().Get("/feed.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>ニュース</title>"
        "<link>http://example.jp/</link><item><title>一</title><link>about:blank</link></item></channel></rss>",
        "application/rss+xml");
  });
  server.Start();
  testsupport::TempDir dir;
  // TrayRefreshMode 1: an update at start, and closing ends the program.
  testsupport::WriteFile(dir / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=1\r\nKidokuTime=-1\r\n");
  QtEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  {
    app::DataSession earlier(dir.Path(), loop, dialogs);
    ASSERT_TRUE(earlier.Open(app::DataAccess::kReadWrite));
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = server.Url("/feed.xml");
    earlier.Tree().AddChild(earlier.Tree().RootNode(), "feed", store::NodeKind::kChannel, std::move(list));
    earlier.Store().SetModified();
    ASSERT_EQ(earlier.Save(false), store::SaveResult::kSaved);
    earlier.Close();
  }

  app::StartupState startup;
  app::DataSession session(dir.Path(), loop, dialogs);
  MainWindow window(loop, session, startup);
  window.Start();
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Lifecycle().DataLoaded(); }));
  ASSERT_TRUE(ProcessUntil([&] { return !window.Controller().Run().Running(); }));
  EXPECT_EQ(session.Tree().RootNode()->ItemTotal(), 1);
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Headlines.List().RowCount() == 1; }));

  QCloseEvent close;
  QCoreApplication::sendEvent(&window, &close);
  EXPECT_TRUE(close.isAccepted());
  EXPECT_TRUE(dialogs.shown.empty());
  app::DataSession next(dir.Path(), loop, dialogs);
  ASSERT_TRUE(next.Open(app::DataAccess::kReadOnly));
  EXPECT_EQ(next.Tree().RootNode()->ItemTotal(), 1);
}

TEST(MainWindowTest, ViewModeFiltersToolbarsAndPaneSizesAreKeptAcrossARestart) {
  int standardListHeight = 0;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  MakeFolderWithTwoItems(dir, dialogs);
  {
    WindowOnFolder first(dir, dialogs);
    MainWindow& window = first.window;
    ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Headlines.List().RowCount() == 2; }));

    standardListHeight = window.ListView().height();
    ASSERT_GT(standardListHeight, 0);
    QAction* listMode = window.FindCommand(QString::fromUtf8("リストモード"));
    ASSERT_NE(listMode, nullptr);
    listMode->trigger();
    // List mode gives the list the browser's place.
    ASSERT_TRUE(ProcessUntil([&] { return window.ListView().height() > standardListHeight; }));
    EXPECT_TRUE(listMode->isChecked());
    EXPECT_FALSE(window.Browser().isVisibleTo(&window));
    EXPECT_TRUE(window.ListView().isVisibleTo(&window));

    // The box and the menu choose the same filter and show each other's choice.
    emit window.ReadFilterBox().activated(2);  // unread only
    EXPECT_EQ(window.Controller().Parts().Headlines.List().RowCount(), 1u);
    QAction* protectedOnly = window.FindCommand(QString::fromUtf8("保護"));
    ASSERT_NE(protectedOnly, nullptr);
    protectedOnly->trigger();
    EXPECT_EQ(window.ReadFilterBox().currentIndex(), 3);
    EXPECT_EQ(window.Controller().Parts().Headlines.List().RowCount(), 0u);

    auto* modes = window.findChild<QToolBar*>(QStringLiteral("Toolbar_Mode"));
    ASSERT_NE(modes, nullptr);
    window.addToolBar(Qt::BottomToolBarArea, modes);
    EXPECT_TRUE(first.Close());
  }
  settings::IniFile ini;
  ASSERT_TRUE(ini.Load(dir.Path() + "plover.ini"));
  EXPECT_EQ(ini.ReadString("Sz_List_Toolbar_Mode", "DockedTo", ""), "Dock_Bottom");
  EXPECT_EQ(ini.ReadString("Sz_Toolbar_Mode", "DockedTo", ""), "Dock_Top");
  EXPECT_TRUE(ini.SectionExists("Sz_RssMainForm"));
  // The window went into hiding in list mode: the list's height is standard mode's.
  EXPECT_EQ(ini.ReadInteger("Sz_PL_List", "szHeight", 0), standardListHeight);

  WindowOnFolder second(dir, dialogs);
  MainWindow& window = second.window;
  EXPECT_FALSE(window.Browser().isVisibleTo(&window));
  auto* modes = window.findChild<QToolBar*>(QStringLiteral("Toolbar_Mode"));
  EXPECT_EQ(window.toolBarArea(modes), Qt::BottomToolBarArea);
  EXPECT_EQ(window.ReadFilterBox().currentIndex(), 3);
  // Back to standard mode: its own toolbar layout and all three panes.
  window.FindCommand(QString::fromUtf8("リストモード"))->trigger();
  EXPECT_EQ(window.toolBarArea(modes), Qt::TopToolBarArea);
  EXPECT_TRUE(window.Browser().isVisibleTo(&window));
  EXPECT_EQ(window.ListView().height(), standardListHeight);
  EXPECT_TRUE(second.Close());
}

// The window is where the user left it at every start, whatever frame the window system
// draws around it, and a window whose title bar was left off the screen comes back onto it.
TEST(MainWindowTest, TheWindowKeepsItsPlaceAcrossTwoRestarts) {
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  MakeFolderWithTwoItems(dir, dialogs);
  QRect left;
  QRect frame;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    WindowOnFolder opened(dir, dialogs);
    MainWindow& window = opened.window;
    ASSERT_TRUE(ProcessUntil([&] { return window.isVisible(); }));
    if (start == 0) {
      // Somewhere else than where a first start puts it.
      left = window.geometry().translated(-15, 9);
      window.setGeometry(left);
      ASSERT_TRUE(ProcessUntil([&] { return window.geometry() == left; }));
      frame = window.frameGeometry();
      // The test means something only where the window has a frame.
      ASSERT_NE(frame.topLeft(), left.topLeft());
    }
    EXPECT_EQ(window.geometry(), left);
    EXPECT_EQ(window.frameGeometry(), frame);
    EXPECT_TRUE(opened.Close());
  }
  settings::IniFile ini;
  ASSERT_TRUE(ini.Load(dir / "plover.ini"));
  EXPECT_EQ(ini.ReadInteger("Sz_RssMainForm", "szLeft", 0), left.left());
  EXPECT_EQ(ini.ReadInteger("Sz_RssMainForm", "szTop", 0), left.top());

  // A title bar above the screen, as a frame's corner stored as the client's made it.
  ini.WriteInteger("Sz_RssMainForm", "szTop", -10);
  testsupport::WriteFile(dir / "plover.ini", ini.Render());
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  ASSERT_TRUE(ProcessUntil([&] { return window.isVisible(); }));
  const QRect screen = window.screen()->availableGeometry();
  EXPECT_GE(window.frameGeometry().top(), screen.top());
  EXPECT_GT(window.geometry().top(), window.frameGeometry().top());
  EXPECT_EQ(window.geometry().left(), left.left());
  EXPECT_EQ(window.geometry().size(), left.size());
  EXPECT_TRUE(opened.Close());
}

// With the built-in toolbar layout, a window of a first start on a 1280-pixel screen (90 %
// of its width) shows the keyword filter's toggle, not behind a toolbar's extension.
TEST(MainWindowTest, TheBuiltInLayoutShowsTheKeywordToggleAtTheFirstStartSize) {
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  MakeFolderWithTwoItems(dir, dialogs);
  std::filesystem::remove(dir / "plover.ini");
  ASSERT_TRUE(app::ExtractResources(dir.Path(), dir.Path(), false, dialogs).empty());
  settings::IniFile ini;
  ASSERT_TRUE(ini.Load(dir / "plover.ini"));
  ini.WriteInteger("Ev_Main", "TrayRefreshMode", 0);
  ini.WriteInteger("Ev_Main", "KidokuTime", -1);
  testsupport::WriteFile(dir / "plover.ini", ini.Render());

  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.resize(1280 * 9 / 10, 800 * 9 / 10);
  auto* toggle = window.findChild<QAction*>(QStringLiteral("SB_Keyword"));
  ASSERT_NE(toggle, nullptr);
  QWidget* button = nullptr;
  for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
    if (QWidget* widget = bar->widgetForAction(toggle)) button = widget;
  }
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(ProcessUntil([&] { return window.width() == 1152 && button->isVisible(); }));
  EXPECT_TRUE(window.KeywordBox().isVisible());
  EXPECT_TRUE(opened.Close());
}

TEST_F(OpenedWindowTest, TheChannelCommandsEditTheTreeAndAreWithdrawnDuringAnUpdate) {
  MainWindow& window = opened.window;
  store::TChannelTree& tree = opened.session.Tree();
  QAction* newGroup = window.FindCommand(QString::fromUtf8("グループの追加"));
  ASSERT_NE(newGroup, nullptr);
  newGroup->trigger();
  ASSERT_EQ(tree.RootNode()->ChildCount(), 2u);
  EXPECT_TRUE(window.TreeView().IsEditing());  // the new group's caption is edited at once
  window.TreeView().setFocus();

  window.Progress().LockUserInterface(true, false);
  EXPECT_FALSE(newGroup->isEnabled());
  EXPECT_FALSE(window.FindCommand(QString::fromUtf8("削除"))->isEnabled());
  window.Progress().UnlockUserInterface();
  EXPECT_TRUE(newGroup->isEnabled());
  EXPECT_TRUE(opened.Close());
}

// A run closes the property panel before it starts, and its filled progress bar leaves
// the status bar once the run is over.
TEST_F(OpenedWindowTest, AnUpdateRunClosesThePropertyPanelAndPutsItsBarAway) {
  MainWindow& window = opened.window;
  window.show();
  auto* panel = window.findChild<QDockWidget*>(QStringLiteral("PL_PropertySet"));
  auto* bar = window.statusBar()->findChild<QProgressBar*>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(bar, nullptr);
  window.PropertyAction().trigger();
  ASSERT_TRUE(panel->isVisible());
  window.Controller().UpdateAll(fetch::RunSender::kMenu);
  EXPECT_FALSE(panel->isVisible());
  ASSERT_TRUE(ProcessUntil([&] { return !window.Controller().Run().Running(); }));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(ProcessUntil([&] { return !bar->isVisible(); }));
  EXPECT_TRUE(opened.Close());
}

TEST_F(OpenedWindowTest, EveryMenuGivesEachAccessKeyToOneEntry) {
  const QList<QMenu*> menus = opened.window.findChildren<QMenu*>();
  ASSERT_GT(menus.size(), 5);
  for (const QMenu* menu : menus) {
    std::map<QChar, QString> keys;
    for (const QAction* action : menu->actions()) {
      const QString text = action->text();
      const qsizetype amp = text.indexOf(QLatin1Char('&'));
      if (amp < 0 || amp + 1 >= text.size()) continue;
      const QChar key = text.at(amp + 1).toUpper();
      const auto [at, fresh] = keys.emplace(key, text);
      EXPECT_TRUE(fresh) << menu->title().toStdString() << ": " << at->second.toStdString() << " / "
                         << text.toStdString();
    }
  }
  EXPECT_TRUE(opened.Close());
}

// Alt with a letter opens the menu of the menu bar that has it as its access key, unless
// the window, the page in front or a menu entry binds that key: then the menu could never
// be opened so.
TEST_F(OpenedWindowTest, TheMenuBarsAccessKeysAreNoneOfTheWindowsAltKeys) {
  std::set<QChar> taken;
  for (const auto* table : {&shell::WindowKeyBindings(), &shell::ViewKeyBindings()}) {
    for (const shell::KeyBinding& binding : *table) {
      if ((binding.modifiers & shell::Exactly(shell::kAlt)) == 0) continue;
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (binding.key == shell::Letter(letter)) taken.insert(QChar::fromLatin1(letter));
      }
    }
  }
  for (const shell::MenuKey& row : shell::MenuKeyBindings()) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (row.stroke == shell::KeyStroke{shell::Letter(letter), shell::kAlt}) taken.insert(QChar::fromLatin1(letter));
    }
  }
  ASSERT_TRUE(taken.contains(QLatin1Char('D')));  // the address box
  ASSERT_TRUE(taken.contains(QLatin1Char('G')));  // a view mode of the menu
  std::map<QChar, QString> keys;
  for (const QAction* menu : opened.window.menuBar()->actions()) {
    const QString text = menu->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.size()) continue;
    const QChar key = text.at(amp + 1).toUpper();
    EXPECT_FALSE(taken.contains(key)) << text.toStdString();
    const auto [at, fresh] = keys.emplace(key, text);
    EXPECT_TRUE(fresh) << at->second.toStdString() << " / " << text.toStdString();
  }
  EXPECT_GT(keys.size(), 5u);
  EXPECT_TRUE(opened.Close());
}

// The window's shortcut keys and their captions come from the key tables, which the
// keyboard reference prints: an action of the window carries either a menu row's key or
// the key the window's own table gives its command, each menu row's key and caption are on
// the window, and each row's key sequence reads back as the row's key press.
TEST_F(OpenedWindowTest, EveryShortcutOfTheWindowComesFromTheKeyTables) {
  const QList<QAction*> actions = opened.window.findChildren<QAction*>();
  const std::span<const shell::MenuKey> rows = shell::MenuKeyBindings();
  std::set<std::string> windowKeys;
  for (const shell::KeyBinding& binding : shell::WindowKeyBindings()) {
    const QKeySequence keys = WindowKeySequenceOf(binding.command);
    if (!keys.isEmpty()) windowKeys.insert(keys.toString().toStdString());
  }
  for (const QAction* action : actions) {
    if (action->shortcut().isEmpty()) continue;
    const bool menuRow = std::any_of(rows.begin(), rows.end(), [&](const shell::MenuKey& row) {
      return KeySequenceOf(row.stroke) == action->shortcut();
    });
    EXPECT_TRUE(menuRow || windowKeys.contains(action->shortcut().toString().toStdString()))
        << action->text().toStdString() << " " << action->shortcut().toString().toStdString();
  }
  for (const shell::MenuKey& row : rows) {
    const QKeySequence keys = KeySequenceOf(row.stroke);
    ASSERT_FALSE(keys.isEmpty()) << row.caption;
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [&](const QAction* a) { return a->shortcut() == keys; }))
        << row.caption;
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [&](const QAction* a) {
      return a->text() == J(row.caption);
    })) << row.caption;
    const QKeyEvent press(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers());
    EXPECT_EQ(StrokeOf(press), row.stroke) << row.caption;
  }
  EXPECT_TRUE(opened.Close());
}

// The browser toolbar's buttons run the commands their keys run: the reload button's
// reload is the user's browsing, which the periodic update waits for.
TEST_F(OpenedWindowTest, TheReloadButtonRunsTheReloadCommand) {
  MainWindow& window = opened.window;
  QAction* reload = nullptr;
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() == J("再読込")) reload = action;
  }
  ASSERT_NE(reload, nullptr);
  EXPECT_EQ(reload->shortcut(), WindowKeySequenceOf(shell::ShellCommand::kReload));
  const fetch::UpdateScheduler& scheduler = window.Controller().Scheduler();
  const int64_t before = scheduler.LastActivityTick();
  ASSERT_TRUE(ProcessUntil([&] { return reload->isEnabled() && opened.loop.TickMs() > before; }));
  reload->trigger();
  EXPECT_GT(scheduler.LastActivityTick(), before);
  EXPECT_TRUE(opened.Close());
}

TEST_F(OpenedWindowTest, F2RenamesInTheTreeAndUpdatesEverywhereElse) {
  MainWindow& window = opened.window;
  QApplication::setActiveWindow(&window);
  settings::Settings& settings = opened.session.Settings();
  window.TreeView().SelectNode(opened.session.Tree().RootNode()->FirstChild());
  window.TreeView().setFocus();
  QTest::keyClick(&window.TreeView(), Qt::Key_F2);
  EXPECT_TRUE(window.TreeView().IsEditing());
  EXPECT_EQ(settings.RefreshTime, 0);  // no run visited a channel
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(window.TreeView().IsEditing());

  window.ListView().setFocus();
  QTest::keyClick(&window.ListView(), Qt::Key_F2);
  ASSERT_TRUE(ProcessUntil([&] { return !window.Controller().Run().Running(); }));
  EXPECT_NE(settings.RefreshTime, 0);
  // The run's caption is gone again, from the window and from the program's name.
  EXPECT_EQ(window.windowTitle(), QString::fromStdString(settings.ProgramTitle));
  EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(QString::fromUtf8("更新中")));
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
