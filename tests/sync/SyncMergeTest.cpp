// SPDX-License-Identifier: MIT
// Two computers sharing one list: an upload takes in what the other computer uploaded
// since the list was read, so neither loses the other's records; through pyftpdlib on the
// loopback address and through a shared local folder.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "SyncTestLists.h"
#include "settings/Credentials.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "sync/FtpSync.h"
#include "sync/SyncFile.h"
#include "sync/SyncPlace.h"
#include "text/Literal.h"

namespace syncing {
namespace {

using testlists::kNow;
using testlists::Record;
using testsupport::FtpServer;
using testsupport::ReadFile;
using testsupport::ScriptedDialogs;
using testsupport::TempDir;
using testsupport::WriteFile;

// One second as a fraction of a day, the unit of the modified stamps.
constexpr double kSecond = 1.0 / 86400;

// Each record as its address and first item title; the expectations below show "newest" as
// Record's default title.
std::vector<std::string> Feeds(const TSyncList& list) {
  std::vector<std::string> feeds;
  for (const TSyncRecord& record : list.Records()) feeds.push_back(record.feedrss + " " + record.items[0].title);
  return feeds;
}

struct MergeCase {
  const char* name;
  std::vector<TSyncRecord> ours;
  std::vector<TSyncRecord> theirs;
  std::vector<std::string> merged;  // feed and newest item, in list order
};

class MergeNewerTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeNewerTest, EachFeedKeepsItsNewestRecordAndTheListItsOrder) {
  TSyncList list;
  for (const TSyncRecord& record : GetParam().ours) list.Add(record);
  list.MergeNewer(GetParam().theirs);
  EXPECT_EQ(Feeds(list), GetParam().merged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeNewerTest,
    ::testing::Values(MergeCase{"TheirsOnlyAreAdded",
                                {Record(kNow, "http://a/")},
                                {Record(kNow - 1, "http://b/"), Record(kNow + 0.5, "http://c/")},
                                {"http://c/ newest", "http://a/ newest", "http://b/ newest"}},
                      MergeCase{"ANewerRecordOfTheirsWins",
                                {Record(kNow - 1, "http://a/", "mine"), Record(kNow - 2, "http://b/", "mine")},
                                {Record(kNow, "http://A/", "theirs"), Record(kNow - 3, "http://b/", "theirs")},
                                {"http://A/ theirs", "http://b/ mine"}},
                      MergeCase{"WithinOneSecondOursStays",
                                {Record(kNow, "http://a/", "mine")},
                                {Record(kNow + 0.5 * kSecond, "http://a/", "theirs")},
                                {"http://a/ mine"}},
                      MergeCase{"ATwiceNamedFeedOfTheirsCountsOnce",
                                {},
                                {Record(kNow, "http://a/", "first"), Record(kNow - 1, "http://a/", "second")},
                                {"http://a/ first"}},
                      MergeCase{"EmptyTheirsLeavesOursAsItWas",
                                {Record(kNow - 2, "http://b/"), Record(kNow, "http://a/")},
                                {},
                                {"http://a/ newest", "http://b/ newest"}},
                      MergeCase{"JapaneseAddressesAreNotFoldedTogether",
                                {Record(kNow, "http://example.jp/" + text::J("ポ"), "mine")},
                                {Record(kNow + 1, "http://example.jp/" + text::J("ポ"), "theirs"),
                                 Record(kNow, "http://example.jp/" + text::J("表"), "theirs")},
                                {"http://example.jp/" + text::J("ポ") + " theirs",
                                 "http://example.jp/" + text::J("表") + " theirs"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One computer of two: its settings, questions and synchronisation list.
struct Computer {
  explicit Computer(settings::Settings given) : settings(std::move(given)) {}
  settings::Settings settings;
  ScriptedDialogs dialogs;
  // settings and dialogs are declared first, so they exist when sync is built. The services give
  // no pause callback and a clock fixed at kNow.
  FtpSync sync{FtpSyncServices{settings, dialogs, {}, [] { return kNow; }}};
};

struct PlaceCase {
  const char* name;
  settings::SyncPlace place;
};

class SharedListTest : public ::testing::TestWithParam<PlaceCase> {
 protected:
  void SetUp() override {
    // Only the folder branch sets FTPSyncPlace, so the FTP case relies on the settings' default
    // place.
    if (GetParam().place == settings::SyncPlace::kFtp) {
      server = std::make_unique<FtpServer>(root.Path());
      settings.FTPServerName = "127.0.0.1";
      settings.FTPPort = server->Port();
      settings.FTPUserName = settings::StoreCredential({FtpServer::kUser, FtpServer::kPassword});
      settings.FTPSecure = settings::FtpTls::kOff;
    } else {
      settings.FTPSyncPlace = settings::SyncPlace::kFolder;
      settings.FTPFolderName = root.Path().substr(1);
    }
    // With a time-out of 20, SyncTransferLimitMs gives a 120000 ms transfer limit.
    settings.FTPSync = true;
    settings.FTPTimeOut = 20;
  }

  std::vector<std::string> ServerFeeds() {
    TSyncList list;
    // Reads the shared file directly and adds the records to a list, so the result compares in
    // list order.
    for (TSyncRecord& record : ReadSyncFile(ReadFile(root / "plover.syn"), kNow).records) list.Add(std::move(record));
    return Feeds(list);
  }

  TempDir root;
  std::unique_ptr<FtpServer> server;
  settings::Settings settings;
};

TEST_P(SharedListTest, TwoOverlappingRunsKeepBothComputersRecords) {
  // Seeds the shared list with one record at kNow-2.
  WriteFile(root / "plover.syn", WriteSyncFile(
                                     [] {
                                       TSyncList list;
                                       list.Add(Record(kNow - 2, "http://shared/", "seen by both"));
                                       return list;
                                     }(),
                                     kNow));
  Computer office(settings);
  Computer home(settings);
  // Both read the list before either has written it.
  ASSERT_TRUE(office.sync.PreRunNow());
  // Both computers now hold a copy that will be out of date once the other saves.
  ASSERT_TRUE(home.sync.PreRunNow());
  for (int index = 0; index < 4; ++index) {
    const std::string number = std::to_string(index);
    // Office stamps kNow-0.1 and home kNow-0.2, so office's feeds come first; within one computer
    // each Store puts its record first, so 3 leads 0.
    office.sync.StoreFeed("http://office/" + number, Record(kNow - 0.1, "http://office/" + number));
    home.sync.StoreFeed("http://home/" + number, Record(kNow - 0.2, "http://home/" + number));
  }
  // Home's kNow-1 record of the shared feed is newer than the seeded kNow-2 one and replaces "seen
  // by both".
  home.sync.StoreFeed("http://shared/", Record(kNow - 1, "http://shared/", "seen at home"));
  office.sync.FtpSyncSave();
  // Home saves second, so it must read office's upload and merge it in rather than overwrite it.
  home.sync.FtpSyncSave();
  EXPECT_FALSE(office.sync.SyncOff());
  EXPECT_FALSE(home.sync.SyncOff());
  const std::vector<std::string> both{
      "http://office/3 newest", "http://office/2 newest", "http://office/1 newest",
      "http://office/0 newest", "http://home/3 newest",   "http://home/2 newest",
      "http://home/1 newest",   "http://home/0 newest",   "http://shared/ seen at home"};
  EXPECT_EQ(ServerFeeds(), both);
  // The later upload took in the earlier one's records.
  EXPECT_EQ(Feeds(home.sync.List()), both);
  EXPECT_TRUE(office.dialogs.shown.empty());
  EXPECT_TRUE(home.dialogs.shown.empty());
}

TEST_P(SharedListTest, AListThatIsNoLongerAListWhenItIsWrittenIsLeftAlone) {
  Computer computer(settings);
  ASSERT_TRUE(computer.sync.PreRunNow());
  computer.sync.StoreFeed("http://a/", Record(kNow, "http://a/"));
  const std::string damaged = "[1.00]\r\nmodified:45000\r\nfeedtitle:cut";
  // The shared file is damaged between the read and the save.
  WriteFile(root / "plover.syn", damaged);
  computer.sync.FtpSyncSave();
  // The save left the damaged file as it was.
  EXPECT_EQ(ReadFile(root / "plover.syn"), damaged);
  // The failed save turned synchronisation off for this run.
  EXPECT_TRUE(computer.sync.SyncOff());
  ASSERT_EQ(computer.dialogs.shown.size(), 1u);
  EXPECT_TRUE(computer.dialogs.shown[0].text.starts_with("FTPSyncリストの保存に失敗しました"));
  EXPECT_NE(computer.dialogs.shown[0].text.find("not a synchronisation list"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Places, SharedListTest,
                         ::testing::Values(PlaceCase{"Ftp", settings::SyncPlace::kFtp},
                                           PlaceCase{"Folder", settings::SyncPlace::kFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses SharedListTest's SetUp for both places.
class SimultaneousUploadTest : public SharedListTest {};

TEST_P(SimultaneousUploadTest, TwoProgramsUploadingAtTheSameMomentKeepBothRecords) {
  // Rounds of two uploads started together: however they interleave, the second reads
  // what the first wrote, since the place is locked while one of them replaces the list.
  for (int round = 0; round < 5; ++round) {
    Computer left(settings);
    Computer right(settings);
    ASSERT_TRUE(left.sync.PreRunNow());
    ASSERT_TRUE(right.sync.PreRunNow());
    const std::string number = std::to_string(round);
    left.sync.StoreFeed("http://left/" + number, Record(kNow, "http://left/" + number));
    right.sync.StoreFeed("http://right/" + number, Record(kNow, "http://right/" + number));
    std::thread first([&] { left.sync.FtpSyncSave(); });
    std::thread second([&] { right.sync.FtpSyncSave(); });
    first.join();
    second.join();
    const std::vector<std::string> feeds = ServerFeeds();
    EXPECT_NE(std::find(feeds.begin(), feeds.end(), "http://left/" + number + " newest"), feeds.end());
    EXPECT_NE(std::find(feeds.begin(), feeds.end(), "http://right/" + number + " newest"), feeds.end());
    // The shared file persists across rounds and each round adds two feeds, so after round r there
    // are 2(r+1).
    EXPECT_EQ(feeds.size(), 2u * (round + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Places, SimultaneousUploadTest,
                         ::testing::Values(PlaceCase{"Ftp", settings::SyncPlace::kFtp},
                                           PlaceCase{"Folder", settings::SyncPlace::kFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SyncDeadlineTest, ASlowServerEndsTheTransferAfterSixTimesTheTimeOutWithoutMoreAttempts) {
  TempDir root;
  // 20000 bytes take the throttled server past the limit.
  WriteFile(root / "plover.syn", std::string(20000, 'x'));
  FtpServer server(root.Path(), {"--throttle", "8"});
  settings::Settings settings;
  settings.FTPSync = true;
  settings.FTPServerName = "127.0.0.1";
  settings.FTPPort = server.Port();
  settings.FTPUserName = settings::StoreCredential({FtpServer::kUser, FtpServer::kPassword});
  settings.FTPSecure = settings::FtpTls::kOff;
  // With FTPTimeOut 1 the limit is 6 s, the figure in the expected message.
  settings.FTPTimeOut = 1;  // below what the settings file allows, to keep the test short
  ScriptedDialogs dialogs;
  std::vector<int64_t> pauses;
  FtpSync sync(FtpSyncServices{settings, dialogs, [&](int64_t ms) { pauses.push_back(ms); }});
  // Answers No to the question about going on without the list, so PreRunNow returns false.
  dialogs.Answer(false);
  EXPECT_FALSE(sync.PreRunNow());
  // No pause was requested, so no further attempt was made.
  EXPECT_TRUE(pauses.empty());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "FTPSyncリストの取得に失敗しました 更新を強行しますか？\r\ntime limit 6 s exceeded");
}

struct LimitCase {
  int timeOut;
  int64_t limitMs;
};

class SyncTransferLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SyncTransferLimitTest, IsSixTimesTheTimeOut) {
  settings::Settings settings;
  settings.FTPTimeOut = GetParam().timeOut;
  EXPECT_EQ(SyncTransferLimitMs(settings), GetParam().limitMs);
}

// The limit is FTPTimeOut × 6 × 1000 ms: 10 gives 60000 and 999 gives 5994000. A time-out of 0 or
// below gives 60000, the same as 10.
INSTANTIATE_TEST_SUITE_P(TimeOuts, SyncTransferLimitTest,
                         ::testing::Values(LimitCase{10, 60000}, LimitCase{3, 18000}, LimitCase{999, 5994000},
                                           LimitCase{0, 60000}, LimitCase{-5, 60000}));

}  // namespace
}  // namespace syncing
