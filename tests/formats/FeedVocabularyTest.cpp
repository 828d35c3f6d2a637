// SPDX-License-Identifier: MIT
// What feeds say in other vocabularies than their own (Dublin Core, Atom inside RSS, Media
// RSS, iTunes), feeds whose own elements carry a prefix, items without a title, the guid
// as a link, xml:base and the author an item inherits: small documents through feed
// processing into a channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/FeedTestSupport.h"
#include "text/Literal.h"

namespace formats::testing {
namespace {

using store::TSiteRecord;
using text::J;

// Binds the prefixes the item cases use to their vocabularies on the root; cases that need another
// prefix or root declare their own, as VocabularyUnderAnotherPrefix does to show that elements are
// matched by namespace and not by prefix.
constexpr const char* kNamespaces =
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\""
    " xmlns:atom=\"http://www.w3.org/2005/Atom\" xmlns:media=\"http://search.yahoo.com/mrss/\""
    " xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""
    " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"";

// Every document built here is RSS 2.0 with the namespaces above; channel is the raw markup of the
// channel element's children, inserted without escaping.
std::string Rss(const std::string& channel) {
  return std::string("<rss version=\"2.0\"") + kNamespaces + "><channel>" + channel + "</channel></rss>";
}

// One field of a record and the value it must hold (UTF-8; "" for a field left empty).
struct Expect {
  // A pointer to member lets one list of checks address any string field of TSiteRecord.
  std::string TSiteRecord::*field;
  // Passed through J before comparison, because the record holds its text in the form J produces.
  const char* value;
};

// Only names the field in failure messages; a field absent from this list, such as encoded, is
// reported as "field".
const char* FieldName(std::string TSiteRecord::*field) {
  if (field == &TSiteRecord::title) return "title";
  if (field == &TSiteRecord::link) return "link";
  if (field == &TSiteRecord::desc) return "desc";
  if (field == &TSiteRecord::de_cd) return "de_cd";
  if (field == &TSiteRecord::en_cd) return "en_cd";
  if (field == &TSiteRecord::creator) return "creator";
  if (field == &TSiteRecord::category) return "category";
  if (field == &TSiteRecord::pubdate) return "pubdate";
  if (field == &TSiteRecord::enclose) return "enclose";
  if (field == &TSiteRecord::xmlbase) return "xmlbase";
  if (field == &TSiteRecord::commurl) return "commurl";
  return "field";
}

// EXPECT rather than ASSERT, so every mismatch of a case is reported; an empty list checks
// nothing, as with the channel list of every item case.
void ExpectFields(const TSiteRecord& record, const std::vector<Expect>& expected) {
  for (const Expect& expect : expected) {
    EXPECT_EQ(record.*expect.field, J(expect.value)) << FieldName(expect.field);
  }
}

// One parameterised case: a whole feed and the fields expected in its single item and in the
// channel header.
struct DocumentCase {
  const char* name;
  // Copied into settings.SupportTags before processing; the cases with 1 expect content:encoded
  // and Atom content in de_cd with en_cd and encoded empty, while with 2 the content stays in
  // en_cd.
  int supportTags;
  std::string document;         // the whole feed, UTF-8
  std::vector<Expect> item;     // the fields of the only item
  std::vector<Expect> channel;  // fields of the channel header
};

// gtest names each case by this; names need only be unique within one instantiation, which is why
// DcTitle and DctermsDate can appear in two suites.
std::string CaseName(const ::testing::TestParamInfo<DocumentCase>& info) {
  return info.param.name;
}

// FeedFixture gives each test a fresh store and processor; TestWithParam supplies the case.
class FeedDocument : public FeedFixture, public ::testing::TestWithParam<DocumentCase> {};

TEST_P(FeedDocument, FillsTheRecords) {
  // Set before the update so processing sees this case's value.
  settings.SupportTags = GetParam().supportTags;
  // The address matters: SelfLinkIsNotTheSite expects the channel link to be this address's
  // folder, with the file name dropped.
  store::TTreeNodeExt* node = AddChannel("http://feeds.example.jp/dir/feed.xml");
  // The channel starts empty, so the one item is new; on failure ASSERT stops the test and streams
  // the parser's reason, so a document that fails to parse shows why.
  ASSERT_EQ(Update(node, GetParam().document), FeedResult::kNewItems) << xml.ParseError.Reason;
  const store::TSiteList& channel = ChannelOf(node);
  // Every case holds exactly one item, and this check keeps ItemAt(0) from being reached
  // otherwise.
  ASSERT_EQ(channel.Count(), 1u);
  ExpectFields(*channel.ItemAt(0), GetParam().item);
  ExpectFields(channel.Site, GetParam().channel);
}

// Builds an item case: channel title C, one item made of children, no channel checks, supportTags
// 2 unless given. In the untitled cases the expected title is the link's last segment without its
// query, a folder's name when the link ends in a slash, or the host when the link has no path.
DocumentCase Item(const char* name, const std::string& children, std::vector<Expect> item, int supportTags = 2) {
  return {name, supportTags, Rss("<title>C</title><item>" + children + "</item>"), std::move(item), {}};
}

// Inside RSS items, the other vocabularies fill what RSS's own elements leave empty.
INSTANTIATE_TEST_SUITE_P(
    OtherVocabularies, FeedDocument,
    ::testing::Values(
        Item("DcTitle", "<dc:title>ダブリンの題</dc:title><link>http://e.jp/1</link>",
             {{&TSiteRecord::title, "ダブリンの題"}}),
        Item("RssTitleWins", "<dc:title>dc</dc:title><title>表の題</title>", {{&TSiteRecord::title, "表の題"}}),
        Item("DcTitleBeatsEarlierAtomTitle", "<atom:title>a</atom:title><dc:title>d</dc:title>",
             {{&TSiteRecord::title, "d"}}),
        Item("AtomTitleHtml", "<atom:title type=\"html\">&lt;b&gt;ポ&lt;/b&gt; &amp;amp; ソ</atom:title>",
             {{&TSiteRecord::title, "ポ & ソ"}}),
        Item("MediaTitleInGroup", "<media:group><media:title>動画の題</media:title></media:group>",
             {{&TSiteRecord::title, "動画の題"}}),
        Item("AtomLinkAlternate", "<title>t</title><atom:link rel=\"alternate\" href=\"http://e.jp/a\"/>",
             {{&TSiteRecord::link, "http://e.jp/a"}}),
        Item("AtomAlternateBeatsLinkWithoutRel",
             "<title>t</title><atom:link href=\"http://e.jp/x\"/><atom:link rel=\"alternate\" href=\"http://e.jp/y\"/>",
             {{&TSiteRecord::link, "http://e.jp/y"}}),
        Item("AtomSelfIsNeverTheLink", "<title>t</title><atom:link rel=\"self\" href=\"http://e.jp/feed\"/>",
             {{&TSiteRecord::link, ""}}),
        Item("AtomLinkInDefaultNamespaceIsNotTheRssLink",
             "<title>t</title><link>http://e.jp/page</link>"
             "<link xmlns=\"http://www.w3.org/2005/Atom\" rel=\"self\" href=\"http://e.jp/feed\"/>",
             {{&TSiteRecord::link, "http://e.jp/page"}}),
        Item("RssLinkWins",
             "<title>t</title><atom:link rel=\"alternate\" href=\"http://e.jp/a\"/><link>http://e.jp/r</link>",
             {{&TSiteRecord::link, "http://e.jp/r"}}),
        Item("AtomSummaryIsDescription", "<title>t</title><atom:summary>要約</atom:summary>",
             {{&TSiteRecord::desc, "要約"}}),
        Item("AtomContentHtmlIsContent",
             "<title>t</title><atom:content type=\"html\">&lt;p&gt;本文&lt;/p&gt;</atom:content>",
             {{&TSiteRecord::en_cd, "<p>本文</p>"}, {&TSiteRecord::desc, ""}}),
        Item("AtomContentXhtmlIsContent",
             "<title>t</title><atom:content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">"
             "<p>表</p></div></atom:content>",
             {{&TSiteRecord::en_cd, "<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>表</p></div>"}}),
        Item("AtomContentStandsInForDescriptionWhenNotKept",
             "<title>t</title><atom:content type=\"html\">&lt;p&gt;本文&lt;/p&gt;</atom:content>",
             {{&TSiteRecord::de_cd, "<p>本文</p>"}, {&TSiteRecord::en_cd, ""}}, 1),
        Item("EncodedStandsInForDescriptionWhenNotKept",
             "<title>t</title><content:encoded><![CDATA[<p>全文</p>]]></content:encoded>",
             {{&TSiteRecord::de_cd, "<p>全文</p>"}, {&TSiteRecord::encoded, ""}}, 1),
        Item("EncodedStaysContentWhenKept",
             "<title>t</title><content:encoded><![CDATA[<p>全文</p>]]></content:encoded>",
             {{&TSiteRecord::en_cd, "<p>全文</p>"}, {&TSiteRecord::de_cd, ""}}),
        Item("MediaDescriptionWithThumbnail",
             "<title>t</title><media:group><media:thumbnail url=\"http://e.jp/t.jpg\"/>"
             "<media:description>動画の説明</media:description></media:group>",
             {{&TSiteRecord::desc, "動画の説明"},
              {&TSiteRecord::de_cd, "<p><img src=\"http://e.jp/t.jpg\" alt=\"\"></p>"}}),
        Item("ItunesSummary", "<title>t</title><itunes:summary>番組の紹介</itunes:summary>",
             {{&TSiteRecord::desc, "番組の紹介"}}),
        Item("DescriptionWinsOverAllOthers",
             "<title>t</title><itunes:summary>i</itunes:summary><atom:summary>a</atom:summary>"
             "<description>本来</description><media:description>m</media:description>",
             {{&TSiteRecord::desc, "本来"}, {&TSiteRecord::de_cd, ""}}),
        Item("DctermsDate", "<title>t</title><dcterms:modified>2024-05-20T10:00:00+09:00</dcterms:modified>",
             {{&TSiteRecord::pubdate, "2024-05-20T10:00:00+09:00"}}),
        Item("CreatedBeatsModified",
             "<title>t</title><dcterms:modified>2024-05-21T10:00:00Z</dcterms:modified>"
             "<dcterms:created>2024-05-20T10:00:00Z</dcterms:created>",
             {{&TSiteRecord::pubdate, "2024-05-20T10:00:00Z"}}),
        Item("AtomPublishedBeatsUpdated",
             "<title>t</title><atom:updated>2024-05-21T10:00:00Z</atom:updated>"
             "<atom:published>2024-05-20T10:00:00Z</atom:published>",
             {{&TSiteRecord::pubdate, "2024-05-20T10:00:00Z"}}),
        Item("PubDateWins",
             "<title>t</title><dcterms:created>2024-05-20T10:00:00Z</dcterms:created>"
             "<pubDate>Tue, 21 May 2024 10:00:00 GMT</pubDate>",
             {{&TSiteRecord::pubdate, "Tue, 21 May 2024 10:00:00 GMT"}}),
        Item("AtomCategoryTerm", "<title>t</title><atom:category term=\"能\"/>", {{&TSiteRecord::category, "能"}}),
        Item("AtomAuthorName", "<title>t</title><atom:author><atom:name>著者</atom:name></atom:author>",
             {{&TSiteRecord::creator, "著者"}}),
        Item("ItunesAuthor", "<title>t</title><itunes:author>話し手</itunes:author>",
             {{&TSiteRecord::creator, "話し手"}}),
        Item("DcCreatorWins", "<title>t</title><itunes:author>i</itunes:author><dc:creator>書き手</dc:creator>",
             {{&TSiteRecord::creator, "書き手"}}),
        Item("MediaContentIsEnclosureAndLink", "<title>t</title><media:content url=\"http://e.jp/v.mp4\"/>",
             {{&TSiteRecord::enclose, "http://e.jp/v.mp4"}, {&TSiteRecord::link, "http://e.jp/v.mp4"}}),
        Item("RssEnclosureWins",
             "<title>t</title><media:content url=\"http://e.jp/b.mp3\"/><enclosure url=\"http://e.jp/a.jpg\"/>",
             {{&TSiteRecord::enclose, "http://e.jp/a.jpg"}}),
        Item("VocabularyUnderAnotherPrefix",
             "<x:title xmlns:x=\"http://purl.org/dc/elements/1.1/\">別の接頭辞</x:title>"
             "<y:creator xmlns:y=\"http://purl.org/dc/elements/1.1/\">ソ</y:creator>",
             {{&TSiteRecord::title, "別の接頭辞"}, {&TSiteRecord::creator, "ソ"}})),
    CaseName);

// Builds a channel case: the given channel children followed by one titled item, so the update
// still reports new items and the count of one holds; no item checks.
DocumentCase Channel(const char* name, const std::string& children, std::vector<Expect> channel) {
  return {name, 2, Rss(children + "<item><title>i</title></item>"), {}, std::move(channel)};
}

// The channel's own fields the same way.
INSTANTIATE_TEST_SUITE_P(
    OtherVocabulariesInChannel, FeedDocument,
    ::testing::Values(
        Channel("DcTitle", "<dc:title>番組表</dc:title>", {{&TSiteRecord::title, "番組表"}}),
        Channel("AtomTitleLosesToRssTitle", "<atom:title>a</atom:title><title>本題</title>",
                {{&TSiteRecord::title, "本題"}}),
        Channel("AtomAlternateLink", "<title>C</title><atom:link rel=\"alternate\" href=\"http://e.jp/\"/>",
                {{&TSiteRecord::link, "http://e.jp/"}}),
        // Without a link of its own the channel points at its feed's folder, never at the
        // feed itself.
        Channel("SelfLinkIsNotTheSite", "<title>C</title><atom:link rel=\"self\" href=\"http://e.jp/feed\"/>",
                {{&TSiteRecord::link, "http://feeds.example.jp/dir/"}}),
        Channel("AtomSubtitle", "<title>C</title><atom:subtitle>副題</atom:subtitle>", {{&TSiteRecord::desc, "副題"}}),
        Channel("ItunesSummaryAndAuthor",
                "<title>C</title><itunes:summary>紹介</itunes:summary><itunes:author>表</itunes:author>",
                {{&TSiteRecord::desc, "紹介"}, {&TSiteRecord::creator, "表"}}),
        Channel("DctermsDate", "<title>C</title><dcterms:date>2024-05-19</dcterms:date>",
                {{&TSiteRecord::pubdate, "2024-05-19"}})),
    CaseName);

// Feeds whose own elements carry a prefix read as those without one.
INSTANTIATE_TEST_SUITE_P(
    PrefixedRoots, FeedDocument,
    ::testing::Values(
        DocumentCase{
            "PrefixedRss",
            2,
            "<r:rss xmlns:r=\"http://backend.userland.com/rss2\" version=\"2.0\"><r:channel><r:title>ポ</r:title>"
            "<r:item><r:title>項目</r:title><r:link>http://e.jp/1</r:link></r:item></r:channel></r:rss>",
            {{&TSiteRecord::title, "項目"}, {&TSiteRecord::link, "http://e.jp/1"}},
            {{&TSiteRecord::title, "ポ"}}},
        DocumentCase{"PrefixedRssInAnyNamespace",
                     2,
                     "<x:rss xmlns:x=\"urn:example:rss\"><x:channel><x:title>C</x:title>"
                     "<x:item><x:description>説明だけ</x:description></x:item></x:channel></x:rss>",
                     {{&TSiteRecord::title, "説明だけ"}, {&TSiteRecord::desc, "説明だけ"}},
                     {{&TSiteRecord::title, "C"}}},
        DocumentCase{"Rss10AllPrefixed",
                     2,
                     "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                     " xmlns:rss=\"http://purl.org/rss/1.0/\"><rss:channel rdf:about=\"http://e.jp/\">"
                     "<rss:title>能</rss:title><rss:link>http://e.jp/</rss:link></rss:channel>"
                     "<rss:item rdf:about=\"http://e.jp/1\"><rss:title>一</rss:title><rss:link>http://e.jp/1</rss:link>"
                     "</rss:item></rdf:RDF>",
                     {{&TSiteRecord::title, "一"}, {&TSiteRecord::link, "http://e.jp/1"}},
                     {{&TSiteRecord::title, "能"}, {&TSiteRecord::link, "http://e.jp/"}}},
        DocumentCase{
            "RdfUnderAnotherPrefix",
            2,
            "<R:RDF xmlns:R=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
            "<channel><title>C</title></channel><item><title>i</title></item></R:RDF>",
            {{&TSiteRecord::title, "i"}},
            {{&TSiteRecord::title, "C"}}},
        DocumentCase{
            "PrefixedAtom",
            2,
            "<a:feed xmlns:a=\"http://www.w3.org/2005/Atom\"><a:title>日誌</a:title>"
            "<a:link href=\"http://e.jp/\"/><a:entry><a:title type=\"xhtml\"><div "
            "xmlns=\"http://www.w3.org/1999/xhtml\">太<b>字</b></div></a:title>"
            "<a:link href=\"http://e.jp/e1\"/><a:content type=\"html\">&lt;p&gt;表&lt;/p&gt;</a:content>"
            "</a:entry></a:feed>",
            {{&TSiteRecord::title, "太字"}, {&TSiteRecord::link, "http://e.jp/e1"}, {&TSiteRecord::en_cd, "<p>表</p>"}},
            {{&TSiteRecord::title, "日誌"}, {&TSiteRecord::link, "http://e.jp/"}}},
        DocumentCase{
            "PrefixedAtom03",
            2,
            "<a:feed xmlns:a=\"http://purl.org/atom/ns#\" version=\"0.3\"><a:title>C</a:title>"
            "<a:entry><a:title>ソ</a:title><a:link rel=\"alternate\" href=\"http://e.jp/s\"/></a:entry></a:feed>",
            {{&TSiteRecord::title, "ソ"}, {&TSiteRecord::link, "http://e.jp/s"}},
            {{&TSiteRecord::title, "C"}}}),
    CaseName);

// Markup written into a title or description without escaping keeps its text, in order.
INSTANTIATE_TEST_SUITE_P(
    UnescapedMarkup, FeedDocument,
    ::testing::Values(Item("TitleWithElement", "<title>例の <b>Atom</b> 形式</title>",
                           {{&TSiteRecord::title, "例の Atom 形式"}}),
                      Item("DescriptionParagraph", "<title>t</title><description><p>段落</p></description>",
                           {{&TSiteRecord::de_cd, "<p>段落</p>"}, {&TSiteRecord::desc, ""}}),
                      Item("DescriptionParagraphGivesTheTitle",
                           "<link>http://e.jp/p</link><description><p>段落の"
                           "<i>文</i></p></description>",
                           {{&TSiteRecord::title, "段落の文"}}),
                      DocumentCase{"AtomTitleWithoutType",
                                   2,
                                   "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>C</title><entry>"
                                   "<title>Example <b>Atom</b></title><link href=\"http://e.jp/a\"/></entry></feed>",
                                   {{&TSiteRecord::title, "Example Atom"}},
                                   {}}),
    CaseName);

// An item without a title is kept when anything identifies it, under a title from its
// text, else from its link, its date or its guid.
INSTANTIATE_TEST_SUITE_P(
    UntitledItems, FeedDocument,
    ::testing::Values(
        Item("LinkOnly", "<link>http://e.jp/blog/2024/ポ.html?ref=rss</link>",
             {{&TSiteRecord::title, "ポ.html"}, {&TSiteRecord::link, "http://e.jp/blog/2024/ポ.html?ref=rss"}}),
        Item("LinkToAFolder", "<link>http://e.jp/notes/42/</link>", {{&TSiteRecord::title, "42"}}),
        Item("LinkToAHost", "<link>http://e.jp</link>", {{&TSiteRecord::title, "e.jp"}}),
        Item("EnclosureOnly", "<enclosure url=\"http://e.jp/cast/ep42.mp3\" type=\"audio/mpeg\"/>",
             {{&TSiteRecord::title, "ep42.mp3"}, {&TSiteRecord::link, "http://e.jp/cast/ep42.mp3"}}),
        Item("GuidAndDate",
             "<guid isPermaLink=\"false\">tag:e.jp,2024:7</guid><pubDate>Mon, 20 May 2024 03:00:00 GMT</pubDate>",
             {{&TSiteRecord::title, "Mon, 20 May 2024 03:00:00 GMT"}, {&TSiteRecord::link, ""}}),
        Item("GuidOnly", "<guid isPermaLink=\"false\">tag:e.jp,2024:8</guid>",
             {{&TSiteRecord::title, "tag:e.jp,2024:8"}}),
        Item("TextBeatsLink", "<link>http://e.jp/x</link><description>本文から</description>",
             {{&TSiteRecord::title, "本文から"}}),
        DocumentCase{
            "Rss10ItemKnownByItsAbout",
            2,
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
            "<channel><title>C</title></channel><item rdf:about=\"http://e.jp/r/1\"><category>c</category></item>"
            "</rdf:RDF>",
            {{&TSiteRecord::title, "1"}, {&TSiteRecord::link, "http://e.jp/r/1"}},
            {}},
        DocumentCase{"AtomEntryWithIdAndDate",
                     2,
                     "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>C</title><entry><id>urn:uuid:1</id>"
                     "<updated>2024-05-20T10:00:00Z</updated></entry></feed>",
                     {{&TSiteRecord::title, "2024-05-20T10:00:00Z"}},
                     {}},
        DocumentCase{
            "AtomEntryWithLinkOnly",
            2,
            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>C</title><entry><link href=\"http://e.jp/n/5\"/>"
            "</entry></feed>",
            {{&TSiteRecord::title, "5"}},
            {}}),
    CaseName);

// The guid is the item's address by RSS 2.0's default; xml:base makes relative links
// absolute; an item without an author is written by its channel's.
INSTANTIATE_TEST_SUITE_P(
    GuidBaseAndAuthor, FeedDocument,
    ::testing::Values(
        Item("GuidWithoutAttributeIsTheLink", "<title>t</title><guid>http://e.jp/g/1</guid>",
             {{&TSiteRecord::link, "http://e.jp/g/1"}}),
        Item("GuidThatIsNoAddressIsNoLink", "<title>t</title><guid>e.jp-1</guid>", {{&TSiteRecord::link, ""}}),
        Item("GuidNotPermaLinkIsNoLink", "<title>t</title><guid isPermaLink=\"false\">http://e.jp/g/2</guid>",
             {{&TSiteRecord::link, ""}}),
        Item("LinkWinsOverGuid", "<title>t</title><guid>http://e.jp/g/3</guid><link>http://e.jp/l</link>",
             {{&TSiteRecord::link, "http://e.jp/l"}}),
        Item("AtomLinkWinsOverGuid", "<title>t</title><guid>http://e.jp/g/4</guid><atom:link href=\"http://e.jp/a\"/>",
             {{&TSiteRecord::link, "http://e.jp/a"}}),
        DocumentCase{
            "BaseOfChannelAndItem",
            2,
            "<rss version=\"2.0\"><channel xml:base=\"http://e.jp/blog/\"><title>C</title><link>top.html</link>"
            "<item xml:base=\"2024/\"><title>t</title><link>a.html</link><comments>c.html</comments>"
            "<enclosure url=\"/cast/e.mp3\"/></item></channel></rss>",
            {{&TSiteRecord::link, "http://e.jp/blog/2024/a.html"},
             {&TSiteRecord::commurl, "http://e.jp/blog/2024/c.html"},
             {&TSiteRecord::enclose, "http://e.jp/cast/e.mp3"},
             {&TSiteRecord::xmlbase, "http://e.jp/blog/2024/"}},
            {{&TSiteRecord::link, "http://e.jp/blog/top.html"}}},
        DocumentCase{"BaseOfRootLeavesAbsoluteLinks",
                     2,
                     "<rss version=\"2.0\" xml:base=\"http://e.jp/\"><channel><title>C</title><item><title>t</title>"
                     "<link>https://other.example/x</link></item></channel></rss>",
                     {{&TSiteRecord::link, "https://other.example/x"}},
                     {}},
        DocumentCase{"ChannelAuthorForItemWithout",
                     2,
                     Rss("<title>C</title><dc:creator>編集部</dc:creator><item><title>t</title></item>"),
                     {{&TSiteRecord::creator, "編集部"}},
                     {{&TSiteRecord::creator, "編集部"}}},
        DocumentCase{"ItemAuthorWins",
                     2,
                     Rss("<title>C</title><managingEditor>m</managingEditor><item><title>t</title><author>記者</author>"
                         "</item>"),
                     {{&TSiteRecord::creator, "記者"}},
                     {}},
        DocumentCase{"AtomFeedAuthorAfterTheEntries",
                     2,
                     "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>C</title><entry><title>e</title></entry>"
                     "<author><name>管理人</name></author></feed>",
                     {{&TSiteRecord::creator, "管理人"}},
                     {{&TSiteRecord::creator, "管理人"}}},
        DocumentCase{"AtomSourceAuthor",
                     2,
                     "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>C</title><author><name>feed</name></author>"
                     "<entry><title>e</title><source><author><name>元の著者</name></author></source></entry></feed>",
                     {{&TSiteRecord::creator, "元の著者"}},
                     {}}),
    CaseName);

// Items the channel stored before these readings are known again: by their title and
// link as the readers made them then, and with their dashes as they were stored then.
class EarlierItems : public FeedFixture, public ::testing::Test {
 protected:
  // A channel holding one read item as it was stored before.
  store::TTreeNodeExt* ChannelWith(const std::string& title, const std::string& link) {
    // The item is added straight to the store, bypassing feed processing, as one stored by an
    // earlier run: read, with a modified day before TestNow.
    store::TTreeNodeExt* node = AddChannel();
    TSiteRecord item;
    // Only the title goes through J; the links are stored as given.
    item.title = J(title);
    item.link = link;
    item.modified = Day(2024, 5, 1);
    item.read = store::ItemState::kRead;
    store.AddItemToChannel(ChannelOf(node), item);
    return node;
  }
};

// The identity one stored item has and the children the feed now writes for that item.
struct EarlierCase {
  const char* name;
  const char* storedTitle;  // UTF-8, code page 932 once stored
  const char* storedLink;
  const char* item;  // the children of the item as the feed writes it now
};

// EarlierItems already derives from Test, so the parameter comes in through WithParamInterface.
class EarlierItem : public EarlierItems, public ::testing::WithParamInterface<EarlierCase> {};

TEST_P(EarlierItem, IsNotAddedAgain) {
  store::TTreeNodeExt* node = ChannelWith(GetParam().storedTitle, GetParam().storedLink);
  // kUnchanged means the stored item was recognised and no second one added, although the feed's
  // title or link now reads differently from the stored one.
  EXPECT_EQ(Update(node, Rss(std::string("<title>C</title><item>") + GetParam().item + "</item>")),
            FeedResult::kUnchanged);
  // Exactly one item: the stored one, with nothing added beside it.
  ASSERT_EQ(ChannelOf(node).Count(), 1u);
  // The stored item keeps its bytes.
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->title, J(GetParam().storedTitle));
  // In GuidNowTheLink and AtomLinkNowTheLink the stored link stays empty, though the feed now
  // yields a link.
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->link, GetParam().storedLink);
}

