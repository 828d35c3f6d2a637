// SPDX-License-Identifier: MIT
// The program's facts that "システム情報" shows.
#include <gtest/gtest.h>

#include <memory>

#include "app/startup/CommandLine.h"
#include "app/startup/SystemFacts.h"
#include "store/ChannelStore.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace app {
namespace {

// Returns the value of the first fact with the given label. "(missing)" makes an absent label
// plain in a failure message.
std::string FactOf(const std::vector<SystemFact>& facts, const std::string& label) {
  for (const SystemFact& fact : facts) {
    if (fact.Label == label) return fact.Value;
  }
  return "(missing)";
}

TEST(SystemFactsTest, VersionsFilesAndCountsOfTheDataFolder) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "plover.dat", std::string(1234, 'x'));
  // Backup files are counted and their sizes summed: 1000 + 500 bytes gives two files and 1,500
  // bytes.
  testsupport::WriteFile(dir / "feed20240101.bak.dat", std::string(1000, 'x'));
  testsupport::WriteFile(dir / "feed20240102.bak.dat", std::string(500, 'x'));
  settings::Settings settings;
  store::ChannelStore store(settings);
  store::TChannelTree& tree = store.Tree();
  // The tree holds one group, two channel-like nodes of which one is stopped, and one search node.
  // The stopped node counts as a channel and is also reported apart.
  store::TTreeNodeExt* group = tree.AddChild(tree.RootNode(), "group", store::NodeKind::kGroup);
  store::TTreeNodeExt* channel =
      tree.AddChild(group, "feed", store::NodeKind::kChannel, std::make_unique<store::TSiteList>());
  tree.AddChild(group, "paused", store::NodeKind::kStopped, std::make_unique<store::TSiteList>());
  tree.AddChild(tree.RootNode(), "word", store::NodeKind::kSearch);
  store::TSiteRecord item;
  item.title = "a";
  store.AddItemToChannel(*channel->Data(), item);
  item.title = "b";
  // Of the two items, only the first stays unread, so the unread count is 1.
  item.read = store::ItemState::kRead;
  store.AddItemToChannel(*channel->Data(), item);

  // Extra name and version pairs follow the program's own version, in the order given.
  const std::vector<SystemFact> facts = ProgramFacts(dir.Path(), tree, {{"Qt", "6.4.2"}});
  ASSERT_GE(facts.size(), 2u);
  EXPECT_EQ(facts[0], (SystemFact{text::J("Plover のバージョン"), ProgramVersion()}));
  EXPECT_FALSE(ProgramVersion().empty());
  EXPECT_EQ(facts[1], (SystemFact{"Qt", "6.4.2"}));
  EXPECT_EQ(FactOf(facts, text::J("データフォルダ")), dir.Path());
  EXPECT_EQ(FactOf(facts, "plover.dat"), text::J("1,234 バイト"));
  EXPECT_EQ(FactOf(facts, "plover.ini"), text::J("なし"));
  EXPECT_EQ(FactOf(facts, text::J("バックアップ")), text::J("2 個 (1,500 バイト)"));
  EXPECT_EQ(FactOf(facts, text::J("チャンネル")), text::J("2 (うち購読停止 1)"));
  EXPECT_EQ(FactOf(facts, text::J("グループ")), "1");
  EXPECT_EQ(FactOf(facts, text::J("検索項目")), "1");
  EXPECT_EQ(FactOf(facts, text::J("記事")), "2");
  EXPECT_EQ(FactOf(facts, text::J("未読")), "1");
}

TEST(SystemFactsTest, SizesHaveThousandsSeparators) {
  // Separators go every three digits from the right: 999 has none, and 1234567890 becomes
  // 1,234,567,890.
  EXPECT_EQ(ByteSizeText(0), text::J("0 バイト"));
  EXPECT_EQ(ByteSizeText(999), text::J("999 バイト"));
  EXPECT_EQ(ByteSizeText(1000), text::J("1,000 バイト"));
  EXPECT_EQ(ByteSizeText(1234567890), text::J("1,234,567,890 バイト"));
}

}  // namespace
}  // namespace app
