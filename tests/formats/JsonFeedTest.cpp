// SPDX-License-Identifier: MIT
// JSON Feed documents through feed processing into a channel: the fields each member
// fills, the documents that are read and those that are not, and the merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/DocumentText.h"
#include "formats/FeedTestSupport.h"
#include "formats/xml/XmlLoader.h"
#include "platform/JsonDocument.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace formats::testing {
namespace {

using store::TSiteRecord;
using text::J;

std::string JsonFeed(const std::string& items, const std::string& version = "1.1") {
  return "{\"version\": \"https://jsonfeed.org/version/" + version + "\", \"title\": \"C\", \"items\": [" + items +
         "]}";
}

// Each test reads its document through the full feed update into a channel it adds first, so the
// records come out as feed processing stores them.
class JsonFeedItems : public FeedFixture, public ::testing::Test {
 protected:
  // Adds a new channel on every call, overwriting node_, and runs the update on it. The update's
  // result is ignored, so callers check Count() to see whether the document was read.
  const store::TSiteList& Read(const std::string& items) {
    node_ = AddChannel();
    Update(node_, JsonFeed(items));
    return ChannelOf(node_);
  }
  // The channel of the last Read, or one a test adds itself. It stays null until one of them sets
  // it.
  store::TTreeNodeExt* node_ = nullptr;
};

// One item, one field.
struct FieldCase {
  const char* name;
  const char* item;  // one JSON object, UTF-8
  // A pointer to member that picks which string of the stored record a case compares, so one table
  // covers link, enclose, creator, category, desc, en_cd, pubdate and title.
  std::string TSiteRecord::*field;
  const char* expected;  // UTF-8
};

class JsonFeedItemField : public JsonFeedItems, public ::testing::WithParamInterface<FieldCase> {};

// Each case's single object goes into a fresh feed. The test asserts exactly one record, printing
// the parse error's reason if there is none, before it compares the chosen field.
TEST_P(JsonFeedItemField, Reads) {
  const store::TSiteList& channel = Read(GetParam().item);
  ASSERT_EQ(channel.Count(), 1u) << xml.ParseError.Reason;
  // The expectation is written in UTF-8 and passed through J before the comparison. Characters
  // outside code page 932 appear in the expectations as numeric references, such as &#128512;.
  EXPECT_EQ(channel.ItemAt(0)->*GetParam().field, J(GetParam().expected));
}

// An untitled item whose content_text runs to 46 kana. The expected title keeps the first 33 of
// them and appends "..." after them.
constexpr const char* kLongContentText =
    R"({"id": "x", "content_text": "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"})";

// These cases fix the precedence rules. For the link, url comes first, then external_url, then an
// id only when it is a web address; the first attachment with a string url is used when the item
// has none. A tag id, a number id or a url that is not a string gives no link. Authors join with
// ", " and beat author. Tags join, skipping non-strings and empty ones. content_text (entities
// decoded) beats summary for desc, and content_html goes to en_cd with its own entities kept.
// date_published beats date_modified and is kept as written.
INSTANTIATE_TEST_SUITE_P(
    JsonFeed, JsonFeedItemField,
    ::testing::Values(
        FieldCase{"UrlIsLink", R"({"id": "1", "url": "http://e.jp/1", "title": "t"})", &TSiteRecord::link,
                  "http://e.jp/1"},
        FieldCase{"ExternalUrlWithoutUrl", R"({"id": "1", "external_url": "http://other.jp/x", "title": "t"})",
                  &TSiteRecord::link, "http://other.jp/x"},
        FieldCase{"UrlBeatsExternalUrl",
                  R"({"id": "1", "external_url": "http://other.jp/x", "url": "http://e.jp/1", "title": "t"})",
                  &TSiteRecord::link, "http://e.jp/1"},
        FieldCase{"WebAddressIdWithoutUrl", R"({"id": "https://e.jp/2", "title": "t"})", &TSiteRecord::link,
                  "https://e.jp/2"},
        FieldCase{"TagIdIsNoLink", R"({"id": "tag:e.jp,2024:3", "title": "t"})", &TSiteRecord::link, ""},
        FieldCase{"NumberIdIsNoLink", R"({"id": 3, "title": "t"})", &TSiteRecord::link, ""},
        FieldCase{"UrlOfAnotherKindIsNone", R"({"id": "1", "url": 5, "title": "t"})", &TSiteRecord::link, ""},
        FieldCase{"AttachmentIsEnclosure",
                  R"({"id": "1", "url": "http://e.jp/1", "title": "t", "attachments": [{"url": "http://e.jp/a.mp3",
                      "mime_type": "audio/mpeg", "size_in_bytes": 1234567, "duration_in_seconds": 61}]})",
                  &TSiteRecord::enclose, "http://e.jp/a.mp3"},
        FieldCase{"AttachmentIsLinkWithoutUrl",
                  R"({"id": "tag:1", "title": "t", "attachments": [{"url": "http://e.jp/a.mp3"}]})", &TSiteRecord::link,
                  "http://e.jp/a.mp3"},
        FieldCase{"FirstAttachmentIsEnclosure",
                  R"({"id": "1", "title": "t", "attachments": [{"url": "a.jpg"}, {"url": "b.mp3"}]})",
                  &TSiteRecord::enclose, "a.jpg"},
        FieldCase{"AttachmentWithoutAddressSkipped",
                  R"({"id": "1", "title": "t", "attachments": [{"mime_type": "audio/mpeg"}, 7, {"url": "b.mp3"}]})",
                  &TSiteRecord::enclose, "b.mp3"},
        FieldCase{"AuthorsOfVersion11Joined",
                  R"({"id": "1", "title": "t", "authors": [{"name": "髙橋"}, {"url": "http://x"}, {"name": " B "}]})",
                  &TSiteRecord::creator, "髙橋, B"},
        FieldCase{"AuthorOfVersion10", R"({"id": "1", "title": "t", "author": {"name": "著者", "url": "http://a"}})",
                  &TSiteRecord::creator, "著者"},
        FieldCase{"AuthorsBeatAuthor",
                  R"({"id": "1", "title": "t", "author": {"name": "old"}, "authors": [{"name": "new"}]})",
                  &TSiteRecord::creator, "new"},
        FieldCase{"AuthorWithoutNamedAuthors",
                  R"({"id": "1", "title": "t", "author": {"name": "old"}, "authors": [{"url": "http://a"}]})",
                  &TSiteRecord::creator, "old"},
        FieldCase{"TagsJoined", R"({"id": "1", "title": "t", "tags": ["技術", 3, "ニュース", ""]})",
                  &TSiteRecord::category, "技術, ニュース"},
        FieldCase{"ContentHtmlIsContentMarkup",
                  R"({"id": "1", "title": "t", "content_html": "<p>本文 &amp; &#60;b&#62; 😀</p>"})",
                  &TSiteRecord::en_cd, "<p>本文 &amp; &#60;b&#62; &#128512;</p>"},
        FieldCase{"ContentHtmlIsNoDescription", R"({"id": "1", "title": "t", "content_html": "<p>x</p>"})",
                  &TSiteRecord::desc, ""},
        FieldCase{"ContentTextIsDescription", R"({"id": "1", "title": "t", "content_text": "a &amp; b\nc"})",
                  &TSiteRecord::desc, "a & b\nc"},
        FieldCase{"SummaryIsDescriptionWithoutContentText",
                  R"({"id": "1", "title": "t", "summary": "要約", "content_html": "<p>x</p>"})", &TSiteRecord::desc,
                  "要約"},
        FieldCase{"ContentTextBeatsSummary", R"({"id": "1", "title": "t", "summary": "要約", "content_text": "本文"})",
                  &TSiteRecord::desc, "本文"},
        FieldCase{"DatePublishedIsDate",
                  R"({"id": "1", "title": "t", "date_modified": "2024-05-21T00:00:00Z",
                      "date_published": "2024-05-20T10:30:00.25+05:30"})",
                  &TSiteRecord::pubdate, "2024-05-20T10:30:00.25+05:30"},
        FieldCase{"DateModifiedWithoutDatePublished",
                  R"({"id": "1", "title": "t", "date_modified": "2024-05-21T00:00:00Z"})", &TSiteRecord::pubdate,
                  "2024-05-21T00:00:00Z"},
        FieldCase{"MarkupInTitleStripped", R"({"id": "1", "title": "<b>x</b> &amp; y\r\n "})", &TSiteRecord::title,
                  "x & y"},
        FieldCase{"JapaneseTitle", R"({"id": "1", "title": "日本語の見出し ①髙 ｶﾅ"})", &TSiteRecord::title,
                  "日本語の見出し ①髙 ｶﾅ"},
        FieldCase{"EscapedJapaneseTitle", R"({"id": "1", "title": "\u65e5\u672c\u8a9e\u301c"})", &TSiteRecord::title,
                  "日本語～"},
        FieldCase{"CharactersOutsideCodePage932", R"({"id": "1", "title": "café \ud83d\ude00 Ω"})", &TSiteRecord::title,
                  "caf&#233; &#128512; Ω"},
        FieldCase{"ControlCharactersDropped", R"({"id": "1", "title": "a\u0000b\u0007c"})", &TSiteRecord::title, "abc"},
        FieldCase{"TitleFromLongContentText", kLongContentText, &TSiteRecord::title,
                  "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ..."},
        FieldCase{"TitleFromContentHtml", R"({"id": "1", "content_html": "<p>Hello\r\n world</p>"})",
                  &TSiteRecord::title, "Hello world"},
        FieldCase{"TitleFromSummary", R"({"id": "1", "summary": "<i>要約</i>だけ"})", &TSiteRecord::title, "要約だけ"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The dates are read as the Atom dates are: an instant with an offset or "Z" moves into
// the local zone (nine hours east here), and a fraction of a second is dropped.
struct DateCase {
  // The name the case is reported under.
  const char* name;
  // Member text spliced into an object after "id" and "title", so it must not end in a comma.
  const char* dates;  // the date members of one item
  // The record's modified value, written with Day as a local time nine hours east of UTC.
  double expected;
};

class JsonFeedDate : public JsonFeedItems, public ::testing::WithParamInterface<DateCase> {};

// EXPECT_DOUBLE_EQ is used because modified is a floating day count.
TEST_P(JsonFeedDate, IsReadIntoTheLocalZone) {
  const store::TSiteList& channel = Read(std::string(R"({"id": "1", "title": "t", )") + GetParam().dates + "}");
  ASSERT_EQ(channel.Count(), 1u);
  EXPECT_DOUBLE_EQ(channel.ItemAt(0)->modified, GetParam().expected);
}

// Worked cases: "10:30+05:30" is 05:00 UTC, which is 14:00 here. "10:00-04:00" is 14:00 UTC, which
// is 23:00 here. Lower-case "t" and "z" are accepted, so "10:00z" gives 19:00. A "+09:00" offset
// is already local and stays as written.
INSTANTIATE_TEST_SUITE_P(
    JsonFeed, JsonFeedDate,
    ::testing::Values(
        DateCase{"Utc", R"("date_published": "2024-05-20T01:02:03Z")", Day(2024, 5, 20, 10, 2, 3)},
        DateCase{"FractionDropped", R"("date_published": "2024-05-20T01:02:03.999Z")", Day(2024, 5, 20, 10, 2, 3)},
        DateCase{"HalfHourOffset", R"("date_published": "2024-05-20T10:30:00+05:30")", Day(2024, 5, 20, 14, 0)},
        DateCase{"WestOfUtc", R"("date_published": "2024-05-20T10:00:00-04:00")", Day(2024, 5, 20, 23, 0)},
        DateCase{"LowerCaseSeparators", R"("date_published": "2024-05-20t10:00:00z")", Day(2024, 5, 20, 19, 0)},
        DateCase{"ModifiedWhenNotPublished", R"("date_modified": "2024-05-20T00:00:00+09:00")", Day(2024, 5, 20)},
        DateCase{"PublishedBeatsModified",
                 R"("date_modified": "2024-05-21T00:00:00+09:00", "date_published": "2024-05-20T00:00:00+09:00")",
                 Day(2024, 5, 20)}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// The text that could not be read stays in pubdate. modified gets a value below TestNow() but
// within 1e-6 of it, which is less than a tenth of a second when counted in days.
TEST_F(JsonFeedItems, AnUnreadableDateKeepsItsTextAndGetsASyntheticDate) {
  const store::TSiteList& channel = Read(R"({"id": "1", "title": "t", "date_published": "yesterday"})");
  ASSERT_EQ(channel.Count(), 1u);
  EXPECT_EQ(channel.ItemAt(0)->pubdate, "yesterday");
  EXPECT_LT(channel.ItemAt(0)->modified, TestNow());
  EXPECT_GT(channel.ItemAt(0)->modified, TestNow() - 1e-6);
}

// An untitled item without text is listed by what identifies it: the end of its address,
// else its date, else its id. One that has not even an id (the format requires one) has
// nothing to be known by and is dropped.
TEST_F(JsonFeedItems, UntitledItemWithoutTextIsTitledByItsIdentity) {
  // The five items are titled by the end of their url ("ep1.mp3"), by their date text, and by
  // their id. The one with neither id nor title is dropped, and the titled one is kept as it is.
  const store::TSiteList& channel =
      Read(R"({"id": "1", "url": "http://e.jp/podcast/ep1.mp3"}, {"id": "tag:e.jp,2024:2", "date_published": )"
           R"("2024-05-20T10:00:00+09:00"}, {"id": "tag:e.jp,2024:3"}, {"tags": ["x"]}, {"id": "4", "title": "kept"})");
  ASSERT_EQ(channel.Count(), 4u);
  std::vector<std::string> titles;
  for (const auto& item : channel.Items()) titles.push_back(item->title);
  // The titles are sorted so the check does not depend on the order the channel lists its records
  // in.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"2024-05-20T10:00:00+09:00", "ep1.mp3", "kept", "tag:e.jp,2024:3"}));
}

// What SupportTags keeps of an item's texts, and that an item with only its text is
// listed under a title cut from it whatever is kept.
struct SupportTagsCase {
  const char* name;
  // The SupportTags setting the case runs with.
  int supportTags;
  const char* item;
  // The expected desc, en_cd and title, all written in UTF-8 and passed through J.
  const char* desc;
  const char* en_cd;
  const char* title;
};

class JsonFeedSupportTags : public JsonFeedItems, public ::testing::WithParamInterface<SupportTagsCase> {};

// The setting has to be made before Read, because Read runs the whole update at once.
TEST_P(JsonFeedSupportTags, KeepsTheTextsOfItsLevel) {
  settings.SupportTags = GetParam().supportTags;
  const store::TSiteList& channel = Read(GetParam().item);
  ASSERT_EQ(channel.Count(), 1u);
  EXPECT_EQ(channel.ItemAt(0)->desc, J(GetParam().desc));
  EXPECT_EQ(channel.ItemAt(0)->en_cd, J(GetParam().en_cd));
  EXPECT_EQ(channel.ItemAt(0)->title, J(GetParam().title));
}

// Level 0 keeps neither desc nor en_cd, level 1 keeps the summary as desc, and level 2 also keeps
// content_html in en_cd. An item with only content_html or only content_text is still titled from
// that text at every level. At level 1 an item with only html keeps no desc, because the html is
// no description.
INSTANTIATE_TEST_SUITE_P(
    JsonFeed, JsonFeedSupportTags,
    ::testing::Values(
        SupportTagsCase{"TitleOnly", 0, R"({"id": "1", "title": "t", "summary": "s", "content_html": "<p>c</p>"})", "",
                        "", "t"},
        SupportTagsCase{"Description", 1, R"({"id": "1", "title": "t", "summary": "s", "content_html": "<p>c</p>"})",
                        "s", "", "t"},
        SupportTagsCase{"Content", 2, R"({"id": "1", "title": "t", "summary": "s", "content_html": "<p>c</p>"})", "s",
                        "<p>c</p>", "t"},
        SupportTagsCase{"ThinHtmlNotKept", 0, R"({"id": "1", "content_html": "<p>only html</p>"})", "", "",
                        "only html"},
        SupportTagsCase{"ThinHtmlAboveDescription", 1, R"({"id": "1", "content_html": "<p>only html</p>"})", "", "",
                        "only html"},
        SupportTagsCase{"ThinTextNotKept", 0, R"({"id": "1", "content_text": "only text"})", "", "", "only text"}),
    [](const ::testing::TestParamInfo<SupportTagsCase>& info) { return std::string(info.param.name); });

// A feed with an empty items array still fills the header, and the update reports kUnchanged. The
// title loses only its trailing blank, so the leading one stays. The description keeps its markup.
// The authors join as item authors do. feed_url is not taken for rdfurl.
TEST_F(JsonFeedItems, TheFeedFillsTheChannelHeader) {
  store::TTreeNodeExt* node = AddChannel();
  EXPECT_EQ(Update(node, R"({"version": "https://jsonfeed.org/version/1.1", "title": " 日本のブログ ",
      "home_page_url": "http://blog.example.jp/", "feed_url": "http://blog.example.jp/feed.json",
      "description": "毎日の<b>記録</b>", "authors": [{"name": "髙橋"}, {"name": "Sato"}], "items": []})"),
            FeedResult::kUnchanged);
  const TSiteRecord& site = ChannelOf(node).Site;
  EXPECT_EQ(site.title, J(" 日本のブログ"));
  EXPECT_EQ(site.link, "http://blog.example.jp/");
  EXPECT_EQ(site.desc, J("毎日の<b>記録</b>"));
  EXPECT_EQ(site.creator, J("髙橋, Sato"));
  // The channel keeps the address it is fetched from, whatever the feed calls itself.
  EXPECT_EQ(site.rdfurl, "http://example.com/feed.xml");

  // A version 1 feed whose only header member is author: creator comes from that single author
  // object.
  store::TTreeNodeExt* old = AddChannel("http://host/dir/feed.json");
  EXPECT_EQ(Update(old, R"({"version": "https://jsonfeed.org/version/1", "author": {"name": "一人"}})"),
            FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(old).Site.creator, J("一人"));
  // Without a home page the channel points at the folder of its address, as any feed does.
  EXPECT_EQ(ChannelOf(old).Site.link, "http://host/dir/");
  // A feed named in Japanese keeps its folder whole: "表" ends in the byte of "\\".
  store::TTreeNodeExt* japanese = AddChannel(J("http://host/ソ/表"));
  // The third channel's address ends in a kanji, and its folder part is what the link must keep.
  EXPECT_EQ(Update(japanese, R"({"version": "https://jsonfeed.org/version/1", "author": {"name": "x"}})"),
            FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(japanese).Site.link, J("http://host/ソ/"));
}

// A JSON Feed and an RSS 2.0 document that carry the same things give the same records,
// byte for byte: Japanese text, characters code page 932 lacks, dates, authors, categories,
// enclosures, content markup and an item that has only its text.
TEST_F(JsonFeedItems, GivesTheRecordsAnRssDocumentGives) {
  // Both channels are added with the same address, so anything taken from the address is equal on
  // both sides. Only what each document carries can make them differ.
  store::TTreeNodeExt* rss = AddChannel("http://news.example.jp/feed");
  ASSERT_EQ(Update(rss, R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:content="http://purl.org/rss/1.0/modules/content/">
<channel><title>日本のニュース</title><link>http://news.example.jp/</link><description>毎日の記事 😀</description>
<item><title>見出し😀 café ①</title><link>http://news.example.jp/1</link><description>要約の文</description>
<content:encoded><![CDATA[<p>本文① &amp; 🍣</p>]]></content:encoded><dc:date>2024-05-20T10:30:00.5+05:30</dc:date>
<dc:creator>髙橋</dc:creator><category>技術</category><enclosure url="http://news.example.jp/1.mp3"/></item>
<item><description>題のない項目の本文です。</description></item>
</channel></rss>)"),
            FeedResult::kNewItems);
  store::TTreeNodeExt* json = AddChannel("http://news.example.jp/feed");
  ASSERT_EQ(Update(json, R"({"version": "https://jsonfeed.org/version/1.1", "title": "日本のニュース",
  "home_page_url": "http://news.example.jp/", "description": "毎日の記事 \ud83d\ude00", "items": [
  {"id": "1", "url": "http://news.example.jp/1", "title": "見出し😀 café ①", "summary": "要約の文",
   "content_html": "<p>本文① &amp; 🍣</p>", "date_published": "2024-05-20T10:30:00.5+05:30",
   "authors": [{"name": "髙橋"}], "tags": ["技術"],
   "attachments": [{"url": "http://news.example.jp/1.mp3", "mime_type": "audio/mpeg", "size_in_bytes": 100}]},
  {"id": "2", "content_text": "題のない項目の本文です。"}]})"),
            FeedResult::kNewItems);
  // DescribeChannel renders every record of a channel, so this compares them field for field.
  EXPECT_EQ(DescribeChannel(ChannelOf(json)), DescribeChannel(ChannelOf(rss)));
}

// The three items are known by a link, by a tag id with no link, and by text alone. The second
// reading adds nothing and reports kUnchanged.
TEST_F(JsonFeedItems, ReadingTheSameDocumentAgainChangesNothing) {
  node_ = AddChannel();
  const std::string feed = JsonFeed(R"({"id": "1", "url": "http://e.jp/1", "title": "a"},
      {"id": "tag:2", "title": "b"}, {"id": "3", "content_text": "only text"})");
  EXPECT_EQ(Update(node_, feed), FeedResult::kNewItems);
  EXPECT_EQ(ChannelOf(node_).Count(), 3u);
  EXPECT_EQ(Update(node_, feed), FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(node_).Count(), 3u);
  // Reading the document again does not mark anything read, so all three items stay unread.
  EXPECT_EQ(node_->UnreadTotal(), 3);
}

// Items without a link are known by their text, as thin RSS items are: two whose texts
// begin alike stay two, and each is added once.
TEST_F(JsonFeedItems, LinklessItemsAreKnownByTheirText) {
  // Both texts share an 80-character prefix of "a" and differ only in their last character. That
  // is longer than a cut title, so both get the same title, as the assertion below checks.
  const std::string common(80, 'a');
  const std::string feed = JsonFeed(R"({"id": "tag:1", "content_text": ")" + common + R"(1"},
      {"id": "tag:2", "content_text": ")" +
                                    common + R"(2"})");
  node_ = AddChannel();
  Update(node_, feed);
  ASSERT_EQ(ChannelOf(node_).Count(), 2u);
  EXPECT_EQ(ChannelOf(node_).ItemAt(0)->title, ChannelOf(node_).ItemAt(1)->title);
  // The second update must find each stored item by its whole text, not by the shared title. A
  // lookup by title alone would merge the two or add a third.
  Update(node_, feed);
  EXPECT_EQ(ChannelOf(node_).Count(), 2u);
}

// An item with a title of its own and no link is known by its title: a changed text does
// not make it a second item.
TEST_F(JsonFeedItems, ALinklessItemWithItsOwnTitleIsKnownByItsTitle) {
  node_ = AddChannel();
  Update(node_, JsonFeed(R"({"id": "tag:1", "title": "own", "content_text": "first text"})"));
  // The second reading changes only content_text, so the stored item is found again by its title.
  Update(node_, JsonFeed(R"({"id": "tag:1", "title": "own", "content_text": "second text"})"));
  EXPECT_EQ(ChannelOf(node_).Count(), 1u);
}

// "old" is dropped by the 30-day age limit. "undated" carries no date and is not aged. "beyond the
// count" is left out because the limit of two is already met by the earlier items of the document.
TEST_F(JsonFeedItems, KeepLimitsApply) {
  settings.ItemMax = 2;
  settings.DateMax = 30;
  const store::TSiteList& channel = Read(R"(
      {"id": "1", "title": "new", "date_published": "2024-05-31T00:00:00+09:00"},
      {"id": "2", "title": "old", "date_published": "2024-01-01T00:00:00+09:00"},
      {"id": "3", "title": "undated"},
      {"id": "4", "title": "beyond the count"})");
  ASSERT_EQ(channel.Count(), 2u);
  EXPECT_EQ(channel.ItemAt(0)->title, "new");
  EXPECT_EQ(channel.ItemAt(1)->title, "undated");
}

TEST_F(JsonFeedItems, TheKeywordFilterApplies) {
  store::TTreeNodeExt* node = AddChannel();
  // Channel text fields hold the converted form, so the keyword is passed through J like every
  // expectation.
  ChannelOf(node).keyword = J("技術");
  Update(node, JsonFeed(R"({"id": "1", "title": "技術の話"}, {"id": "2", "title": "料理の話"})"));
  ASSERT_EQ(ChannelOf(node).Count(), 1u);
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->title, J("技術の話"));
}

// The file starts with a UTF-8 byte order mark. kRegisterFirst creates a channel under the root
// from the document itself: its caption is the feed title "C", its address is the file path, and
// the new node is reported through lastOutNode.
TEST_F(JsonFeedItems, RegistersANewChannelFromALocalFile) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "feed.json", "\xEF\xBB\xBF" + JsonFeed(R"({"id": "1", "title": "a"})"));
  store::TTreeNodeExt* root = store.Tree().RootNode();
  EXPECT_EQ(Register(root, dir / "feed.json", FeedMode::kRegisterFirst), FeedResult::kNewItems);
  store::TTreeNodeExt* created = root->FirstChild();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(lastOutNode, created);
  EXPECT_EQ(created->Caption(), "C");
  EXPECT_EQ(created->Kind(), store::NodeKind::kChannel);
  EXPECT_EQ(ChannelOf(created).Site.rdfurl, dir / "feed.json");
  EXPECT_EQ(root->ItemTotal(), 1);
}

