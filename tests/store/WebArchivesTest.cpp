// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/ChannelStore.h"
#include "store/TTreeNodeExt.h"
#include "store/WebArchives.h"
#include "support/TempDir.h"

namespace store {
namespace {

// Title and mht are both set to the file name, and the returned pointer lets the test read the
// stored item's mht afterwards.
TSiteRecord* AddItem(ChannelStore& store, TTreeNodeExt* channel, const std::string& mht) {
  TSiteRecord record;
  record.title = mht;
  record.mht = mht;
  return store.AddItemToChannel(*channel->Data(), record);
}

TEST(WebArchives, OnlyTheItemsWhoseFileIsGoneLoseTheirArchive) {
  testsupport::TempDir folder;
  settings::Settings settings;
  ChannelStore store{settings};
  TChannelTree& tree = store.Tree();
  TTreeNodeExt* group = tree.AddChild(tree.RootNode(), "Group", NodeKind::kGroup);
  TTreeNodeExt* feed = tree.AddChild(group, "Feed", NodeKind::kChannel, std::make_unique<TSiteList>());
  TSiteRecord* kept = AddItem(store, feed, "kept.mht");
  TSiteRecord* lost = AddItem(store, feed, "lost.mht");
  // An item with no archive name has nothing to lose, so it does not count: of these three items,
  // only lost.mht is counted, giving 1.
  TSiteRecord* none = AddItem(store, feed, "");
  // Only kept.mht is written, under system/mhtml in the folder, which leaves lost.mht as the one
  // missing file.
  testsupport::WriteFile(folder / "system/mhtml/kept.mht", "archive");
  // Clearing the flag here means DataModified afterwards reflects only what the drop changed.
  store.ClearModified();

  EXPECT_EQ(DropLostWebArchives(store, folder.Path()), 1u);
  EXPECT_EQ(kept->mht, "kept.mht");
  EXPECT_EQ(lost->mht, "");
  EXPECT_EQ(none->mht, "");
  EXPECT_TRUE(store.DataModified());

  store.ClearModified();
  // The second pass finds no name without a file, so it returns 0 and must leave the modified flag
  // clear.
  EXPECT_EQ(DropLostWebArchives(store, folder.Path()), 0u);
  EXPECT_FALSE(store.DataModified()) << "nothing left to drop, nothing changed";
}

}  // namespace
}  // namespace store
