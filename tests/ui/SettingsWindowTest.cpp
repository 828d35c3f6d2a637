// SPDX-License-Identifier: MIT
// The settings as the window shows them, and the window's commands around them: the
// search fields, the theme with the headline pages, the toolbars, the view state, the
// OPML file commands and the help menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "WindowFixture.h"
#include "app/settings/SettingsEffects.h"
#include "present/HeadlineAssembly.h"
#include "present/HeadlineColumns.h"
#include "settings/IniFile.h"
#include "ui/bars/HelpMenu.h"
#include "ui/bars/OpmlMenu.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/settings/ViewSettingsMenu.h"
#include "ui/tree/ChannelTreeModel.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

class SettingsWindowTest : public testing::Test {
 protected:
  void TearDown() override {
    // The application's look is shared by every test: it goes back to the default.
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  // The window's menu command of that caption.
  static QAction& Command(MainWindow& window, const char* caption) {
    QAction* action = window.FindCommand(J(caption));
    EXPECT_NE(action, nullptr) << caption;
    return *action;
  }

  // The headlines of the channel filtered by a word of the keyword box.
  static size_t RowsFor(MainWindow& window, const QString& word) {
    QComboBox& box = window.KeywordBox();
    box.lineEdit()->setText(word);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    return window.Controller().Parts().Headlines.List().RowCount();
  }

  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

// A word that only the descriptions hold is found once the search looks in descriptions.
TEST_F(SettingsWindowTest, SearchDescLetsTheKeywordBoxFindWordsOfTheDescription) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  window.TreeView().SelectNode(opened.session.Tree().RootNode()->FirstChild());
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Headlines.List().RowCount() == 2; }));

  EXPECT_EQ(RowsFor(window, QStringLiteral("about")), 0u);
  // What the settings dialog's OK does: the value in memory, then the settings applied.
  opened.session.Settings().SearchDesc = true;
  window.SettingsEffects().ApplySettings(app::ListStartLayout::kKeep, app::TreeBoldRefresh::kKeep);
  EXPECT_EQ(RowsFor(window, QStringLiteral("about")), 2u);
  EXPECT_EQ(RowsFor(window, QStringLiteral("unread")), 1u);
  EXPECT_TRUE(opened.Close());
}

// The theme menu turns the window and the headline page dark, and the choice is kept.
TEST_F(SettingsWindowTest, TheDarkThemeTurnsTheWindowAndTheHeadlinePageDark) {
  MakeFolderWithTwoItems(dir, dialogs);
  {
    WindowOnFolder opened(dir, dialogs);
    MainWindow& window = opened.window;
    window.show();
    window.TreeView().SelectNode(opened.session.Tree().RootNode()->FirstChild());
    ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Headlines.List().RowCount() == 2; }));
    const QColor lightWindow = QApplication::palette().color(QPalette::Window);

    QMenu& themes = window.ViewSettings().ThemeMenu();
    emit themes.aboutToShow();
    QAction* dark = nullptr;
    for (QAction* action : themes.actions()) {
      if (action->text() == QStringLiteral("Dark")) dark = action;
    }
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(themes.actions().front()->text(), QStringLiteral("Default"));
    dark->trigger();
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
    EXPECT_NE(QApplication::palette().color(QPalette::Window), lightWindow);
    EXPECT_EQ(opened.session.Settings().ThemeName, "Dark");

    // The page on screen is made again in the dark colours.
    QWebEngineView* view = window.Browser().ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(ProcessUntil([&] {
      return RunScript(*view, QStringLiteral("getComputedStyle(document.documentElement).filter"))
          .toString()
          .contains(QStringLiteral("invert"));
    }));
    EXPECT_TRUE(opened.Close());
  }
  settings::IniFile ini;
  ASSERT_TRUE(ini.Load(dir / "plover.ini"));
  EXPECT_EQ(ini.ReadString("Sz_ViewMode", "ThemeName", ""), "Dark");
  WindowOnFolder again(dir, dialogs);
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 128);
  EXPECT_LT(again.window.palette().color(QPalette::Window).lightness(), 128);
  EXPECT_LT(again.window.TreeView().palette().color(QPalette::Base).lightness(), 128);
  EXPECT_TRUE(again.Close());
}

