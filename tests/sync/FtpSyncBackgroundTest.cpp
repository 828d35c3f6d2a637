// SPDX-License-Identifier: MIT
// The synchronisation list's transfers in the background, as the window runs them: the
// caller goes on at once, the result (and the question after a failed download) comes
// through the deterministic event loop. Against pyftpdlib and a silent port on the
// loopback address.
#include <gtest/gtest.h>

#include <optional>

#include "SyncTestLists.h"
#include "settings/Credentials.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerProcess.h"
#include "support/SilentPort.h"
#include "support/TempDir.h"
#include "sync/FtpSync.h"
#include "sync/SyncFile.h"

namespace syncing {
namespace {

using testlists::FtpSettings;
using testlists::kNow;
using testlists::ListFile;
using testlists::Record;
using testsupport::FtpServer;
using testsupport::ManualEventLoop;
using testsupport::ReadFile;
using testsupport::ScriptedDialogs;
using testsupport::SilentPort;
using testsupport::TempDir;
using testsupport::WriteFile;

// The window's synchronisation: transfers on a thread of their own, reporting through the
// loop.
struct Window {
  explicit Window(settings::Settings given) : settings(std::move(given)) {
    FtpSyncServices services{settings, dialogs, {}, [] { return kNow; }};
    services.Loop = &loop;
    sync = std::make_unique<FtpSync>(std::move(services));
  }
  settings::Settings settings;
  ManualEventLoop loop;
  ScriptedDialogs dialogs;
  std::unique_ptr<FtpSync> sync;