// Each case pairs a stored title and link with the feed's present writing of the item: a dash
// stored in another form, a guid or atom:link that now gives a link the stored item lacks, or a
// dc:title where the stored title was the description's text. Literals are split after a hex
// escape when a hex digit such as 2 follows, which would otherwise join the escape. The lambda
// names the cases, as CaseName takes a DocumentCase.
INSTANTIATE_TEST_SUITE_P(
    Merge, EarlierItem,
    ::testing::Values(EarlierCase{"EmDashStoredAsFullwidthHyphen", "表－ソ", "http://e.jp/1",
                                  "<title>表\xE2\x80\x94ソ</title><link>http://e.jp/1</link>"},
                      EarlierCase{"EnDashStoredAsHyphen", "1-2", "http://e.jp/2",
                                  "<title>1\xE2\x80\x93"
                                  "2</title><link>http://e.jp/2</link>"},
                      EarlierCase{"GuidNowTheLink", "t", "", "<title>t</title><guid>http://e.jp/g</guid>"},
                      EarlierCase{"AtomLinkNowTheLink", "t", "", "<title>t</title><atom:link href=\"http://e.jp/a\"/>"},
                      EarlierCase{"DcTitleNowTheTitle", "本文", "http://e.jp/d",
                                  "<dc:title>題</dc:title><link>http://e.jp/d</link><description>本文</description>"}),
    [](const ::testing::TestParamInfo<EarlierCase>& info) { return std::string(info.param.name); });

