// SPDX-License-Identifier: MIT
// The synchronisation list's run states and transfers against a real FTP server
// (pyftpdlib) on the loopback address, and against a local folder.
#include <gtest/gtest.h>

#include "SyncTestLists.h"
#include "platform/Files.h"
#include "settings/Credentials.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "sync/FtpSync.h"
#include "sync/SyncFile.h"
#include "text/Literal.h"

namespace syncing {
namespace {

using testlists::FtpSettings;
using testlists::kNow;
using testlists::ListFile;
using testlists::Record;
using testsupport::FtpServer;
using testsupport::ReadFile;
using testsupport::ScriptedDialogs;
using testsupport::TempDir;
using testsupport::WriteFile;

// Returns the literal as a std::string, so the Japanese message texts are compared by content.
std::string Utf8(const char* text) {
  return text;
}

// One computer's synchronisation: its settings, its questions and the pauses it made.
struct Computer {
  explicit Computer(settings::Settings given) : settings(std::move(given)) {}

  settings::Settings settings;
  ScriptedDialogs dialogs;
  std::vector<int64_t> pauses;
  int resets = 0;
  // Declared last, so settings, dialogs, pauses and resets exist before FtpSync is built from
  // them. Pauses are recorded instead of slept, the clock always reads kNow, and each call of the
  // reset callback increments resets.
  FtpSync sync{FtpSyncServices{settings, dialogs, [this](int64_t ms) { pauses.push_back(ms); }, [] { return kNow; },
                               nullptr, std::string(), [this] { ++resets; }}};
};

class FtpSyncTest : public ::testing::Test {
 protected:
  TempDir root;
  // Reads the list as the server holds it. The FTP server serves root, so the file is read
  // straight from disk.
  std::string ServerFile() { return ReadFile(root.Path() + "plover.syn"); }
};

TEST_F(FtpSyncTest, TheFirstRunDownloadsOnceAndTheSaveUploadsWhatFeedProcessingStored) {
  WriteFile(root.Path() + "plover.syn", ListFile({Record(kNow - 1, "http://a/rss")}));
  FtpServer server(root.Path());
  Computer computer(FtpSettings(server.Port()));
  EXPECT_FALSE(computer.sync.RecordsMarks());

  // Downloads before returning and reports whether the run may go ahead.
  EXPECT_TRUE(computer.sync.PreRunNow());
  EXPECT_TRUE(computer.sync.SyncLoaded());
  EXPECT_TRUE(computer.sync.RecordsMarks());
  // The uppercase address still finds the record, so lookups ignore case.
  ASSERT_TRUE(computer.sync.FindFeed("HTTP://A/RSS").has_value());
  EXPECT_EQ(computer.sync.FindFeed("http://a/rss")->items[0].title, "newest");
  EXPECT_FALSE(computer.sync.SyncChanged());

  // Nothing changed: the save leaves the server alone.
  server.Stop();
  // The server is already stopped, yet no dialog appears and sync stays on: an unchanged list is
  // not uploaded.
  computer.sync.FtpSyncSave();
  EXPECT_TRUE(computer.dialogs.shown.empty());
  EXPECT_FALSE(computer.sync.SyncOff());

  FtpServer again(root.Path());
  // The restarted server listens on a new port, and the sync's next transfer goes to the updated
  // setting.
  computer.settings.FTPPort = again.Port();
  // Loaded once per run: a second run does not download again.
  EXPECT_TRUE(computer.sync.PreRunNow());
  computer.sync.StoreFeed("http://b/rss", Record(kNow, "http://b/rss"));
  EXPECT_TRUE(computer.sync.SyncChanged());
  computer.sync.FtpSyncSave();
  EXPECT_FALSE(computer.sync.SyncChanged());
  // The newly stored record comes before the downloaded one in the uploaded list.
  EXPECT_EQ(ServerFile(), ListFile({Record(kNow, "http://b/rss"), Record(kNow - 1, "http://a/rss")}));
  EXPECT_TRUE(computer.dialogs.shown.empty());
}

TEST_F(FtpSyncTest, NoFileOnTheServerIsAnEmptyList) {
  FtpServer server(root.Path());
  Computer computer(FtpSettings(server.Port()));
  EXPECT_TRUE(computer.sync.PreRunNow());
  // A missing file loads as an empty list, and that empty list does not count as a change.
  EXPECT_TRUE(computer.sync.List().Empty());
  EXPECT_FALSE(computer.sync.SyncChanged());
}

TEST_F(FtpSyncTest, AListOlderThanFourteenDaysIsPrunedAndUploadedAtTheNextSave) {
  // Records at kNow - 2 and kNow - 20 go in, plus a hand-written one at kNow - 15. Only the kNow -
  // 2 record survives the download.
  WriteFile(root.Path() + "plover.syn",
            ListFile({Record(kNow - 2, "http://fresh/"), Record(kNow - 20, "http://stale/")}) +
                "modified:" + std::to_string(kNow - 15) + "\r\nfeedrss:http://fifteen/\r\n*\r\n");
  FtpServer server(root.Path());
  Computer computer(FtpSettings(server.Port()));
  ASSERT_TRUE(computer.sync.PreRunNow());
  ASSERT_EQ(computer.sync.List().Count(), 1u);
  EXPECT_EQ(computer.sync.List().Record(0).feedrss, "http://fresh/");
  // Pruning counts as a change, so the next save uploads the shorter list.
  EXPECT_TRUE(computer.sync.SyncChanged());
  computer.sync.FtpSyncSave();
  EXPECT_EQ(ServerFile(), ListFile({Record(kNow - 2, "http://fresh/")}));
}

TEST_F(FtpSyncTest, ARefusedLoginIsTriedThreeTimesThenTheRunAsks) {
  WriteFile(root.Path() + "plover.syn", ListFile({Record(kNow, "http://a/rss")}));
  FtpServer server(root.Path());
  settings::Settings wrong = FtpSettings(server.Port());
  // A wrong password in the stored credential, so every login attempt is refused with reply 530.
  wrong.FTPUserName = settings::StoreCredential({FtpServer::kUser, "wrong"});

  Computer declining(wrong);
  declining.dialogs.Answer(false);
  // Answering no to the question stops the run: PreRunNow returns false.
  EXPECT_FALSE(declining.sync.PreRunNow());
  // Three attempts with two pauses of 600 ms between them.
  EXPECT_EQ(declining.pauses, (std::vector<int64_t>{600, 600}));
  ASSERT_EQ(declining.dialogs.shown.size(), 1u);
  EXPECT_EQ(declining.dialogs.shown[0].kind, "yesno");
  EXPECT_TRUE(
      declining.dialogs.shown[0].text.starts_with(Utf8("FTPSyncリストの取得に失敗しました 更新を強行しますか？")));
  EXPECT_NE(declining.dialogs.shown[0].text.find("530"), std::string::npos) << declining.dialogs.shown[0].text;
  EXPECT_FALSE(declining.sync.SyncLoaded());
  // Declining leaves sync on, unlike forcing below.
  EXPECT_FALSE(declining.sync.SyncOff());

  Computer forcing(wrong);
  forcing.dialogs.Answer(true);
  EXPECT_TRUE(forcing.sync.PreRunNow());
  // Answering yes lets the run go ahead but switches sync off, and marks are no longer recorded.
  EXPECT_TRUE(forcing.sync.SyncOff());
  EXPECT_FALSE(forcing.sync.RecordsMarks());
  // Off for the rest of the run: no more attempts, no more questions, no upload.
  EXPECT_TRUE(forcing.sync.PreRunNow());
  forcing.sync.StoreFeed("http://b/rss", Record(kNow, "http://b/rss"));
  forcing.sync.FtpSyncSave();
  EXPECT_EQ(forcing.dialogs.shown.size(), 1u);
  // With sync off the save uploads nothing, so the server keeps its original record.
  EXPECT_EQ(ServerFile(), ListFile({Record(kNow, "http://a/rss")}));
}

TEST_F(FtpSyncTest, ADamagedListIsRefusedWithAMessageAndNeverMergedNorOverwritten) {
  // The damaged file comes from the test data folder and is served byte for byte.
  const std::string damaged = testsupport::ReadFile(std::string(PLOVER_TEST_DATA) + "cut-short.syn");
  WriteFile(root.Path() + "plover.syn", damaged);
  FtpServer server(root.Path());
  Computer computer(FtpSettings(server.Port()));
  computer.dialogs.Answer(true);  // update without synchronisation
  EXPECT_TRUE(computer.sync.PreRunNow());
  // First a message about the damaged file, then a yes/no question.
  ASSERT_EQ(computer.dialogs.shown.size(), 2u);
  EXPECT_EQ(computer.dialogs.shown[0].kind, "message");
  EXPECT_TRUE(computer.dialogs.shown[0].text.starts_with(Utf8("FTPSyncリストのファイルが壊れているため")));
  EXPECT_EQ(computer.dialogs.shown[1].kind, "yesno");
  // A damaged file is not tried again: no pause.
  EXPECT_TRUE(computer.pauses.empty());
  EXPECT_TRUE(computer.sync.List().Empty());
  // The refused list stays empty and sync goes off, so the save below leaves the server's file
  // untouched.
  EXPECT_TRUE(computer.sync.SyncOff());
  computer.sync.StoreFeed("http://b/rss", Record(kNow, "http://b/rss"));
  computer.sync.FtpSyncSave();
  EXPECT_EQ(ServerFile(), damaged);
}

TEST_F(FtpSyncTest, AServerThatGoesAwayDuringTheUploadLeavesTheOldListAndSwitchesSyncOff) {
  const std::string old = ListFile({Record(kNow - 1, "http://a/rss")});
  WriteFile(root.Path() + "plover.syn", old);
  // With --die-after the server ends by itself, and WaitForExit below expects its status to be 3.
  FtpServer server(root.Path(), {"--die-after", "2000"});
  Computer computer(FtpSettings(server.Port()));
  ASSERT_TRUE(computer.sync.PreRunNow());
  // Stores 300 feeds, so the list to upload is far longer than the one downloaded.
  for (int index = 0; index < 300; ++index) {
    computer.sync.StoreFeed("http://feed/" + std::to_string(index),
                            Record(kNow, "http://feed/" + std::to_string(index)));
  }
  computer.sync.FtpSyncSave();
  EXPECT_EQ(server.WaitForExit(), 3);
  // The old list survives whole. The sync keeps its change pending but turns off, and it reports
  // one error after pausing twice between attempts.
  EXPECT_EQ(ServerFile(), old);
  EXPECT_TRUE(computer.sync.SyncOff());
  EXPECT_TRUE(computer.sync.SyncChanged());
  ASSERT_EQ(computer.dialogs.shown.size(), 1u);
  EXPECT_EQ(computer.dialogs.shown[0].type, platform::MessageType::kError);
  EXPECT_TRUE(computer.dialogs.shown[0].text.starts_with(Utf8("FTPSyncリストの保存に失敗しました")));
  EXPECT_EQ(computer.pauses.size(), 2u);
}

TEST_F(FtpSyncTest, ResetEmptiesTheListHereAndOnTheServer) {
  WriteFile(root.Path() + "plover.syn", ListFile({Record(kNow, "http://a/rss")}));
  FtpServer server(root.Path());
  Computer computer(FtpSettings(server.Port()));
  computer.dialogs.Answer(false);
  // Declined: the reset callback is not called and the server file stays as it was.
  computer.sync.ResetSyncList();
  EXPECT_EQ(computer.resets, 0);
  EXPECT_EQ(ServerFile(), ListFile({Record(kNow, "http://a/rss")}));

  computer.dialogs.Answer(true);
  computer.sync.ResetSyncList();
  EXPECT_EQ(computer.resets, 1);
  // Confirmed: the callback runs once and the server now holds an empty list.
  EXPECT_EQ(ServerFile(), "[1.00]\r\n");
  EXPECT_TRUE(computer.sync.SyncLoaded());
  EXPECT_FALSE(computer.sync.SyncChanged());
  // Three dialogs in all: the first, declined confirmation, the second confirmation (defaulting to
  // no), and the report.
  ASSERT_EQ(computer.dialogs.shown.size(), 3u);
  EXPECT_EQ(computer.dialogs.shown[1].text, Utf8("FTPSyncリストをリセットしますか？"));
  EXPECT_TRUE(computer.dialogs.shown[1].defaultNo);
  EXPECT_EQ(computer.dialogs.shown[2].text, Utf8("FTPSyncリストをリセットしました。"));
}

TEST_F(FtpSyncTest, AResetThatCannotUploadIsRetriedAtTheSave) {
  WriteFile(root.Path() + "plover.syn", ListFile({Record(kNow, "http://a/rss")}));
  // The port becomes the server's own inside the block. The block's end destroys that server, so
  // the reset's upload has nothing to reach.
  Computer computer(FtpSettings(1));  // nothing listens there
  {
    FtpServer server(root.Path());
    computer.settings.FTPPort = server.Port();
    ASSERT_TRUE(computer.sync.PreRunNow());
  }
  computer.dialogs.Answer(true);
  computer.sync.ResetSyncList();
  EXPECT_TRUE(computer.sync.SyncLoaded());
  // A failed reset upload leaves the list loaded, changed and with sync on, so a later save
  // retries it.
  EXPECT_TRUE(computer.sync.SyncChanged());
  EXPECT_FALSE(computer.sync.SyncOff());
  ASSERT_FALSE(computer.dialogs.shown.empty());
  EXPECT_TRUE(
      computer.dialogs.shown.back().text.starts_with(Utf8("FTPSyncリストの保存に失敗しました 終了時に再試行します。")));

  FtpServer back(root.Path());
  computer.settings.FTPPort = back.Port();
  computer.sync.FtpSyncSave();
  // The retried save uploads the empty list to the new server.
  EXPECT_EQ(ServerFile(), "[1.00]\r\n");
}

TEST_F(FtpSyncTest, FtpsWithACertificateTheSettingsTrust) {
  TempDir keys;
  WriteFile(root.Path() + "plover.syn", ListFile({Record(kNow, "http://a/rss")}));
  // keys is the folder given to --tls, and its cert.pem is the certificate the sync is told to
  // trust. Both sides require TLS.
  FtpServer server(root.Path(), {"--tls", keys.Path(), "--tls-required"});
  settings::Settings settings = FtpSettings(server.Port());
  settings.FTPSecure = settings::FtpTls::kRequired;
  ScriptedDialogs dialogs;
  FtpSync sync(FtpSyncServices{settings, dialogs, {}, [] { return kNow; }, nullptr, keys.Path() + "cert.pem", {}});
  ASSERT_TRUE(sync.PreRunNow());
  EXPECT_EQ(sync.List().Count(), 1u);
  sync.StoreFeed("http://b/rss", Record(kNow, "http://b/rss"));
  sync.FtpSyncSave();
  EXPECT_FALSE(sync.SyncChanged());
  EXPECT_EQ(ServerFile(), ListFile({Record(kNow, "http://b/rss"), Record(kNow, "http://a/rss")}));
}

TEST(FtpSyncFolderTest, TwoComputersShareALocalFolder) {
  TempDir shared;
  settings::Settings settings;
  settings.FTPSync = true;
  settings.FTPSyncPlace = settings::SyncPlace::kFolder;
  // The temporary folder's path starts with "/", which substr(1) removes.
  settings.FTPFolderName = shared.Path().substr(1);  // stored without its leading "/"
  // With the extension "dat" the file is plover.dat instead of plover.syn.
  settings.FTPSyncExt = "dat";
  Computer first(settings);
  ASSERT_TRUE(first.sync.PreRunNow());
  first.sync.StoreFeed("http://a/rss", Record(kNow, "http://a/rss"));
  first.sync.FtpSyncSave();
  EXPECT_EQ(ReadFile(shared.Path() + "plover.dat"), ListFile({Record(kNow, "http://a/rss")}));

  Computer second(settings);
  // A second Computer with the same settings downloads what the first saved.
  ASSERT_TRUE(second.sync.PreRunNow());
  ASSERT_TRUE(second.sync.FindFeed("http://a/rss").has_value());
  EXPECT_EQ(second.sync.FindFeed("http://a/rss")->items, Record(kNow, "http://a/rss").items);
}

// One combination of settings and the expected answer of IsFtpSyncConfigured.
struct ConfiguredCase {
  const char* name;
  bool on;
  settings::SyncPlace place;
  const char* server;
  const char* folder;
  bool configured;
};

class FtpSyncConfiguredTest : public ::testing::TestWithParam<ConfiguredCase> {};

// Configured only when sync is on and the place's own name is set: the server name for FTP and
// SFTP, the folder name for a folder. FtpWithoutServer and FolderUnnamed show that the other name
// does not count.
TEST_P(FtpSyncConfiguredTest, ConfiguredWhenOnAndThePlaceIsNamed) {
  settings::Settings settings;
  settings.FTPSync = GetParam().on;
  settings.FTPSyncPlace = GetParam().place;
  settings.FTPServerName = GetParam().server;
  settings.FTPFolderName = GetParam().folder;
  ScriptedDialogs dialogs;
  // Only settings and dialogs are given; the remaining services keep their defaults.
  FtpSync sync(FtpSyncServices{settings, dialogs});
  EXPECT_EQ(sync.IsFtpSyncConfigured(), GetParam().configured);
  // Not configured: every run goes ahead without a transfer or a question.
  if (!GetParam().configured) {
    EXPECT_TRUE(sync.PreRunNow());
    EXPECT_FALSE(sync.SyncLoaded());
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Settings, FtpSyncConfiguredTest,
    ::testing::Values(ConfiguredCase{"Off", false, settings::SyncPlace::kFtp, "ftp.example.jp", "", false},
                      ConfiguredCase{"FtpWithServer", true, settings::SyncPlace::kFtp, "ftp.example.jp", "", true},
                      ConfiguredCase{"FtpWithoutServer", true, settings::SyncPlace::kFtp, "", "feeds", false},
                      ConfiguredCase{"SftpWithServer", true, settings::SyncPlace::kSftp, "ssh.example.jp", "", true},
                      ConfiguredCase{"FolderNamed", true, settings::SyncPlace::kFolder, "", "home/me/Sync", true},
                      ConfiguredCase{"FolderUnnamed", true, settings::SyncPlace::kFolder, "ftp.example.jp", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace syncing
