// SPDX-License-Identifier: MIT
// The queues of offline copies and scraps and their one worker, with a composer that the
// test answers by hand: the order entries are taken in, what each leaves on disk and on
// the item, the balloon at the end, and the deletion of items the queue refers to.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "OfflineFakes.h"
#include "platform/Files.h"
#include "present/HeadlineFixture.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/offline/OfflineCopyName.h"
#include "shell/offline/OfflineSaver.h"
#include "support/TempDir.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

using testing::FakeComposer;
using testing::FixedNow;
using testing::RecordingSaverView;
using text::J;

class OfflineSaverTest : public present::testing::HeadlineFixture {
 protected:
  OfflineSaverTest() {
    saver.SetComposer(&composer);
    first = Add(chanA, "http://a.example/1#part");
    second = Add(chanA, "http://a.example/2");
    store.ClearModified();
  }

  std::string CopyPath(const std::string& address) const {
    return folder.Path() + "system/mhtml/" + OfflineCopyName(address) + ".mht";
  }

  // The names of the files in a folder (and its sub-folders), relative to it.
  static std::vector<std::string> FilesIn(const std::string& path) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(path)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), path).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  FakeComposer composer;
  RecordingSaverView saverView;
  OfflineSaver saver{OfflineServices{settings, store, loop, saverView, folder.Path(), FixedNow, ProcessEnvironment()}};
  store::TSiteRecord* first = nullptr;
  store::TSiteRecord* second = nullptr;
};