TEST_F(EarlierItems, ABaseThatMovesALinkStillFindsTheStoredItem) {
  // The stored link is relative, while the feed's xml:base turns the same link into an absolute
  // one.
  store::TTreeNodeExt* node = ChannelWith("t", "a.html");
  // The result is not checked; only the count below matters.
  Update(node,
         "<rss version=\"2.0\"><channel xml:base=\"http://e.jp/\"><title>C</title><item><title>t</title>"
         "<link>a.html</link></item></channel></rss>");
  // One item means the relative stored link was matched with the resolved one instead of a second
  // item being added.
  EXPECT_EQ(ChannelOf(node).Count(), 1u);
}

// The dashes themselves: an em dash is the code page's dash, an en dash is kept as a
// reference, and a feed read twice keeps one item.
TEST_F(EarlierItems, DashesStayDashesAndReadAgainAddNothing) {
  store::TTreeNodeExt* node = AddChannel();
  // The literal is split after each hex escape because the B or C that follows is itself a hex
  // digit and would otherwise be read into the escape.
  const std::string feed =
      Rss("<title>C</title><item><title>A\xE2\x80\x94"
          "B\xE2\x80\x93"
          "C</title>"
          "<link>http://e.jp/x</link><description>d\xE2\x80\x94</description></item>");
  // The channel starts empty, so the first reading adds the item.
  EXPECT_EQ(Update(node, feed), FeedResult::kNewItems);
  ASSERT_EQ(ChannelOf(node).Count(), 1u);
  // The two dashes are stored in two different forms, neither of them the feed's bytes; the split
  // again keeps B out of the escape.
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->title,
            "A\x81\x5C"
            "B&#8211;C");
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->desc, "d\x81\x5C");
  // The second reading must match the stored forms against the feed's dashes, or the item would be
  // added a second time.
  EXPECT_EQ(Update(node, feed), FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(node).Count(), 1u);
}

