// SPDX-License-Identifier: MIT
// Sloppy documents: whitespace before the declaration, bare ampersands, references and
// "<" that begin nothing, documents cut short. The repair pass alone, and whole feeds
// through feed processing, which read them as a browser would and say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/FeedTestSupport.h"
#include "formats/xml/XmlLoader.h"
#include "formats/xml/XmlRepair.h"
#include "text/Literal.h"

namespace formats::testing {
namespace {

using text::J;

struct RepairCase {
  const char* name;
  const char* input;
  const char* output;  // what the pass makes of it; nullptr: left as it is
};

class MarkupRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(MarkupRepair, Repairs) {
  std::string bytes = GetParam().input;
  const bool changed = RepairMarkup(bytes);
  if (GetParam().output == nullptr) {
    EXPECT_FALSE(changed);
    EXPECT_EQ(bytes, GetParam().input);
  } else {
    EXPECT_TRUE(changed);
    EXPECT_EQ(bytes, GetParam().output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Xml, MarkupRepair,
    ::testing::Values(
        RepairCase{"WellFormedStays", "<r a=\"1 &amp; 2\">x &lt; y &#38; &#x26; &nbsp;<!-- & --><![CDATA[ & < ]]></r>",
                   nullptr},
        RepairCase{"BareAmpersandInText", "<r>AT&T</r>", "<r>AT&amp;T</r>"},
        RepairCase{"BareAmpersandInAttribute", "<r u=\"?a=1&b=2\"/>", "<r u=\"?a=1&amp;b=2\"/>"},
        RepairCase{"AmpersandBeforeSpaceAndEnd", "<r>a & b &</r>", "<r>a &amp; b &amp;</r>"},
        RepairCase{"UpperCaseHexReference", "<r>&#X41;&#x42;</r>", "<r>&#x41;&#x42;</r>"},
        RepairCase{"ReferenceWithoutSemicolon", "<r>&copy 2024 &#169</r>", "<r>&amp;copy 2024 &amp;#169</r>"},
        RepairCase{"LessThanThatOpensNoTag", "<r>1 < 2 <= 3</r>", "<r>1 &lt; 2 &lt;= 3</r>"},
        RepairCase{"CDataCommentAndInstructionStay", "<r><![CDATA[a & b]]><!-- c & d --><?p e & f?>&</r>",
                   "<r><![CDATA[a & b]]><!-- c & d --><?p e & f?>&amp;</r>"},
        RepairCase{"UnquotedAttribute", "<r a=1 b='2'>x</r>", "<r a=\"1\" b='2'>x</r>"},
        RepairCase{"CutShortEndTag", "<rss><channel><item>i</item></channel></rss",
                   "<rss><channel><item>i</item></channel></rss>"},
        RepairCase{"EndTagWithoutGreaterThan", "<r><a>x</a<b>y</b></r>", "<r><a>x</a><b>y</b></r>"},
        RepairCase{"RootNeverClosed", "<rss><channel><item><title>t</title></item>",
                   "<rss><channel><item><title>t</title></item></channel></rss>"},
        RepairCase{"OpenItemIsDropped",
                   "<rss><channel><item><title>a</title></item><item><title>half</title><link>http://e",
                   "<rss><channel><item><title>a</title></item></channel></rss>"},
        RepairCase{"OpenEntryInAPrefixedFeed", "<a:feed><a:entry><a:title>a</a:title></a:entry><a:entry><a:title>b",
                   "<a:feed><a:entry><a:title>a</a:title></a:entry></a:feed>"},
        RepairCase{"TagCutShort", "<rss><channel><item/><title>t</title><link",
                   "<rss><channel><item/><title>t</title></channel></rss>"},
        RepairCase{"CutShortBeforeAnyItemClosed", "<rss><channel><title>t</title><item><title>i", nullptr},
        RepairCase{"ElementsLeftOpenInside", "<r><p><b>x</p></r>", "<r><p><b>x</b></p></r>"},
        RepairCase{"StrayEndTag", "<r>x</b></r>", "<r>x</r>"},
        RepairCase{"TrailingTextAfterTheRoot", "<r>x</r>junk & more", "<r>x</r>"},
        RepairCase{"DoctypeStays", "<!DOCTYPE r [<!ENTITY e \"a & > b\">]><r>&e; & </r>",
                   "<!DOCTYPE r [<!ENTITY e \"a & > b\">]><r>&e; &amp; </r>"},
        RepairCase{"ShiftJisSecondBytesAreNotMarkup", "<r>\x83\x7C&\x83\x5C\x95\x5C</r>",
                   "<r>\x83\x7C&amp;\x83\x5C\x95\x5C</r>"},
        RepairCase{"ShiftJisNameStaysWhole", "<\x95\x5C>&</\x95\x5C>", "<\x95\x5C>&amp;</\x95\x5C>"}),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

// Documents the pass does not touch: one that would grow past twice its size (hostile
// rather than sloppy), and one in UTF-16, whose markup is not in single bytes.
TEST(MarkupRepair, LeavesAloneWhatItCannotRepairSafely) {
  for (std::string bytes : {"<r>" + std::string(100000, '&') + "</r>", std::string("<\0r\0>\0&\0<\0/\0r\0>\0", 16),
                            std::string("\xFF\xFE<\0r\0>\0&\0", 10)}) {
    const std::string before = bytes;
    EXPECT_FALSE(RepairMarkup(bytes));
    EXPECT_EQ(bytes, before);
  }
}

TEST(MarkupRepair, WhitespaceBeforeTheDeclaration) {
  EXPECT_EQ(SkipSpaceBeforeDeclaration("\r\n \t<?xml version=\"1.0\"?><r/>"), "<?xml version=\"1.0\"?><r/>");
  EXPECT_EQ(SkipSpaceBeforeDeclaration("\n\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>"),
            "\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>");
  // Whitespace before a root without a declaration is allowed and stays.
  EXPECT_EQ(SkipSpaceBeforeDeclaration("\n<r/>"), "\n<r/>");
  EXPECT_EQ(SkipSpaceBeforeDeclaration("<?xml version=\"1.0\"?><r/>"), "<?xml version=\"1.0\"?><r/>");
}

// Whole sloppy feeds read into a channel: the items whose elements closed, as a browser
// shows them, and a note that the document was repaired (none for the whitespace in front
// of the declaration, which only a strict parser minds).
struct SloppyCase {
  const char* name;
  std::string document;
  std::vector<std::string> titles;  // UTF-8, in document order
  bool repaired;
};

class SloppyFeed : public FeedFixture, public ::testing::TestWithParam<SloppyCase> {};

TEST_P(SloppyFeed, ReadsWhatClosed) {
  store::TTreeNodeExt* node = AddChannel();
  ASSERT_EQ(Update(node, GetParam().document), FeedResult::kNewItems) << xml.ParseError.Reason;
  EXPECT_EQ(xml.Repaired, GetParam().repaired);
  if (GetParam().repaired) {
    EXPECT_NE(xml.RepairReport.ErrorCode, 0);
  }
  std::vector<std::string> titles;
  for (const auto& item : ChannelOf(node).Items()) titles.push_back(item->title);
  std::vector<std::string> expected;
  for (const std::string& title : GetParam().titles) expected.push_back(J(title));
  // Undated items are stored newest first, which is the document's order reversed.
  std::reverse(titles.begin(), titles.end());
  EXPECT_EQ(titles, expected);
}

constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>C</title>";

INSTANTIATE_TEST_SUITE_P(
    Xml, SloppyFeed,
    ::testing::Values(
        SloppyCase{"BlankLinesBeforeTheDeclaration",
                   std::string("\n\n  ") + kHead +
                       "<item><title>ポ</title></item>"
                       "</channel></rss>",
                   {"ポ"},
                   false},
        SloppyCase{"SpaceBeforeAByteOrderMark",
                   std::string(" \xEF\xBB\xBF") + kHead + "<item><title>表</title></item></channel></rss>",
                   {"表"},
                   false},
        SloppyCase{"BareAmpersands",
                   std::string(kHead) + "<item><title>AT&T の話</title><link>http://e.jp/?a=1&b=2</link>"
                                        "<enclosure url=\"http://e.jp/a.mp3?x=1&y=2\"/></item></channel></rss>",
                   {"AT&T の話"},
                   true},
        SloppyCase{"UpperCaseHexReference",
                   std::string(kHead) + "<item><title>&#X30DD;</title></item></channel></rss>",
                   {"ポ"},
                   true},
        SloppyCase{"LastEndTagCutShort",
                   std::string(kHead) + "<item><title>一</title></item><item><title>二</title></item></channel></r",
                   {"一", "二"},
                   true},
        SloppyCase{"LastEndTagWithoutGreaterThan",
                   std::string(kHead) + "<item><title>一</title></item></channel></rss",
                   {"一"},
                   true},
        SloppyCase{"CutInsideAnItem",
                   std::string(kHead) + "<item><title>一</title></item><item><title>二</title><description>途",
                   {"一"},
                   true},
        SloppyCase{"ShiftJisWithBareAmpersand",
                   "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><rss version=\"2.0\"><channel><title>C</title>"
                   "<item><title>\x83\x7C&\x83\x5C\x95\x5C</title></item></channel></rss>",
                   {"ポ&ソ表"},
                   true}),
    [](const ::testing::TestParamInfo<SloppyCase>& info) { return std::string(info.param.name); });

class SloppyFeeds : public FeedFixture, public ::testing::Test {};

// A fault the pass does not repair fails the document with the parser's first report.
TEST_F(SloppyFeeds, ADocumentNoRepairHelpsReportsItsFirstFault) {
  store::TTreeNodeExt* node = AddChannel();
  EXPECT_EQ(Update(node, "<rss version=\"2.0\" version=\"2.0\"><channel><title>a & b</title><item><title>i"),
            FeedResult::kBadXml);
  EXPECT_FALSE(xml.Repaired);
  EXPECT_EQ(xml.ParseError.Line, 1);
  EXPECT_NE(xml.ParseError.Reason.find("version"), std::string::npos) << xml.ParseError.Reason;
  EXPECT_EQ(ChannelOf(node).Count(), 0u);
}

// A stray end tag is dropped, as a browser drops it, and the items around it are read.
TEST_F(SloppyFeeds, AStrayEndTagIsDropped) {
  store::TTreeNodeExt* node = AddChannel();
  EXPECT_EQ(Update(node, "<rss><channel><title>a</title></chanel><item><title>i</title></item></channel></rss>"),
            FeedResult::kNewItems);
  EXPECT_TRUE(xml.Repaired);
  EXPECT_EQ(ChannelOf(node).Count(), 1u);
  EXPECT_EQ(ChannelOf(node).Site.title, "a");
}

}  // namespace
}  // namespace formats::testing
