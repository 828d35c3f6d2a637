// SPDX-License-Identifier: MIT
// A document is read whole, away from the channels (on a fetch worker), and merged later:
// the channel ends as if the reader had handed each item to the merge as it went, also
// where the merge stops early.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "formats/FeedTestSupport.h"
#include "formats/feeds/FeedResult.h"
#include "formats/feeds/ParsedFeed.h"
#include "text/Literal.h"

namespace formats::testing {
namespace {

using text::J;

// Four entries, newest first, dated in May; the feed's own date comes before them and its
// title after them.
const std::string kAtomFeedTitleLast =
    "<feed xmlns=\"http://www.w3.org/2005/Atom\"><updated>2024-05-01T00:00:00Z</updated>"
    "<entry><title>e4</title><link href=\"http://site/4\"/><updated>2024-05-13T00:00:00Z</updated></entry>"
    "<entry><title>e3</title><link href=\"http://site/3\"/><updated>2024-05-12T00:00:00Z</updated></entry>"
    "<entry><title>e2</title><link href=\"http://site/2\"/><updated>2024-05-11T00:00:00Z</updated></entry>"
    "<entry><title>e1</title><link href=\"http://site/1\"/><updated>2024-05-10T00:00:00Z</updated></entry>"
    "<title>\xe3\x83\x9d\xe8\xa1\xa8</title></feed>";

class ReadThenMerge : public FeedFixture, public ::testing::Test {};

TEST_F(ReadThenMerge, AMergeThatStopsEndsWithTheHeaderOfThatPoint) {
  store::TTreeNodeExt* node = AddChannel();
  ASSERT_EQ(Update(node, kAtomFeedTitleLast), FeedResult::kNewItems);
  const store::TSiteList& channel = ChannelOf(node);
  // Read to the end: the feed's own date and its title.
  EXPECT_EQ(channel.Site.modified, Day(2024, 5, 1, kTestZoneHours));
  EXPECT_EQ(channel.Site.title, J("ポ表"));

  // All known now: the merge stops at the third entry, before the feed's title and
  // before the feed's date would replace what the entries gave the header (nothing newer
  // than the moment of reading, which the header starts with).
  ASSERT_EQ(Update(node, kAtomFeedTitleLast), FeedResult::kUnchanged);
  EXPECT_EQ(channel.Site.modified, TestNow());
  EXPECT_EQ(channel.Site.title, "");
  EXPECT_EQ(channel.Count(), 4u);
}

TEST_F(ReadThenMerge, TheMergeSeesTheHeaderAsTheReaderHadBuiltIt) {
  // A queued enclosure is labelled with the channel's title, or with the header's while
  // the channel has none: the first entry comes before the feed's title, the last after.
  FeedServices services = Services();
  services.Media.PodhallInstalled = true;
  FeedProcessor podhall(services);
  store::TTreeNodeExt* node = AddChannel();
  ChannelOf(node).encflag = 1;
  const std::string titleBetween =
      "<feed xmlns=\"http://www.w3.org/2005/Atom\">"
      "<entry><title>e4</title><link href=\"http://site/4\"/><link rel=\"enclosure\" href=\"http://site/4.mp3\"/>"
      "</entry><title>\xe3\x83\x9d\xe8\xa1\xa8</title>"
      "<entry><title>e1</title><link href=\"http://site/1\"/><link rel=\"enclosure\" href=\"http://site/1.mp3\"/>"
      "</entry></feed>";
  ASSERT_EQ(podhall.ProcessFeedDocument(node, lastOutNode, titleBetween, {}, FeedMode::kUpdate, false, {}),
            FeedResult::kNewItems);
  ASSERT_EQ(media.Size(), 2u);
  // Newest first: the entry read last was queued last.
  EXPECT_EQ(media.Entries()[0], "http://site/1.mp3\t" + J("ポ表"));
  EXPECT_EQ(media.Entries()[1], "http://site/4.mp3\t");
}

TEST_F(ReadThenMerge, ReadingTouchesNoSharedStateAndGivesTheSameOnEveryThread) {
  const FeedReading reading{settings, "http://site/feed", TestNow(), ZoneRules::Fixed(kTestZoneHours * 60)};
  const std::vector<std::string> documents{
      kAtomFeedTitleLast,
      "<rss version=\"2.0\"><channel><title>" + std::string("\xe3\x82\xbd") +
          "</title><item><title>a</title><pubDate>not a date</pubDate></item><item><title>b</title></item></channel>"
          "</rss>",
      R"({"version": "https://jsonfeed.org/version/1.1", "title": "j", "items": [{"id": "1", "title": "x"}]})",
      "<rss><channel><title>broken</title>",
      "<opml version=\"1.1\"><body><outline text=\"a\" xmlUrl=\"http://a/\"/></body></opml>",
  };
  std::vector<ParsedFeed> here;
  for (const std::string& document : documents) here.push_back(ReadFeedDocument(document, reading));
  EXPECT_EQ(here[0].Items.size(), 4u);
  // Undated items get dates just before the moment of reading, in document order.
  ASSERT_EQ(here[1].Items.size(), 2u);
  EXPECT_LT(here[1].Items[1].modified, here[1].Items[0].modified);
  EXPECT_LT(here[1].Items[0].modified, TestNow());
  EXPECT_EQ(here[2].DocumentKind, ParsedFeed::Kind::kFeed);
  EXPECT_EQ(here[3].Failure, FeedResult::kBadXml);
  EXPECT_NE(here[3].ParseError.ErrorCode, 0);
  EXPECT_EQ(here[4].DocumentKind, ParsedFeed::Kind::kOpml);

  // Every document read on threads of their own at the same time.
  std::vector<ParsedFeed> there(documents.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < documents.size(); ++i) {
    threads.emplace_back([&, i] { there[i] = ReadFeedDocument(documents[i], reading); });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < documents.size(); ++i) {
    EXPECT_EQ(there[i].Failure, here[i].Failure) << i;
    EXPECT_EQ(there[i].Header, here[i].Header) << i;
    EXPECT_EQ(there[i].Items, here[i].Items) << i;
    EXPECT_EQ(there[i].ParseError.ErrorCode, here[i].ParseError.ErrorCode) << i;
  }
}

}  // namespace
}  // namespace formats::testing
