// SPDX-License-Identifier: MIT
// The rows of the account service's list beside the tree, from small OPML lists.
#include <gtest/gtest.h>

#include <memory>

#include "store/ChannelStore.h"
#include "store/TSiteList.h"
#include "sync/AccountList.h"
#include "text/Convert.h"

namespace syncing {
namespace {

using store::TTreeNodeExt;

const std::string kBase = "http://127.0.0.1:8080/api/";

std::string Sjis(const std::string& utf8) {
  return text::Utf8ToSjis(utf8);
}

// The service's answer: one outline wrapping everything, subscriptions at the top of it
// and inside folder outlines.
std::string Opml(const std::string& outlines) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><opml version=\"1.0\"><head><title>t</title></head><body>"
         "<outline title=\"Subscriptions\">" +
         outlines + "</outline></body></opml>";
}

std::string Subscription(const std::string& name, const std::string& id, const std::string& feed) {
  return "<outline title=\"" + name + "\" text=\"" + name + "\" htmlUrl=\"http://site/" + id + "\" xmlUrl=\"" + feed +
         "\" BloglinesSubId=\"" + id + "\"/>";
}

class AccountListTest : public ::testing::Test {
 protected:
  AccountListTest() {
    settings.BloglinesSync = true;
    settings.BloglinesServiceBase = kBase;
  }

  TTreeNodeExt* Channel(TTreeNodeExt* parent, const std::string& caption, const std::string& rdfurl) {
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = rdfurl;
    list->Site.link = "http://link/" + caption;
    return store.Tree().AddChild(parent, caption, store::NodeKind::kChannel, std::move(list));
  }

  std::vector<SyncRow> Rows(const std::string& opml) {
    std::optional<formats::TXMLList> list = LoadSubscriptionList(xml, opml);
    EXPECT_TRUE(list.has_value());
    return list ? AccountRows(*list, store) : std::vector<SyncRow>{};
  }

  static std::vector<std::string> Captions(const std::vector<SyncRow>& rows) {
    std::vector<std::string> captions;
    for (const SyncRow& row : rows) captions.push_back(std::to_string(row.picture) + ":" + row.caption);
    return captions;
  }