// Which documents are read, and the report of those that are not: bytes that are no JSON
// Feed fail on the XML reader as any other document does; a JSON Feed that is broken is
// reported by the JSON reader, with the line where it broke.
enum class Report { kNone, kXml, kJson };

// Which FeedResult the update returns, how many records the channel ends with, and which reader's
// error the stored parse error must match.
struct DocumentCase {
  const char* name;
  std::string document;
  FeedResult result;
  size_t items;
  Report report;
};

class JsonFeedDocument : public FeedFixture, public ::testing::TestWithParam<DocumentCase> {};

// In every branch the error comes from the same fixture xml context the update wrote into.
TEST_P(JsonFeedDocument, IsReadOrReported) {
  const DocumentCase& document = GetParam();
  store::TTreeNodeExt* node = AddChannel();
  EXPECT_EQ(Update(node, document.document), document.result) << xml.ParseError.Reason;
  EXPECT_EQ(ChannelOf(node).Count(), document.items);
  switch (document.report) {
    case Report::kNone:
      EXPECT_EQ(xml.ParseError.ErrorCode, 0);
      break;
    case Report::kXml: {
      // A fresh context with no state left over from the update, so its error shows what the XML
      // reader alone reports for these bytes.
      XmlContext alone;
      const XmlLoad load = LoadXmlDocument(alone, document.document);
      ASSERT_FALSE(load);
      EXPECT_EQ(xml.ParseError.ErrorCode, alone.ParseError.ErrorCode);
      EXPECT_EQ(xml.ParseError.Reason, alone.ParseError.Reason);
      break;
    }
    case Report::kJson: {
      // The JSON reader is run again on the same bytes. The stored error must match its code and
      // line, and a broken feed must report a line of at least 1.
      const platform::JsonLoadResult load = platform::ParseJson(document.document);
      ASSERT_FALSE(load.document);
      EXPECT_EQ(xml.ParseError.ErrorCode, load.error.code);
      EXPECT_EQ(xml.ParseError.Line, load.error.line);
      EXPECT_GT(xml.ParseError.Line, 0);
      // The reader's reason is converted with DocumentText before it is compared, since the stored
      // reason is in the document's text form.
      EXPECT_EQ(xml.ParseError.Reason, DocumentText(load.error.reason));
      break;
    }
  }
}

