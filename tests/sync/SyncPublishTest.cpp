// SPDX-License-Identifier: MIT
// Publishing the subscriptions: a record for every subscribed channel of the tree from
// what the data folder holds, so that a second computer sees the whole list at once.
#include <gtest/gtest.h>

#include "settings/Credentials.h"
#include "store/ChannelStore.h"
#include "store/TSiteList.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "sync/FtpSync.h"
#include "sync/SubscriptionRecords.h"
#include "sync/SyncFile.h"
#include "text/Literal.h"

namespace syncing {
namespace {

using store::TTreeNodeExt;
using testsupport::FtpServer;
using testsupport::ReadFile;
using testsupport::ScriptedDialogs;
using testsupport::TempDir;
using testsupport::WriteFile;

// The same value serves as the publish time and as the clock FtpSync reads.
constexpr double kNow = 45005.5;

class PublishTest : public ::testing::Test {
 protected:
  // Adds a node of the given kind with a site title and link derived from the caption. Items are
  // added oldest first, so the last title is the newest.
  TTreeNodeExt* Channel(TTreeNodeExt* parent, const std::string& caption, const std::string& rdfurl,
                        const std::vector<std::string>& itemsOldestFirst,
                        store::NodeKind kind = store::NodeKind::kChannel) {
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = rdfurl;
    list->Site.link = "http://site/" + caption;
    list->Site.title = text::J("題名 ") + caption;
    TTreeNodeExt* node = store.Tree().AddChild(parent, caption, kind, std::move(list));
    for (const std::string& title : itemsOldestFirst) {
      store::TSiteRecord item;
      item.title = title;
      item.link = rdfurl + "/" + title;
      store.AddItemToChannel(*node->Data(), item);
    }
    return node;
  }

  std::vector<std::string> Summaries(const std::vector<TSyncRecord>& records) {
    std::vector<std::string> lines;
    for (const TSyncRecord& record : records) {
      lines.push_back(record.feedrss + " " + record.items[0].title + "," + record.items[1].title);
    }
    return lines;
  }

  settings::Settings settings;
  store::ChannelStore store{settings};
};

// The group is added to the root before the channel a, so its channels come first in the tree
// walk.
TEST_F(PublishTest, EverySubscribedChannelWithItsTwoNewestItems) {
  TTreeNodeExt* root = store.Tree().RootNode();
  TTreeNodeExt* group = store.Tree().AddChild(root, text::J("技術"), store::NodeKind::kGroup);
  Channel(root, "a", "http://a/rss", {"a1", "a2", "a3"});
  Channel(group, "b", "http://b/rss", {"b1"});
  Channel(group, "none", "http://none/rss", {});
  Channel(group, "stopped", "http://stopped/rss", {"s1"}, store::NodeKind::kStopped);
  // This address differs from a's only in case, so it counts as the same feed and adds no second
  // record.
  Channel(root, "twice", "HTTP://A/rss", {"x"});
  TTreeNodeExt* html = Channel(root, "page", "http://page/", {"p1", "p2"});
  html->Data()->htmlrss = 1;
  html->Data()->regexpr = "<a href=\"{link}\">{title}</a>";
  // Every record takes kNow as its modified value and copies the channel's title, link, HTML flag
  // and pattern.
  const std::vector<TSyncRecord> records = SubscriptionRecords(root, kNow);
  // In the tree's order; the stopped channel and the second entry of a feed stay out.
  EXPECT_EQ(Summaries(records), (std::vector<std::string>{"http://b/rss b1,", "http://none/rss ,", "http://a/rss a3,a2",
                                                          "http://page/ p2,p1"}));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2].modified, kNow);
  EXPECT_EQ(records[2].feedtitle, text::J("題名 a"));
  EXPECT_EQ(records[2].feedurl, "http://site/a");
  EXPECT_EQ(records[2].items[0].link, "http://a/rss/a3");
  EXPECT_EQ(records[3].htmlrss, 1);
  EXPECT_EQ(records[3].regexpr, "<a href=\"{link}\">{title}</a>");
}

// The shared list already has a's feed, with an item from another computer. Publishing adds only
// b, and a's record keeps the remote item.
TEST_F(PublishTest, OnlyFeedsTheListLacksAreAddedAndTravelAtTheNextSave) {
  TempDir shared;
  TSyncList old;
  TSyncRecord theirs;
  theirs.modified = kNow - 1;
  theirs.feedrss = "http://a/rss";
  theirs.items[0] = {"seen elsewhere", "http://a/rss/9"};
  old.Add(theirs);
  WriteFile(shared / "plover.syn", WriteSyncFile(old, kNow));
  settings.FTPSync = true;
  settings.FTPSyncPlace = settings::SyncPlace::kFolder;
  // substr(1) drops the first character of the temporary path before it becomes the folder name.
  settings.FTPFolderName = shared.Path().substr(1);
  TTreeNodeExt* root = store.Tree().RootNode();
  Channel(root, "a", "http://a/rss", {"a1"});
  Channel(root, "b", "http://b/rss", {"b1", "b2"});
  ScriptedDialogs dialogs;
  FtpSync sync(FtpSyncServices{settings, dialogs, {}, [] { return kNow; }});
  ASSERT_TRUE(sync.FtpSyncBeforeRun());
  // Publishing changes only the copy in memory. The file is written by FtpSyncSave, which then
  // clears the changed flag.
  EXPECT_EQ(sync.PublishSubscriptions(root), 1u);
  EXPECT_TRUE(sync.SyncChanged());
  // Published again: nothing more to add.
  EXPECT_EQ(sync.PublishSubscriptions(root), 0u);
  sync.FtpSyncSave();
  EXPECT_FALSE(sync.SyncChanged());
  std::vector<TSyncRecord> written = ReadSyncFile(ReadFile(shared / "plover.syn"), kNow).records;
  // The added record comes before the record that was already in the list, and no dialog is shown.
  EXPECT_EQ(Summaries(written), (std::vector<std::string>{"http://b/rss b2,b1", "http://a/rss seen elsewhere,"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PublishTest, TurningSynchronisationOnPublishesWhenTheListIsNextRead) {
  TempDir shared;
  settings.FTPSyncPlace = settings::SyncPlace::kFolder;
  settings.FTPFolderName = shared.Path().substr(1);
  TTreeNodeExt* root = store.Tree().RootNode();
  Channel(root, "a", "http://a/rss", {"a1", "a2"});
  ScriptedDialogs dialogs;
  FtpSyncServices services{settings, dialogs, {}, [] { return kNow; }};
  // This callback is how FtpSync finds the tree to publish from when it reads the list.
  services.Subscriptions = [root] { return root; };
  FtpSync sync(std::move(services));
  // Off: nothing happens; on, the first read of the list brings the subscriptions in.
  sync.PublishAtNextLoad();
  settings.FTPSync = true;
  ASSERT_TRUE(sync.FtpSyncBeforeRun());
  // The newest item, a2, fills the first slot of the published record.
  ASSERT_TRUE(sync.FindFeed("http://a/rss").has_value());
  EXPECT_EQ(sync.FindFeed("http://a/rss")->items[0].title, "a2");
  sync.FtpSyncSave();
  EXPECT_EQ(ReadSyncFile(ReadFile(shared / "plover.syn"), kNow).records.size(), 1u);
}

}  // namespace
}  // namespace syncing