  settings::Settings settings;
  store::ChannelStore store{settings};
  formats::XmlContext xml;
};

TEST_F(AccountListTest, LocalOnlyChannelsFirstThenNewSubscriptionsThenRegisteredOnes) {
  TTreeNodeExt* root = store.Tree().RootNode();
  TTreeNodeExt* group = store.Tree().AddChild(root, "G", store::NodeKind::kGroup);
  Channel(root, "held", kBase + "getitems?s=2");
  TTreeNodeExt* gone = Channel(group, "gone", kBase + "getitems?s=99");
  Channel(root, "ordinary", "http://plain/rss");  // not read through the service: never a row
  const std::vector<SyncRow> rows = Rows(
      Opml(Subscription("one", "1", "http://f/1") + Subscription("two", "2", "http://f/2") +
           "<outline title=\"Folder\" text=\"Folder\">" + Subscription("three", "3", "http://f/3") + "</outline>"));
  EXPECT_EQ(Captions(rows), (std::vector<std::string>{"5:gone", "2:one", "2:three", "4:two"}));
  // The unlisted channel: its node, its group, its own addresses.
  EXPECT_EQ(rows[0].node, gone);
  EXPECT_EQ(rows[0].column2, "G");
  EXPECT_EQ(rows[0].site, "http://link/gone");
  EXPECT_EQ(rows[0].feed, kBase + "getitems?s=99");
  // A subscription: the item address built from its id, its site and its own feed.
  EXPECT_EQ(rows[1].column2, "");
  EXPECT_EQ(rows[1].site, "http://site/1");
  EXPECT_EQ(rows[1].feed, kBase + "getitems?s=1");
  EXPECT_EQ(rows[1].other, "http://f/1");
  // Inside a folder: the folder is its group.
  EXPECT_EQ(rows[2].column2, "Folder");
  EXPECT_EQ(ColourOf(rows[0].picture), RowColour::kRed);
  EXPECT_EQ(ColourOf(rows[3].picture), RowColour::kGrey);
  EXPECT_EQ(ColourOf(rows[1].picture), RowColour::kNormal);
}

TEST_F(AccountListTest, ChannelsOfTheSameSubscriptionShareOneRowAndTakeItsFeedAddress) {
  TTreeNodeExt* root = store.Tree().RootNode();
  TTreeNodeExt* first = Channel(root, "a", kBase + "getitems?s=Ab5");
  // The lookup ignores case...
  TTreeNodeExt* second = Channel(root, "b", kBase + "getitems?s=ab5");
  // ...but the address test does not: this one is an ordinary feed.
  TTreeNodeExt* third = Channel(root, "c", kBase + "GETITEMS?s=Ab5");
  const std::vector<SyncRow> rows = Rows(Opml(Subscription("five", "Ab5", "http://own/5")));
  EXPECT_EQ(Captions(rows), (std::vector<std::string>{"4:five"}));
  EXPECT_EQ(first->Data()->clone, "http://own/5");
  EXPECT_EQ(second->Data()->clone, "http://own/5");
  EXPECT_EQ(third->Data()->clone, "");
  EXPECT_TRUE(store.DataModified());
}

struct OutlineCase {
  const char* name;
  std::string outline;
  size_t rows;
};

class AccountOutlineTest : public AccountListTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(AccountOutlineTest, OnlyANamedSubscriptionWithAnIdAndAFeedAddressIsARow) {
  EXPECT_EQ(Rows(Opml(GetParam().outline)).size(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, AccountOutlineTest,
    ::testing::Values(OutlineCase{"Complete", Subscription("n", "1", "http://f/"), 1},
                      OutlineCase{"NoId", "<outline title=\"n\" xmlUrl=\"http://f/\"/>", 0},
                      OutlineCase{"EmptyId", "<outline title=\"n\" xmlUrl=\"http://f/\" BloglinesSubId=\"\"/>", 0},
                      OutlineCase{"NoXmlUrl", "<outline title=\"n\" BloglinesSubId=\"1\"/>", 0},
                      OutlineCase{"EmptyXmlUrl", "<outline title=\"n\" xmlUrl=\"\" BloglinesSubId=\"1\"/>", 1},
                      OutlineCase{"EmptyName", "<outline title=\"\" xmlUrl=\"http://f/\" BloglinesSubId=\"1\"/>", 0},
                      OutlineCase{"TextBeforeTitle",
                                  "<outline text=\"t\" title=\"\" xmlUrl=\"http://f/\" BloglinesSubId=\"1\"/>", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountListTest, ANameTheServiceCutInsideACharacterIsRepaired) {
  // "あいう" with the last byte missing: not UTF-8 any more, so the document does not load.
  const std::string cut = "\xE3\x81\x82\xE3\x81\x84\xE3\x81";
  const std::vector<SyncRow> rows =
      Rows(Opml("<outline title=\"" + cut + "\" htmlUrl=\"http://h/\" xmlUrl=\"http://f/\" BloglinesSubId=\"1\"/>"));
  ASSERT_EQ(rows.size(), 1u);
  // The broken character and one more make room for the ellipsis.
  EXPECT_EQ(rows[0].caption, Sjis("あ…"));
}

TEST_F(AccountListTest, MarkingAgainKeepsTheOrderAndBringsTheTreeUpToDate) {
  TTreeNodeExt* root = store.Tree().RootNode();
  TTreeNodeExt* unlisted = Channel(root, "unlisted", kBase + "getitems?s=9");
  std::vector<SyncRow> rows =
      Rows(Opml(Subscription("one", "1", "http://f/1") + Subscription("two", "2", "http://f/2")));
  EXPECT_EQ(Captions(rows), (std::vector<std::string>{"5:unlisted", "2:one", "2:two"}));

  // "two" is registered, the unlisted channel deleted, a new unlisted one appears.
  Channel(root, "two", kBase + "getitems?s=2");
  store.DeleteNode(unlisted);
  Channel(root, "another", kBase + "getitems?s=8");
  RemarkAccountRows(rows, store);
  EXPECT_EQ(Captions(rows), (std::vector<std::string>{"5:another", "2:one", "4:two"}));
}

TEST_F(AccountListTest, ServiceOffMeansNoChannelIsReadThroughIt) {
  Channel(store.Tree().RootNode(), "held", kBase + "getitems?s=1");
  settings.BloglinesSync = false;
  EXPECT_EQ(Captions(Rows(Opml(Subscription("one", "1", "http://f/1")))), (std::vector<std::string>{"2:one"}));
}

}  // namespace
}  // namespace syncing
