// SPDX-License-Identifier: MIT
// The offline copies on disk: the browser's look-up, the removal of one copy, and the
// purge by age over a folder of dated files on a fixed clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "shell/offline/OfflineCopies.h"
#include "shell/offline/OfflineCopyName.h"
#include "store/LocalClock.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace shell {
namespace {

constexpr std::time_t kHour = 3600;
constexpr std::time_t kDay = 24 * kHour;

// 2024-03-05 12:00 local time.
std::time_t FixedNow() {
  std::tm local{};
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

class OfflineCopiesTest : public ::testing::Test {
 protected:
  OfflineCopiesTest() {
    auto data = std::make_unique<store::TSiteList>();
    channel = store.Tree().AddChild(store.Tree().RootNode(), "c", store::NodeKind::kChannel, std::move(data));
  }

  std::string Folder() const { return dir / "system/mhtml/"; }

  // A copy file whose time lies `age` before now.
  void Copy(const std::string& name, std::time_t age) {
    const std::string path = Folder() + name;
    testsupport::WriteFile(path, "copy");
    const timespec times[2] = {{now - age, 0}, {now - age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  store::TSiteRecord* Item(const std::string& mht) {
    store::TSiteRecord record;
    record.link = "http://a.example/" + mht;
    record.mht = mht;
    return store.AddItemToChannel(*channel->Data(), record);
  }

  bool Exists(const std::string& name) const { return testsupport::FileExists(Folder() + name); }

  testsupport::TempDir dir;
  settings::Settings settings;
  store::ChannelStore store{settings};
  store::TTreeNodeExt* channel = nullptr;
  const std::time_t now = FixedNow();
};

TEST_F(OfflineCopiesTest, ThePurgeDeletesTheCopiesPastTheirDaysAndTheItemsForgetThem) {
  settings.MhtSaveDate = 7;
  settings.MhtSaveRun = static_cast<int32_t>(store::PackedFileDateTime(now - 3 * kDay));
  Copy("old.mht", 8 * kDay);
  Copy("OLDER.MHT", 30 * kDay);
  Copy("seven.mht", 7 * kDay + 20 * kHour);  // seven whole days: kept
  Copy("new.mht", 3 * kDay);
  Copy("future.mht", -2 * kDay);
  Copy("notes.txt", 30 * kDay);
  store::TSiteRecord* lost = Item("old.mht");
  store::TSiteRecord* kept = Item("new.mht");
  store.ClearModified();

  EXPECT_EQ(PurgeOfflineCopies(settings, store, dir.Path(), now), 2u);
  EXPECT_FALSE(Exists("old.mht"));
  EXPECT_FALSE(Exists("OLDER.MHT"));
  EXPECT_TRUE(Exists("seven.mht"));
  EXPECT_TRUE(Exists("new.mht"));
  EXPECT_TRUE(Exists("future.mht"));
  EXPECT_TRUE(Exists("notes.txt"));
  EXPECT_EQ(settings.MhtSaveRun, static_cast<int32_t>(store::PackedFileDateTime(now)));
  // The next time the channel is listed, the item shows no copy.
  EXPECT_EQ(lost->mht, "");
  EXPECT_EQ(kept->mht, "new.mht");
  EXPECT_TRUE(store.DataModified());
}

struct PurgeDueCase {
  const char* label;
  std::time_t lastRunAgo;  // how long before now the last purge ran
  bool due;
};

class PurgeDueTest : public OfflineCopiesTest, public ::testing::WithParamInterface<PurgeDueCase> {};

TEST_P(PurgeDueTest, RunsWhenMoreThanADayHasPassed) {
  settings.MhtSaveRun = static_cast<int32_t>(store::PackedFileDateTime(now - GetParam().lastRunAgo));
  const int32_t before = settings.MhtSaveRun;
  Copy("old.mht", 30 * kDay);
  EXPECT_EQ(PurgeOfflineCopies(settings, store, dir.Path(), now), GetParam().due ? 1u : 0u);
  EXPECT_EQ(settings.MhtSaveRun != before, GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(LastRuns, PurgeDueTest,
                         ::testing::Values(PurgeDueCase{"AnHourAgo", kHour, false},
                                           PurgeDueCase{"ADayAndAHalfAgo", kDay + 12 * kHour, false},
                                           PurgeDueCase{"TwoDaysAgo", 2 * kDay, true},
                                           PurgeDueCase{"InTheFuture", -3 * kDay, false}),
                         [](const ::testing::TestParamInfo<PurgeDueCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(OfflineCopiesTest, ThePurgeKeepsToWhatItMayDo) {
  // A date that is no date lets the purge run.
  settings.MhtSaveRun = 0;
  settings.MhtSaveDate = -5;  // only a damaged file says so: one day
  Copy("day.mht", kDay + 12 * kHour);
  Copy("two.mht", 2 * kDay + kHour);
  EXPECT_EQ(PurgeOfflineCopies(settings, store, dir.Path(), now), 1u);
  EXPECT_TRUE(Exists("day.mht"));
  // Without the folder there is nothing to do, and the date stays.
  testsupport::TempDir empty;
  settings.MhtSaveRun = 0;
  EXPECT_EQ(PurgeOfflineCopies(settings, store, empty.Path(), now), 0u);
  EXPECT_EQ(settings.MhtSaveRun, 0);
}

TEST_F(OfflineCopiesTest, TheBrowserFindsTheCopyOfAnAddress) {
  OfflineCopies copies(dir.Path());
  const std::string address = "http://a.example/page";
  EXPECT_FALSE(copies.Find(address));
  testsupport::WriteFile(Folder() + OfflineCopyName(address) + ".mht", "copy");
  EXPECT_EQ(copies.Find(address), "file://" + Folder() + OfflineCopyName(address) + ".mht");
  EXPECT_EQ(copies.Find(address + "#section"), copies.Find(address));
  EXPECT_FALSE(copies.Find("http://a.example/other"));

  // A feed's link in Japanese finds its copy when the browser writes it %-escaped.
  const std::string japanese = "http://a.example/" + text::J("日本");
  testsupport::WriteFile(Folder() + OfflineCopyName(japanese) + ".mht", "copy");
  EXPECT_EQ(copies.CopyFor("http://a.example/%E6%97%A5%E6%9C%AC"), Folder() + OfflineCopyName(japanese) + ".mht");
  EXPECT_FALSE(copies.CopyFor("http://a.example/%FF%FE"));
}

TEST(FileAddress, EscapesWhatAnAddressCannotHold) {
  EXPECT_EQ(FileAddress("/tmp/a b/日#1.mht"), "file:///tmp/a%20b/%E6%97%A5%231.mht");
}

TEST_F(OfflineCopiesTest, RemovingACopyDeletesItsFileAndTheItemForgetsIt) {
  Copy("one.mht", 0);
  store::TSiteRecord* item = Item("one.mht");
  store.ClearModified();
  EXPECT_TRUE(RemoveOfflineCopy(store, *item, dir.Path()));
  EXPECT_FALSE(Exists("one.mht"));
  EXPECT_EQ(item->mht, "");
  EXPECT_TRUE(store.DataModified());
  EXPECT_FALSE(RemoveOfflineCopy(store, *item, dir.Path()));
  // A file that is gone already is no error; a name that leaves the folder deletes nothing.
  testsupport::WriteFile(dir / "system/keep.mht", "not a copy");
  store::TSiteRecord* gone = Item("gone.mht");
  store::TSiteRecord* outside = Item("../keep.mht");
  EXPECT_TRUE(RemoveOfflineCopy(store, *gone, dir.Path()));
  EXPECT_TRUE(RemoveOfflineCopy(store, *outside, dir.Path()));
  EXPECT_TRUE(testsupport::FileExists(dir / "system/keep.mht"));
  EXPECT_EQ(outside->mht, "");
}

}  // namespace
}  // namespace shell