  // The list downloaded before a first run, as the run waits for it.
  void Load() {
    bool ready = false;
    sync->PreRun([&](bool go) { ready = go; });
    loop.RunUntil([&] { return ready; });
  }
};

TEST(FtpSyncBackgroundTest, TheRunWaitsForTheDownloadWhileTheLoopGoesOn) {
  TempDir root;
  WriteFile(root / "plover.syn", ListFile({Record(kNow, "http://a/rss")}));
  FtpServer server(root.Path());
  Window window(FtpSettings(server.Port()));
  std::vector<bool> answers;
  window.sync->PreRun([&](bool go) { answers.push_back(go); });
  // A second run asked for meanwhile waits for the same download.
  window.sync->PreRun([&](bool go) { answers.push_back(go); });
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(window.sync->TransferRunning());
  window.loop.RunUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_FALSE(window.sync->TransferRunning());
  EXPECT_TRUE(window.sync->SyncLoaded());
  EXPECT_TRUE(window.sync->FindFeed("http://a/rss").has_value());
  // Loaded once per run: the next run goes ahead at once.
  window.sync->PreRun([&](bool go) { answers.push_back(go); });
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_TRUE(window.dialogs.shown.empty());
}

TEST(FtpSyncBackgroundTest, TheQuestionComesWhenTheDownloadFailed) {
  TempDir root;
  FtpServer server(root.Path());
  settings::Settings settings = FtpSettings(server.Port());
  settings.FTPUserName = settings::StoreCredential({FtpServer::kUser, "wrong"});
  Window window(settings);
  window.dialogs.Answer(false);
  std::optional<bool> answer;
  window.sync->PreRun([&](bool go) { answer = go; });
  EXPECT_TRUE(window.dialogs.shown.empty());
  window.loop.RunUntil([&] { return answer.has_value(); });
  EXPECT_FALSE(*answer);
  ASSERT_EQ(window.dialogs.shown.size(), 1u);
  EXPECT_TRUE(window.dialogs.shown[0].text.starts_with("FTPSyncリストの取得に失敗しました 更新を強行しますか？"));
  EXPECT_NE(window.dialogs.shown[0].text.find("530"), std::string::npos);
  EXPECT_FALSE(window.sync->SyncLoaded());
  EXPECT_FALSE(window.sync->SyncOff());
}

TEST(FtpSyncBackgroundTest, ARunGivenUpWhileTheDownloadRanAsksNothingWhenItFails) {
  TempDir root;
  FtpServer server(root.Path());
  settings::Settings settings = FtpSettings(server.Port());
  settings.FTPUserName = settings::StoreCredential({FtpServer::kUser, "wrong"});
  Window window(settings);
  bool answered = false;
  window.sync->PreRun([&](bool) { answered = true; });
  window.sync->PreRunGivenUp();
  window.loop.RunUntil([&] { return !window.sync->TransferRunning(); });
  window.loop.RunPending();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(window.dialogs.shown.empty());
  EXPECT_FALSE(window.sync->SyncOff());
  EXPECT_FALSE(window.sync->SyncLoaded());
  EXPECT_NE(window.sync->LastCause().find("530"), std::string::npos);
}

TEST(FtpSyncBackgroundTest, TheSaveUploadsInTheBackgroundAndKeepsWhatArrivedMeanwhile) {
  TempDir root;
  WriteFile(root / "plover.syn", ListFile({Record(kNow - 1, "http://a/rss")}));
  FtpServer server(root.Path());
  Window window(FtpSettings(server.Port()));
  window.Load();
  window.sync->StoreFeed("http://b/rss", Record(kNow, "http://b/rss"));
  window.sync->FtpSyncSave();
  EXPECT_TRUE(window.sync->TransferRunning());
  // Feed processing goes on while the upload runs; a second save waits for the first.
  window.sync->StoreFeed("http://c/rss", Record(kNow, "http://c/rss"));
  window.sync->FtpSyncSave();
  window.loop.RunUntil([&] { return !window.sync->TransferRunning(); });
  EXPECT_FALSE(window.sync->SyncChanged());
  EXPECT_EQ(ReadFile(root / "plover.syn"),
            ListFile({Record(kNow, "http://c/rss"), Record(kNow, "http://b/rss"), Record(kNow - 1, "http://a/rss")}));
  EXPECT_TRUE(window.dialogs.shown.empty());
}

TEST(FtpSyncBackgroundTest, TheEndOfTheProgramWaitsForAnUploadAndGivesUpADownload) {
  TempDir root;
  FtpServer server(root.Path());
  Window window(FtpSettings(server.Port()));
  window.Load();
  window.sync->StoreFeed("http://b/rss", Record(kNow, "http://b/rss"));
  window.sync->FtpSyncSave();
  window.sync->EndTransfers();
  EXPECT_FALSE(window.sync->TransferRunning());
  EXPECT_FALSE(window.sync->SyncChanged());
  EXPECT_EQ(ReadFile(root / "plover.syn"), ListFile({Record(kNow, "http://b/rss")}));

  // A server that never answers: the download before a run is given up, nobody is asked.
  SilentPort silent;
  Window stuck(FtpSettings(silent.Port()));
  bool answered = false;
  stuck.sync->PreRun([&](bool) { answered = true; });
  EXPECT_TRUE(stuck.sync->TransferRunning());
  stuck.sync->EndTransfers();
  stuck.loop.RunPending();
  EXPECT_FALSE(stuck.sync->TransferRunning());
  EXPECT_FALSE(answered);
  EXPECT_TRUE(stuck.dialogs.shown.empty());
}

TEST(FtpSyncBackgroundTest, ATransferOnTheCallersThreadTakesInTheOneUnderWayFirst) {
  TempDir root;
  WriteFile(root / "plover.syn", ListFile({Record(kNow, "http://a/rss")}));
  FtpServer server(root.Path());
  Window window(FtpSettings(server.Port()));
  std::optional<bool> answer;
  window.sync->PreRun([&](bool go) { answer = go; });
  // The panel opens while the download runs: it waits for it instead of fetching again.
  EXPECT_TRUE(window.sync->FtpSyncBeforeRun());
  EXPECT_TRUE(window.sync->SyncLoaded());
  EXPECT_FALSE(window.sync->TransferRunning());
  // The waiting run starts from the loop, not inside the caller.
  EXPECT_FALSE(answer.has_value());
  window.loop.RunPending();
  EXPECT_EQ(answer, std::optional<bool>(true));
}

}  // namespace
}  // namespace syncing
