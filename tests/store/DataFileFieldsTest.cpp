// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <variant>

#include "DataFileSupport.h"
#include "store/datafile/DataFileFields.h"
#include "store/datafile/DataFileParser.h"
#include "store/datafile/DataFileWriter.h"
#include "store/journal/JournalFormat.h"
#include "support/TrailChars.h"

namespace store::testing {
namespace {

using datafile::ChannelField;
using datafile::kChannelFields;
using text::J;

// Gives the field of `channel` a value that no field starts with, the largest or most
// negative its width holds, and returns the line the writer makes of it.
std::string SetSample(TSiteList& channel, const ChannelField& field) {
  const std::string key(field.key);
  return std::visit(datafile::Overloaded{
                        [&](datafile::TextMember form) {
                          channel.*form.member = J("値 ") + key;
                          return key + ":" + J("値 ") + key;
                        },
                        [&](datafile::DayMember form) {
                          channel.*form.member = 39449.75;
                          return key + ":39449.75";
                        },
                        [&]<typename T>(datafile::NumberMember<T> form) {
                          const T value = std::numeric_limits<T>::is_signed ? std::numeric_limits<T>::min()
                                                                            : std::numeric_limits<T>::max();
                          channel.*form.member = value;
                          return key + ":" + std::to_string(value);
                        },
                        [&](datafile::Unsigned32Member form) {
                          channel.*form.member = -1;
                          return key + ":4294967295";
                        },
                    },
                    field.member);
}

// Whether the field holds the same value in both channels.
bool SameValue(const TSiteList& a, const TSiteList& b, const ChannelField& field) {
  return std::visit([&](auto form) { return a.*form.member == b.*form.member; }, field.member);
}

class ChannelFieldRoundTrip : public ::testing::TestWithParam<ChannelField> {
 protected:
  TTreeNodeExt* Root() { return store.Tree().RootNode(); }

  settings::Settings settings;
  ChannelStore store{settings};
};

// One field set, every other at its start value (the recovery number aside, which every
// written channel gets): the file holds the field's line, and reading it back gives the
// value in that field and changes no other.
TEST_P(ChannelFieldRoundTrip, TheWrittenValueComesBackInItsOwnField) {
  const ChannelField& field = GetParam();
  TTreeNodeExt* node = AddChannel(store, Root(), "A", 0, 7);
  TSiteList& written = *node->Data();
  const std::string line = SetSample(written, field);

  RecoveryCounter counter(1);
  const std::string file = SerializeChannelTree(store.Tree(), settings, 39450.5, counter);
  EXPECT_NE(file.find("\r\n" + line + "\r\n"), std::string::npos) << file;

  settings::Settings otherSettings;
  ChannelStore other(otherSettings);
  ASSERT_TRUE(ParseChannelData(file, other, nullptr).Accepted());
  ASSERT_EQ(other.Tree().RootNode()->ChildCount(), 1u);
  const TSiteList& read = *other.Tree().RootNode()->Child(0)->Data();
  for (const ChannelField& each : kChannelFields) EXPECT_TRUE(SameValue(written, read, each)) << each.key;
  EXPECT_EQ(read.Site.rdfurl, written.Site.rdfurl);
  // The same tree gives the same bytes again.
  EXPECT_EQ(SerializeChannelTree(other.Tree(), otherSettings, 39450.5, counter), file);
}

INSTANTIATE_TEST_SUITE_P(EveryField, ChannelFieldRoundTrip, ::testing::ValuesIn(kChannelFields),
                         [](const ::testing::TestParamInfo<ChannelField>& info) {
                           return std::string(info.param.key);
                         });

// A tree whose captions, channel texts and item texts all hold a character whose second
// byte is an ASCII byte ("ポ" ends in "|", "表" in "\\", "ゾ" in "]", "ア" in "A"): the file
// and the recovery journal give every byte back.
class CharacterRoundTrip : public ::testing::TestWithParam<testsupport::TrailChar> {
 protected:
  std::string Char() const { return J(GetParam().utf8); }
  std::string Text(const std::string& word) const { return Char() + J(word) + Char(); }

