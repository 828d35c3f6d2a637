// SPDX-License-Identifier: MIT
// The synchronisation panel in the window: its buttons follow the settings, pressing one
// shows the rows of its list, opening the property panel hides them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "settings/Credentials.h"
#include "store/LocalClock.h"
#include "support/ServerProcess.h"
#include "support/SilentPort.h"
#include "sync/SyncFile.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/settings/SetForm.h"
#include "ui/settings/SettingsCommands.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

TEST(SyncDockTest, TheSharedListBesideTheTree) {
  testsupport::TempDir ftpRoot;
  const double now = store::LocalNow();
  syncing::TSyncList list;
  for (const char* name : {"office", "library"}) {
    syncing::TSyncRecord record;
    record.modified = now;
    record.feedtitle = name;
    record.feedurl = std::string("http://") + name + ".example.jp/";
    record.feedrss = record.feedurl + "rss";
    list.Add(record);
  }
  testsupport::WriteFile(ftpRoot / "plover.syn", syncing::WriteSyncFile(list, now));
  testsupport::FtpServer server(ftpRoot.Path());

  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  MakeFolderWithTwoItems(
      dir, dialogs,
      "[Ev_FTP]\r\nFTPSync=1\r\nFTPServerName=127.0.0.1\r\nFTPSecure=0\r\nFTPPort=" + std::to_string(server.Port()) +
          "\r\nFTPUserName=" +
          settings::StoreCredential({testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword}) + "\r\n");
  WindowOnFolder started(dir, dialogs);
  MainWindow& window = started.window;

  auto* sync = window.findChild<QAction*>(QStringLiteral("SB_Sync"));
  auto* account = window.findChild<QAction*>(QStringLiteral("SB_Bloglines"));
  auto* submenu = window.findChild<QMenu*>(QStringLiteral("Mn_Bloglines2"));
  auto* rows = window.findChild<QTreeWidget*>(QStringLiteral("ListView_Sync"));
  auto* dock = window.findChild<QDockWidget*>(QStringLiteral("PL_Sync"));
  ASSERT_NE(sync, nullptr);
  ASSERT_NE(account, nullptr);
  ASSERT_NE(submenu, nullptr);
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(dock, nullptr);
  // FTP synchronisation is configured, the account service is not.
  EXPECT_TRUE(sync->isVisible());
  EXPECT_FALSE(account->isVisible());
  EXPECT_FALSE(submenu->menuAction()->isVisible());
  EXPECT_TRUE(dock->isHidden());

  window.resize(1280, 800);
  ASSERT_TRUE(ProcessUntil([&] { return window.width() == 1280 && window.ListView().width() > 0; }));
  const int listWidth = window.ListView().width();
  sync->trigger();
  EXPECT_TRUE(sync->isChecked());
  EXPECT_FALSE(dock->isHidden());
  // The list opens beside the tree as wide as a side pane; the headline list keeps most
  // of its width.
  ASSERT_TRUE(ProcessUntil([&] { return dock->width() > 0 && window.ListView().width() < listWidth; }));
  EXPECT_LE(dock->width(), window.width() / 4);
  EXPECT_GE(window.ListView().width(), listWidth * 3 / 4);
  ASSERT_EQ(rows->topLevelItemCount(), 2);
  EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("office"));
  EXPECT_EQ(rows->topLevelItem(1)->text(3), QStringLiteral("http://library.example.jp/rss"));
  EXPECT_EQ(rows->headerItem()->text(1), J("更新日"));
  EXPECT_EQ(rows->currentItem(), rows->topLevelItem(0));

  // Opening the property panel puts the list away.
  window.PropertyAction().trigger();
  EXPECT_FALSE(sync->isChecked());
  EXPECT_TRUE(dock->isHidden());
  EXPECT_EQ(rows->topLevelItemCount(), 0);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(started.Close());
}

