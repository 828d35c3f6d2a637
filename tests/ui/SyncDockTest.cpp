// SPDX-License-Identifier: MIT
// The synchronisation panel in the window: its buttons follow the settings, pressing one
// shows the rows of its list, opening the property panel hides them.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "settings/Credentials.h"
#include "store/LocalClock.h"
#include "support/ServerProcess.h"
#include "support/SilentPort.h"
#include "sync/SyncFile.h"
#include "ui/ChannelTreeView.h"
#include "ui/QtText.h"

namespace ui {
namespace {

TEST(SyncDockTest, TheSharedListBesideTheTree) {
  testsupport::TempDir ftpRoot;
  const double now = store::LocalDayNumber(std::time(nullptr));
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

  sync->trigger();
  EXPECT_TRUE(sync->isChecked());
  EXPECT_FALSE(dock->isHidden());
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
  ASSERT_TRUE(controller.Sync().Ftp().TransferRunning());

  bool fired = false;
  bool transferWhenFired = false;
  QTimer::singleShot(20, &started.window, [&] {
    fired = true;
    transferWhenFired = controller.Sync().Ftp().TransferRunning();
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
  EXPECT_TRUE(ProcessUntil([&] { return controller.Headlines().RowCount() == 2; }));
  EXPECT_TRUE(controller.Sync().Ftp().TransferRunning());
  EXPECT_TRUE(controller.Run().WaitingForList());
  EXPECT_FALSE(controller.Run().Running());

  EXPECT_TRUE(started.Close());
  EXPECT_FALSE(controller.Sync().Ftp().TransferRunning());
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace ui