// A channel that wants every change of its items sees no change in an item whose only
// difference from the stored one is how its dashes were stored.
TEST_F(EarlierItems, StoredDashesAreNoChangeOfTheText) {
  store::TTreeNodeExt* node = AddChannel();
  // datecomp is set on the channel directly, before any update.
  ChannelOf(node).datecomp = 1;
  // Not marked read, unlike the item ChannelWith stores.
  TSiteRecord item;
  item.title = "t";
  item.link = "http://e.jp/x";
  // Stored in the form J gives, while the feed below writes a different dash between the same
  // characters.
  item.desc = J("前－後");
  item.modified = Day(2024, 5, 1);
  store.AddItemToChannel(ChannelOf(node), item);
  // Unchanged: the stored description and the feed's differ only in the dash.
  EXPECT_EQ(Update(node, Rss("<title>C</title><item><title>t</title><link>http://e.jp/x</link>"
                             "<description>前\xE2\x80\x94後</description></item>")),
            FeedResult::kUnchanged);
  ASSERT_EQ(ChannelOf(node).Count(), 1u);
  // The stored text is not rewritten to the feed's form.
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->desc, J("前－後"));
}

// A stored item is found by its earlier identity only: an item that is new under both is
// still added.
TEST_F(EarlierItems, ANewItemIsStillNew) {
  store::TTreeNodeExt* node = ChannelWith("表－ソ", "http://e.jp/1");
  // Two items: the first shares the stored title in its feed form but has another link, the second
  // has a guid and the title 新; neither matches the stored item, so both are added.
  EXPECT_EQ(Update(node, Rss("<title>C</title><item><title>表\xE2\x80\x94ソ</title><link>http://e.jp/2</link></item>"
                             "<item><guid>http://e.jp/g</guid><title>新</title></item>")),
            FeedResult::kNewItems);
  // One stored item plus two new ones gives 3.
  EXPECT_EQ(ChannelOf(node).Count(), 3u);
}

// Untitled items are known by their identity when read again, and two that differ in it
// stay two.
TEST_F(EarlierItems, UntitledItemsKeepTheirIdentity) {
  store::TTreeNodeExt* node = AddChannel();
  // Four untitled items: two enclosures with the same file name in different folders, so their
  // derived titles agree and only their links tell them apart, and two guids that are not
  // permalinks, x1 and x2.
  const std::string feed =
      Rss("<title>C</title><item><enclosure url=\"http://e.jp/a/ep.mp3\"/></item>"
          "<item><enclosure url=\"http://e.jp/b/ep.mp3\"/></item>"
          "<item><guid isPermaLink=\"false\">x1</guid></item><item><guid isPermaLink=\"false\">x2</guid></item>");
  EXPECT_EQ(Update(node, feed), FeedResult::kNewItems);
  // None merges with another, so all 4 are kept.
  EXPECT_EQ(ChannelOf(node).Count(), 4u);
  // A second reading finds all four again and adds none.
  EXPECT_EQ(Update(node, feed), FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(node).Count(), 4u);
}

}  // namespace
}  // namespace formats::testing