TEST_F(OfflineSaverTest, ScrapsGoFirstThenTheItemsOneAtATime) {
  settings.HTTPTimeout = 25;
  EXPECT_TRUE(saver.QueueOfflineCopy(first));
  EXPECT_TRUE(saver.QueueOfflineCopy(second));
  saver.QueueScrap("Page", "http://s.example/page");
  EXPECT_TRUE(composer.requests.empty()) << "the worker starts once the command has queued everything";
  loop.RunPending();

  ASSERT_EQ(composer.requests.size(), 1u);
  EXPECT_EQ(composer.LastAddress(), "http://s.example/page");
  EXPECT_EQ(composer.requests[0].timeLimitMs, 25'000);
  EXPECT_EQ(composer.requests[0].suppress, 0);
  EXPECT_EQ(saverView.statuses.back(), J(" 記事の保存 あと3項目"));
  composer.Succeed("<p>scrap</p>");
  loop.RunPending();
  EXPECT_EQ(testsupport::ReadFile(folder / "scrap/Page.mht"),
            "Content-Type: text/html\r\n\r\n<!-- saved from url=(0021)http://s.example/page -->\r\n<p>scrap</p>");

  // The fragment is not part of the page that is saved, nor of the copy's name.
  ASSERT_EQ(composer.requests.size(), 2u);
  EXPECT_EQ(composer.LastAddress(), "http://a.example/1");
  EXPECT_EQ(saverView.statuses.back(), J(" 記事の保存 あと2項目"));
  composer.Succeed();
  loop.RunPending();
  EXPECT_EQ(first->mht, OfflineCopyName("http://a.example/1") + ".mht");
  EXPECT_TRUE(testsupport::FileExists(CopyPath("http://a.example/1")));
  EXPECT_TRUE(store.DataModified());
  EXPECT_EQ(saverView.repainted, std::vector<const store::TSiteRecord*>{first});

  ASSERT_EQ(composer.requests.size(), 3u);
  EXPECT_EQ(composer.LastAddress(), "http://a.example/2");
  EXPECT_TRUE(saverView.balloons.empty());
  composer.Fail("404 Not Found");
  loop.RunPending();
  EXPECT_TRUE(second->mht.empty());
  EXPECT_FALSE(saver.Working());
  EXPECT_EQ(saverView.statuses.back(), "");
  EXPECT_EQ(saverView.balloons,
            std::vector<std::string>{"Plover|" + J("記事の保存に失敗がありました。\r\n(保存数 2件 / 失敗数 1件)")});
  EXPECT_EQ(saverView.finished, 1);
  ASSERT_EQ(saverView.reports.size(), 3u);
  EXPECT_FALSE(saverView.reports[2].saved);
  EXPECT_EQ(saverView.reports[2].reason, "404 Not Found");
  // A failure leaves nothing behind: the folder holds the one copy.
  EXPECT_EQ(FilesIn(folder / "system/mhtml"), std::vector<std::string>{OfflineCopyName("http://a.example/1") + ".mht"});
}

TEST(SaveBalloon, CountsWhatWasSavedAndWhatFailed) {
  EXPECT_EQ(SaveBalloonText(1, 0), J("記事の保存が完了しました。"));
  EXPECT_EQ(SaveBalloonText(0, 0), J("記事の保存が完了しました。"));
  EXPECT_EQ(SaveBalloonText(3, 0), J("記事の保存が完了しました。\r\n (保存数 3件)"));
  EXPECT_EQ(SaveBalloonText(0, 2), J("記事の保存に失敗がありました。\r\n(保存数 0件 / 失敗数 2件)"));
}

TEST_F(OfflineSaverTest, TheSettingsDecideWhatTheArchiveLeavesOut) {
  settings.MhtImages = false;
  settings.MhtFrames = false;
  settings.HTTPTimeout = 0;  // no limit set: a minute
  saver.QueueOfflineCopy(first);
  loop.RunPending();
  ASSERT_EQ(composer.requests.size(), 1u);
  EXPECT_EQ(composer.requests[0].suppress, 5);
  EXPECT_EQ(composer.requests[0].timeLimitMs, 60'000);
  settings.MhtImages = settings.MhtFrames = true;
  settings.MhtBGSounds = settings.MhtObjects = settings.MhtStyleSheets = false;
  EXPECT_EQ(SuppressionFlags(settings), 2 + 8 + 16);
}

TEST_F(OfflineSaverTest, AnItemIsQueuedOnceAndOnlyWithoutACopy) {
  EXPECT_TRUE(saver.QueueOfflineCopy(first));
  EXPECT_FALSE(saver.QueueOfflineCopy(first)) << "waiting already";
  loop.RunPending();
  EXPECT_FALSE(saver.QueueOfflineCopy(first)) << "being saved";
  composer.Succeed();
  loop.RunPending();
  EXPECT_FALSE(saver.QueueOfflineCopy(first)) << "its copy exists";
  // A copy whose file is gone is made again.
  std::filesystem::remove(CopyPath("http://a.example/1"));
  EXPECT_TRUE(saver.QueueOfflineCopy(first));
  // Entries of the error log are no pages.
  store::TSiteRecord entry;
  entry.Owner = chanA->Data();
  entry.StatusEntry = 1;
  EXPECT_FALSE(saver.QueueOfflineCopy(&entry));
  EXPECT_FALSE(saver.QueueOfflineCopy(nullptr));
}

TEST_F(OfflineSaverTest, DeletedItemsLeaveTheQueue) {
  store::TSiteRecord* third = Add(chanB, "http://b.example/3");
  saver.QueueOfflineCopy(first);
  saver.QueueOfflineCopy(second);
  saver.QueueOfflineCopy(third);
  loop.RunPending();
  ASSERT_EQ(composer.LastAddress(), "http://a.example/1");
  // The item being saved and one that waits are deleted; another channel goes as a whole.
  store.DeleteItemFromChannel(*chanA->Data(), 1);  // second
  store.DeleteItemFromChannel(*chanA->Data(), 0);  // first
  EXPECT_EQ(saver.Waiting(), 1u);
  store.Tree().DeleteNode(chanB);
  EXPECT_EQ(saver.Waiting(), 0u);
  composer.Succeed();
  loop.RunPending();
  // The page was saved; no item is left to record it, and none is touched.
  EXPECT_TRUE(saverView.repainted.empty());
  EXPECT_EQ(composer.requests.size(), 1u);
  EXPECT_EQ(saverView.balloons.size(), 1u);
}

TEST_F(OfflineSaverTest, ScrapsAreNamedAfterTheirTitlesInTodaysFolder) {
  settings.ScraptFolderOpt = 1;
  composer.answerAtOnce = true;
  saver.QueueScrap("a/b:c?", "http://s.example/1");
  saver.QueueScrap("abc", "http://s.example/2");
  saver.QueueScrap("", "http://s.example/3");
  saver.QueueScrap(J("　"), "http://s.example/4");
  loop.RunPending();
  EXPECT_EQ(FilesIn(folder / "scrap"),
            (std::vector<std::string>{"2024年03月05日/abc (2).mht", "2024年03月05日/abc.mht",
                                      "2024年03月05日/無題 (2).mht", "2024年03月05日/無題.mht"}));
  EXPECT_NE(testsupport::ReadFile(folder / "scrap/2024年03月05日/abc (2).mht").find("http://s.example/2"),
            std::string::npos);
  EXPECT_EQ(saverView.balloons.back(), "Plover|" + J("記事の保存が完了しました。\r\n (保存数 4件)"));
}

TEST_F(OfflineSaverTest, AScrapNeverReplacesAnEarlierOne) {
  for (int k = 0; k < 101; ++k) {
    testsupport::WriteFile(folder / (k == 0 ? "scrap/t.mht" : "scrap/t (" + std::to_string(k + 1) + ").mht"), "old");
  }
  composer.answerAtOnce = true;
  saver.QueueScrap("t", "http://s.example/");
  loop.RunPending();
  EXPECT_TRUE(testsupport::FileExists(folder / "scrap/t (102).mht"));
  EXPECT_EQ(testsupport::ReadFile(folder / "scrap/t (99).mht"), "old");
}

TEST_F(OfflineSaverTest, AStopEndsTheBatchAfterTheEntryInProgress) {
  saver.QueueOfflineCopy(first);
  saver.QueueOfflineCopy(second);
  saver.QueueScrap("s", "http://s.example/");
  loop.RunPending();
  saver.EmptyQueues();
  EXPECT_EQ(saver.Waiting(), 0u);
  composer.Succeed();
  loop.RunPending();
  EXPECT_EQ(composer.requests.size(), 1u);
  EXPECT_FALSE(saver.Working());
  EXPECT_EQ(saverView.balloons, std::vector<std::string>{"Plover|" + J("記事の保存が完了しました。")});
  // The next command starts a new batch with new counts.
  saver.QueueOfflineCopy(second);
  loop.RunPending();
  composer.Fail("x");
  loop.RunPending();
  EXPECT_EQ(saverView.balloons.back(), "Plover|" + J("記事の保存に失敗がありました。\r\n(保存数 0件 / 失敗数 1件)"));
}

TEST_F(OfflineSaverTest, ClosingGivesUpTheEntryAndStartsNothing) {
  saver.QueueOfflineCopy(first);
  saver.QueueOfflineCopy(second);
  loop.RunPending();
  saver.Close();
  EXPECT_EQ(composer.abandoned, 1);
  EXPECT_FALSE(saver.Working());
  EXPECT_FALSE(saver.QueueOfflineCopy(second));
  saver.QueueScrap("s", "http://s.example/");
  loop.RunPending();
  EXPECT_EQ(composer.requests.size(), 1u);
  EXPECT_TRUE(saverView.balloons.empty());
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST_F(OfflineSaverTest, WhatCannotBeSavedFailsWithoutAFile) {
  store::TSiteRecord* script = Add(chanA, "javascript:alert(1)");
  store::TSiteRecord* empty = Add(chanA, "");
  empty->link.clear();
  chanA->Data()->Site.link.clear();
  saver.QueueOfflineCopy(script);
  saver.QueueOfflineCopy(empty);
  saver.QueueOfflineCopy(first);
  saver.QueueOfflineCopy(second);
  loop.RunPending();
  // Neither of the first two reaches the composer.
  ASSERT_EQ(composer.requests.size(), 1u);
  EXPECT_EQ(composer.LastAddress(), "http://a.example/1");
  // What the composer gives back must be an archive.
  composer.Answer(ComposeResult{true, "<html>no archive</html>", {}});
  loop.RunPending();
  // A copy that cannot be written is a failure too.
  testsupport::WriteFile(folder / "system/mhtml", "a file where the folder should be");
  composer.Succeed();
  loop.RunPending();
  EXPECT_EQ(saver.Failed(), 4);
  EXPECT_EQ(saver.Saved(), 0);
  EXPECT_TRUE(first->mht.empty());
  EXPECT_TRUE(second->mht.empty());
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"system/mhtml"});
}

TEST_F(OfflineSaverTest, ALocalFileIsSavedOnlyFromALocalChannel) {
  chanA->Data()->Site.rdfurl = "http://a.example/rss";
  // Without a link of its channel, a path stays a path: a file of this computer.
  chanA->Data()->Site.link.clear();
  chanB->Data()->Site.rdfurl = "file:///home/u/feed.xml";
  chanB->Data()->Site.link = "file:///home/u/";
  store::TSiteRecord* remoteFile = Add(chanA, "file:///etc/passwd");
  store::TSiteRecord* remotePath = Add(chanA, "/etc");
  store::TSiteRecord* localFile = Add(chanB, "page.html");
  for (store::TSiteRecord* item : {remoteFile, remotePath, localFile}) saver.QueueOfflineCopy(item);
  loop.RunPending();
  // Only the local channel's own page reaches the composer; the others fail unsaved.
  ASSERT_EQ(composer.requests.size(), 1u);
  EXPECT_EQ(composer.LastAddress(), "file:///home/u/page.html");
  EXPECT_EQ(saver.Failed(), 2);
  EXPECT_TRUE(remoteFile->mht.empty());
  EXPECT_TRUE(remotePath->mht.empty());
  EXPECT_FALSE(platform::FileExists(folder.Path() + "system/mhtml"));
}

TEST_F(OfflineSaverTest, AComposerThatAnswersAtOnceDoesNotNestTheEntries) {
  // Each entry starts from the loop, so a long queue never makes the worker go deeper.
  composer.answerAtOnce = true;
  std::vector<store::TSiteRecord*> items;
  for (int i = 0; i < 3; ++i) items.push_back(Add(chanC, "http://c.example/" + std::to_string(i)));
  for (store::TSiteRecord* item : items) saver.QueueOfflineCopy(item);
  loop.RunPending();
  EXPECT_EQ(composer.requests.size(), 3u);
  EXPECT_EQ(composer.nested, 0);
  EXPECT_EQ(saver.Saved(), 3);
  EXPECT_EQ(items.back()->mht, OfflineCopyName("http://c.example/2") + ".mht");
}

}  // namespace
}  // namespace shell