// The list is fetched from a server that never answers before a run: the window goes on
// answering (a timer fires, a click on the tree is handled) while the run waits, and
// closing the window gives the download up without a question.
TEST(SyncDockTest, TheWindowAnswersWhileTheListComesFromASilentServer) {
  testsupport::SilentPort silent;
  ASSERT_NE(silent.Port(), 0);
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  MakeFolderWithTwoItems(dir, dialogs,
                         "[Ev_FTP]\r\nFTPSync=1\r\nFTPServerName=127.0.0.1\r\nFTPSecure=0\r\nFTPTimeOut=60\r\n"
                         "FTPPort=" +
                             std::to_string(silent.Port()) + "\r\n");
  WindowOnFolder started(dir, dialogs);
  app::MainController& controller = started.window.Controller();
  controller.UpdateAll(fetch::RunSender::kMenu);
  ASSERT_TRUE(controller.Run().WaitingForList());
  ASSERT_TRUE(controller.Parts().Sync.Ftp().TransferRunning());

  bool fired = false;
  bool transferWhenFired = false;
  QTimer::singleShot(20, &started.window, [&] {
    fired = true;
    transferWhenFired = controller.Parts().Sync.Ftp().TransferRunning();
  });
  ASSERT_TRUE(ProcessUntil([&] { return fired; }));
  EXPECT_TRUE(transferWhenFired);
  // A click on the tree selects the channel while the transfer runs.
  QTreeView& tree = started.window.TreeView();
  const QModelIndex root = tree.model()->index(0, 0);
  const QModelIndex channel = tree.model()->index(0, 0, root);
  ASSERT_TRUE(channel.isValid());
  tree.expand(root);
  tree.scrollTo(channel);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(channel).center());
  EXPECT_TRUE(ProcessUntil([&] { return controller.Parts().Headlines.List().RowCount() == 2; }));
  EXPECT_TRUE(controller.Parts().Sync.Ftp().TransferRunning());
  EXPECT_TRUE(controller.Run().WaitingForList());
  EXPECT_FALSE(controller.Run().Running());

  EXPECT_TRUE(started.Close());
  EXPECT_FALSE(controller.Parts().Sync.Ftp().TransferRunning());
  EXPECT_TRUE(dialogs.shown.empty());
}

// Whether a toolbar of the window shows a button for `action`.
bool ButtonShown(const MainWindow& window, QAction* action) {
  for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
    if (const QWidget* button = bar->widgetForAction(action)) return button->isVisible();
  }
  return false;
}

TEST(SyncDockTest, TheButtonsAndTheSubmenuFollowTheSettingsDialogsOk) {
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder started(dir, dialogs);
  MainWindow& window = started.window;
  window.show();
  auto* sync = window.findChild<QAction*>(QStringLiteral("SB_Sync"));
  auto* account = window.findChild<QAction*>(QStringLiteral("SB_Bloglines"));
  auto* submenu = window.findChild<QMenu*>(QStringLiteral("Mn_Bloglines2"));
  ASSERT_NE(sync, nullptr);
  ASSERT_NE(account, nullptr);
  ASSERT_NE(submenu, nullptr);
  EXPECT_FALSE(ButtonShown(window, sync));
  EXPECT_FALSE(ButtonShown(window, account));
  EXPECT_FALSE(submenu->menuAction()->isVisible());

  // Each time the dialog opens it turns both services on or off, and OK takes it.
  bool on = true;
  window.findChild<SettingsCommands*>()->SetFormCreated([&on](SetForm& form) {
    QTimer::singleShot(0, &form, [&form, &on] {
      form.ShowPage(app::SettingsPage::kFtpSync);
      qobject_cast<QCheckBox*>(form.ControlWidget("CB_FTPSync"))->setChecked(on);
      qobject_cast<QLineEdit*>(form.ControlWidget("ED_FTPServerName"))->setText(QStringLiteral("127.0.0.1"));
      form.ShowPage(app::SettingsPage::kWebServices);
      qobject_cast<QCheckBox*>(form.ControlWidget("CB_BloglinesSync"))->setChecked(on);
      form.OkButton().click();
    });
  });
  QAction* settingsCommand = window.findChild<QAction*>(QStringLiteral("Mn_Env"));
  settingsCommand->trigger();
  // The toolbars lay their buttons out when the window gets to it.
  EXPECT_TRUE(sync->isVisible());
  EXPECT_TRUE(ProcessUntil([&] { return ButtonShown(window, sync) && ButtonShown(window, account); }));
  EXPECT_TRUE(submenu->menuAction()->isVisible());

  // Turned off again: the buttons go.
  on = false;
  settingsCommand->trigger();
  EXPECT_FALSE(sync->isVisible());
  EXPECT_TRUE(ProcessUntil([&] { return !ButtonShown(window, sync) && !ButtonShown(window, account); }));
  EXPECT_FALSE(submenu->menuAction()->isVisible());
  EXPECT_TRUE(started.Close());
}

}  // namespace
}  // namespace ui