const std::string kItem = R"({"id": "1", "title": "t"})";

// Returns that many empty arrays nested inside one another; Deep(2) is "[[]]". Placed as the
// member of an item, they add to the root object, the items array and the item object, so Deep(60)
// reaches depth 63 and Deep(70) reaches 73.
std::string Deep(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// A document is a JSON Feed only when it is an object whose version is a string naming a
// jsonfeed.org version address. http and https both count, escaped slashes are read as slashes,
// and any version number counts. Anything else fails as XML does. A JSON Feed that breaks is
// reported by the JSON reader: truncating at 60 bytes cuts it right after the "C" title, once the
// version is complete. A missing or non-array items member gives kUnchanged, and non-object items
// are skipped.
INSTANTIATE_TEST_SUITE_P(
    JsonFeed, JsonFeedDocument,
    ::testing::Values(
        DocumentCase{"Version11", JsonFeed(kItem), FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"Version10", JsonFeed(kItem, "1"), FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"LaterVersion", JsonFeed(kItem, "2"), FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"EarlyHttpVersion",
                     R"({"version": "http://jsonfeed.org/version/1", "items": [{"id": "1", "title": "t"}]})",
                     FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"EscapedSlashesInVersion",
                     R"({"version": "https:\/\/jsonfeed.org\/version\/1.1", "items": [{"id": "1", "title": "t"}]})",
                     FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"ByteOrderMarkAndWhitespace", "\xEF\xBB\xBF \r\n\t" + JsonFeed(kItem), FeedResult::kNewItems, 1,
                     Report::kNone},
        DocumentCase{"NoItems", R"({"version": "https://jsonfeed.org/version/1.1", "title": "C"})",
                     FeedResult::kUnchanged, 0, Report::kNone},
        DocumentCase{"ItemsNotAnArray",
                     R"({"version": "https://jsonfeed.org/version/1.1", "title": "C", "items": {"id": "1"}})",
                     FeedResult::kUnchanged, 0, Report::kNone},
        DocumentCase{"ItemsOfOtherKindsSkipped", JsonFeed(R"(1, "x", null, [], {"id": "1", "title": "t"})"),
                     FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"HugeNumbers",
                     JsonFeed(R"({"id": 123456789012345678901234567890, "title": "t", "attachments": [{"url": "a.mp3",
                         "size_in_bytes": 1.7e308, "duration_in_seconds": -99999999999999999999}]})"),
                     FeedResult::kNewItems, 1, Report::kNone},
        DocumentCase{"DeepButWithinTheLimit", JsonFeed(kItem + ", {\"_x\": " + Deep(60) + "}"), FeedResult::kNewItems,
                     1, Report::kNone},
        DocumentCase{"WrongVersion", R"({"version": "1.1", "items": [{"id": "1", "title": "t"}]})", FeedResult::kBadXml,
                     0, Report::kXml},
        DocumentCase{"OtherAddressVersion", R"({"version": "https://example.com/version/1.1", "items": []})",
                     FeedResult::kBadXml, 0, Report::kXml},
        DocumentCase{"VersionNotAText", R"({"version": 1.1, "items": [{"id": "1", "title": "t"}]})",
                     FeedResult::kBadXml, 0, Report::kXml},
        DocumentCase{"ArrayRoot", R"([{"version": "https://jsonfeed.org/version/1.1", "items": []}])",
                     FeedResult::kBadXml, 0, Report::kXml},
        DocumentCase{"BrokenJsonOfAnotherKind", R"({"name": "x",})", FeedResult::kBadXml, 0, Report::kXml},
        DocumentCase{"MalformedJsonFeed",
                     "{\"version\": \"https://jsonfeed.org/version/1.1\",\n\"items\": [{\"id\": \"1\", \"title\": t}]}",
                     FeedResult::kBadXml, 0, Report::kJson},
        DocumentCase{"TruncatedJsonFeed", JsonFeed(kItem).substr(0, 60), FeedResult::kBadXml, 0, Report::kJson},
        DocumentCase{"TooDeep", JsonFeed(kItem + ", {\"_x\": " + Deep(70) + "}"), FeedResult::kBadXml, 0,
                     Report::kJson},
        DocumentCase{"NumberBeyondDouble", JsonFeed(R"({"id": "1", "title": "t", "_size": 1e999})"),
                     FeedResult::kBadXml, 0, Report::kJson},
        DocumentCase{"NotUtf8", JsonFeed("{\"id\": \"1\", \"title\": \"\x93\xFA\x96\x7B\"}"), FeedResult::kBadXml, 0,
                     Report::kJson}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// Control bytes no document may hold are blanked before a second reading, as in XML.
TEST_F(JsonFeedItems, ControlBytesAreRepairedBeforeReading) {
  // The byte replaces the underscore, so the title holds a raw control character. JSON does not
  // allow that inside a string, so the document cannot be read as it stands.
  node_ = AddChannel();
  std::string feed = JsonFeed(R"({"id": "1", "title": "a_b"})");
  feed[feed.find('_')] = '\x01';
  EXPECT_EQ(Update(node_, feed), FeedResult::kNewItems);
  ASSERT_EQ(ChannelOf(node_).Count(), 1u);
  // The control byte becomes a space, and the rest of the title is kept as it was.
  EXPECT_EQ(ChannelOf(node_).ItemAt(0)->title, "a b");
}

}  // namespace
}  // namespace formats::testing