TEST_F(SettingsWindowTest, ToolbarsFollowTheirSettingsAndTheLockCommand) {
  MakeFolderWithTwoItems(dir, dialogs,
                         "TreeFontSize=13\r\nOneClickEdit=1\r\nCscroll=0\r\n[Sz_ViewMode]\r\nToolCaption=0\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  EXPECT_EQ(window.toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_EQ(window.TreeView().font().pointSize(), 13);
  EXPECT_TRUE(window.TreeView().ClickRenames());
  EXPECT_FALSE(window.ListView().CentresCursor());
  const QList<QToolBar*> bars = window.findChildren<QToolBar*>();
  ASSERT_FALSE(bars.isEmpty());
  for (QToolBar* bar : bars) EXPECT_TRUE(bar->isMovable()) << bar->objectName().toStdString();

  QAction& lock = window.ViewSettings().LockToolbarsAction();
  lock.trigger();
  EXPECT_FALSE(opened.session.Settings().AllowDrag);
  for (QToolBar* bar : bars) EXPECT_FALSE(bar->isMovable()) << bar->objectName().toStdString();

  // The settings dialog's OK applies what it changed.
  settings::Settings& values = opened.session.Settings();
  values.BrowserIconB = true;
  values.ToolCaption = true;
  values.ListAdjust = true;
  window.SettingsEffects().ApplySettings(app::ListStartLayout::kKeep, app::TreeBoldRefresh::kKeep);
  EXPECT_EQ(window.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  for (QToolBar* bar : bars) {
    if (bar->objectName() == QStringLiteral("ToolBar_Browser")) {
      EXPECT_EQ(bar->iconSize(), QSize(24, 24));
    }
  }
  EXPECT_EQ(window.ListView().horizontalHeader()->sectionResizeMode(present::kColumnTitle), QHeaderView::Stretch);
  EXPECT_TRUE(opened.Close());
}

// With OneClickEdit a click on the selected node renames it; with NoTreeFocus a click in
// the tree leaves the keys with the headline list.
TEST_F(SettingsWindowTest, ClicksInTheTreeFollowOneClickEditAndNoTreeFocus) {
  MakeFolderWithTwoItems(dir, dialogs, "OneClickEdit=1\r\nNoTreeFocus=1\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  window.activateWindow();
  ChannelTreeView& tree = window.TreeView();
  store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
  const QRect row = tree.visualRect(tree.Model().IndexOf(channel));
  ASSERT_TRUE(row.isValid());
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Headlines.List().SelectedNode() == channel; }));
  EXPECT_TRUE(ProcessUntil([&] { return window.ListView().hasFocus(); }));
  EXPECT_FALSE(tree.IsEditing());

  // A second click on the node now selected starts its rename, once the time for a double
  // click has passed.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  EXPECT_TRUE(ProcessUntil([&] { return tree.IsEditing(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(ProcessUntil([&] { return !tree.IsEditing(); }));

  // Without the settings the click keeps the focus in the tree and renames nothing.
  settings::Settings& values = opened.session.Settings();
  values.OneClickEdit = false;
  values.NoTreeFocus = false;
  window.SettingsEffects().ApplyTreeSettings(app::TreeBoldRefresh::kKeep);
  EXPECT_FALSE(tree.ClickRenames());
  tree.setFocus();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  QCoreApplication::processEvents();
  EXPECT_TRUE(tree.hasFocus());
  EXPECT_TRUE(opened.Close());
}

// "現在の状態を保存" keeps the sort of the moment in the file; later sorts are not saved.
TEST_F(SettingsWindowTest, TheCurrentViewStateIsPinnedInTheFile) {
  MakeFolderWithTwoItems(dir, dialogs);
  {
    WindowOnFolder opened(dir, dialogs);
    MainWindow& window = opened.window;
    present::HeadlineAssembly& headlines = window.Controller().Parts().Headlines;
    headlines.SortByColumn(present::kColumnTitle);
    Command(window, "現在の状態を保存").trigger();
    EXPECT_TRUE(opened.session.Settings().ViewSetSave);
    headlines.SortByColumn(present::kColumnCategory);
    EXPECT_TRUE(opened.Close());
  }
  settings::IniFile ini;
  ASSERT_TRUE(ini.Load(dir / "plover.ini"));
  EXPECT_EQ(ini.ReadInteger("Sz_ViewMode", "SortNum", -1), present::kColumnTitle);
  EXPECT_TRUE(ini.ReadBool("Sz_ViewMode", "ViewSetSave", false));
}

TEST_F(SettingsWindowTest, TheSelectedGroupIsSavedAsOpmlWithItsMessage) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.TreeView().SelectNode(opened.session.Tree().RootNode());
  QCoreApplication::processEvents();
  dialogs.AnswerFile(dir / "exported");
  window.Opml().SaveAction().trigger();
  ASSERT_TRUE(testsupport::FileExists(dir / "exported.opml"));
  EXPECT_NE(testsupport::ReadFile(dir / "exported.opml").find("<outline text=\"feed\""), std::string::npos);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().text,
            "OPMLファイルの保存は終了しました。\r\n\r\n(保存したOPMLファイルはチャンネルリストにドラッグ＆ドロップする"
            "ことで再利用できます)");
  EXPECT_EQ(Command(window, "OPMLで選択項目以下を保存").text(), window.Opml().SaveAction().text());

  // The file read back becomes a group of its own below the selected one.
  dialogs.AnswerFile(dir / "exported.opml");
  window.Opml().ReadAction().trigger();
  ASSERT_EQ(opened.session.Tree().RootNode()->ChildCount(), 2u);
  EXPECT_EQ(window.TreeView().CurrentNode(), opened.session.Tree().RootNode()->FirstChild());
  EXPECT_TRUE(opened.Close());
}

TEST_F(SettingsWindowTest, TheHelpMenuShowsTheKeyboardReferenceAndAboutTheProgram) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  window.Help().KeyboardAction().trigger();
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_TRUE(dialogs.shown.back().text.starts_with("キーボードの操作一覧が見つかりません。"))
      << dialogs.shown.back().text;

  testsupport::WriteFile(dir / "system/keyboard.html", "<html><head><title>Keys</title></head><body>F2</body></html>");
  window.Help().KeyboardAction().trigger();
  WebTabs& tabs = window.Browser().Tabs();
  EXPECT_TRUE(ProcessUntil([&] { return tabs.ActiveView() != nullptr && tabs.ActiveView()->title() == "Keys"; }));

  QString about;
  QTimer::singleShot(0, [&about] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      about = box->text();
      box->accept();
    }
  });
  window.Help().AboutAction().trigger();
  EXPECT_TRUE(about.contains(QStringLiteral("MIT License"))) << about.toStdString();
  EXPECT_TRUE(about.contains(PathToQString(dir.Path()))) << about.toStdString();
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