  settings::Settings settings;
  ChannelStore store{settings};
};

TEST_P(CharacterRoundTrip, TheDataFileAndTheJournalKeepEveryByte) {
  TTreeNodeExt* group = store.Tree().AddChild(store.Tree().RootNode(), Text("グループ"), NodeKind::kGroup);
  TTreeNodeExt* node = AddChannel(store, group, Text("チャンネル"), 0, 7);
  TSiteList& channel = *node->Data();
  for (const ChannelField& field : kChannelFields) {
    if (const auto* form = std::get_if<datafile::TextMember>(&field.member))
      channel.*form->member = Text(std::string(field.key));
  }
  channel.Site.title = Text("題");
  channel.Site.rdfurl = "http://" + Char() + ".example.jp/" + Char() + ".rdf";
  TSiteRecord record;
  record.title = Text("記事");
  record.link = "http://" + Char() + ".example.jp/" + Char();
  record.desc = Text("説明") + "\\|[]";
  record.creator = Text("作者");
  record.category = Text("分類");
  record.modified = 39450;
  store.AddItemToChannel(channel, record);
  ASSERT_EQ(channel.Count(), 1u);
  const TSiteRecord* item = channel.ItemAt(0);

  RecoveryCounter counter(1);
  const std::string file = SerializeChannelTree(store.Tree(), settings, 39450.5, counter);
  settings::Settings otherSettings;
  ChannelStore other(otherSettings);
  ASSERT_TRUE(ParseChannelData(file, other, nullptr).Accepted());
  ASSERT_EQ(other.Tree().RootNode()->ChildCount(), 1u);
  const TTreeNodeExt* readGroup = other.Tree().RootNode()->Child(0);
  EXPECT_EQ(readGroup->Caption(), Text("グループ"));
  ASSERT_EQ(readGroup->ChildCount(), 1u);
  EXPECT_EQ(readGroup->Child(0)->Caption(), Text("チャンネル"));
  const TSiteList& read = *readGroup->Child(0)->Data();
  for (const ChannelField& each : kChannelFields) EXPECT_TRUE(SameValue(channel, read, each)) << each.key;
  EXPECT_EQ(read.Site.title, channel.Site.title);
  EXPECT_EQ(read.Site.rdfurl, channel.Site.rdfurl);
  ASSERT_EQ(read.Count(), 1u);
  EXPECT_EQ(read.ItemAt(0)->title, record.title);
  EXPECT_EQ(read.ItemAt(0)->link, record.link);
  EXPECT_EQ(read.ItemAt(0)->desc, record.desc);
  EXPECT_EQ(read.ItemAt(0)->creator, record.creator);
  EXPECT_EQ(read.ItemAt(0)->category, record.category);
  EXPECT_EQ(SerializeChannelTree(other.Tree(), otherSettings, 39450.5, counter), file);

  // The journal's record of the item finds the item read back from the file.
  const std::string key = JournalKey(*item);
  const std::optional<ReplayMap> replay = ParseJournal("0.10\r\n2\r\n" + key + "\r\n");
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->Find(JournalKey(*read.ItemAt(0))), std::optional<store::ItemState>(ItemState::kProtected));
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterRoundTrip, ::testing::ValuesIn(testsupport::kTrailChars),
                         [](const auto& info) { return std::string(info.param.name); });

// A channel key in an item record belongs to no field of the item and is dropped.
// The data file keeps an item's state as its number; a number outside the three states
// (a damaged or hand-edited file) comes back as it was, so that a save does not change it.
TEST(ItemStateFieldTest, EveryStateNumberSurvivesASaveAndLoad) {
  settings::Settings settings;
  ChannelStore store(settings);
  TSiteList& channel = *AddChannel(store, store.Tree().RootNode(), "ch", 0, 4)->Data();
  const ItemState states[] = {ItemState::kUnread, ItemState::kRead, ItemState::kProtected, ItemStateOfNumber(5)};
  for (ItemState state : states) {
    TSiteRecord record;
    record.title = "item" + std::to_string(NumberOf(state));
    record.read = state;
    store.AddItemToChannel(channel, record);
  }
  RecoveryCounter counter(1);
  const std::string file = SerializeChannelTree(store.Tree(), settings, 39450.5, counter);
  EXPECT_NE(file.find("read:5"), std::string::npos);
  settings::Settings otherSettings;
  ChannelStore other(otherSettings);
  ASSERT_TRUE(ParseChannelData(file, other, nullptr).Accepted());
  const TSiteList& read = *other.Tree().RootNode()->Child(0)->Data();
  ASSERT_EQ(read.Count(), std::size(states));
  for (size_t i = 0; i < read.Count(); ++i) EXPECT_EQ(NumberOf(read.ItemAt(i)->read), NumberOf(states[i])) << i;
}

TEST(ChannelFieldsTest, ChannelKeysOfAnItemRecordAreNotUsed) {
  settings::Settings settings;
  ChannelStore store{settings};
  const std::string file =
      "[000001]\r\nflag:001001\r\ndispname:A\r\nitemmax:5\r\n*\r\n"
      "flag:001010\r\ntitle:x\r\nitemmax:9\r\nkeyword:k\r\n*\r\n";
  ASSERT_TRUE(ParseChannelData(file, store, nullptr).Accepted());
  const TSiteList& channel = *store.Tree().RootNode()->Child(0)->Data();
  EXPECT_EQ(channel.itemmax, 5);
  EXPECT_EQ(channel.keyword, "");
  EXPECT_EQ(channel.Count(), 1u);
}

// Every option of a channel is a field of the table: clearing the table's fields leaves
// no option set, and moving them takes every option along.
TEST(ChannelFieldsTest, TheTableCoversEveryOption) {
  ChannelOptions options;
  options.itemmax = 1;
  options.datemax = 2;
  options.refresh = 3;
  options.noread = 1;
  options.datecomp = 1;
  options.keyword = "k";
  options.authorize = "0A1B";
  options.htmlrss = 1;
  options.regexpr = "r";
  options.encflag = 1;
  options.entojp = 1;
  options.linkop = 1;
  options.clone = "http://clone/";

  TSiteList from;
  from.Options() = options;
  TSiteList to;
  datafile::MoveChannelFields(from, to);
  EXPECT_EQ(to.Options(), options);
  datafile::ClearChannelFields(to);
  EXPECT_EQ(to.Options(), ChannelOptions{});
}

TEST(ChannelFieldsTest, KeysAndOldElementsAreUniqueAndLowerCase) {
  std::set<std::string_view> keys;
  std::set<std::string_view> elements;
  for (const ChannelField& field : kChannelFields) {
    EXPECT_TRUE(keys.insert(field.key).second) << field.key;
    for (char c : std::string(field.key) + std::string(field.legacyElement)) EXPECT_FALSE(c >= 'A' && c <= 'Z');
    EXPECT_EQ(datafile::ChannelFieldOfKey(field.key), &field);
    if (!field.legacyElement.empty()) {
      EXPECT_TRUE(elements.insert(field.legacyElement).second) << field.key;
      EXPECT_EQ(datafile::ChannelFieldOfElement(field.legacyElement), &field);
    }
  }
  EXPECT_EQ(datafile::ChannelFieldOfKey("title"), nullptr);
  EXPECT_EQ(datafile::ChannelFieldOfElement(""), nullptr);
}

}  // namespace
}  // namespace store::testing
