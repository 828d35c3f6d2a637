// SPDX-License-Identifier: MIT
// Filling a template: every placeholder, the exact anchors, secure mode, the translation
// links, descriptions and the page control.
#include <gtest/gtest.h>

#include <string>

#include "PageTestSupport.h"
#include "present/PageFill.h"
#include "store/TSiteList.h"
#include "text/Literal.h"

namespace present {
namespace {

using testing::CountOf;
using testing::M;
using text::J;

// 2006-01-05 09:07 as days since 1899-12-30.
constexpr double kJan5 = 38722 + (9 * 60 + 7) / 1440.0;

// Every placeholder name once. The first test turns each into a "NAME=$NAME$" line and compares
// the whole filled page with a golden file.
const char* const kEveryPlaceholder[] = {"ANCHOR_CHANNEL_TITLE", "ANCHOR_CHANNEL_TREE_TITLE",
                                         "ANCHOR_IMAGE",         "CHANNEL_LINK",
                                         "CHANNEL_TITLE",        "CHANNEL_TREE_TITLE",
                                         "CHANNEL_FEED",         "CHANNEL_CREATOR",
                                         "CHANNEL_CATEGORY",     "CHANNEL_DESCRIPTION",
                                         "IMAGE_TITLE",          "IMAGE_URL",
                                         "IMAGE_LINK",           "ANCHOR_ITEM_TITLE",
                                         "ANCHOR_ITEM_COMMENTS", "ANCHOR_ITEM_ENCLOSURE",
                                         "ANCHOR_ITEM_CHECK",    "ANCHOR_ITEM_OPTION",
                                         "ANCHOR_PAGE_CONTROL",  "ITEM_DATE",
                                         "ITEM_DATEJ",           "ITEM_LINK",
                                         "ITEM_TITLE",           "ITEM_CREATOR",
                                         "ITEM_CATEGORY",        "ITEM_COMMENTURL",
                                         "ITEM_COMMENTNUM",      "ITEM_ENCLOSURE",
                                         "ITEM_DESCRIPTION",     "ITEM_DIVLINE",
                                         "PROGRAM_PATH",         "SYSTEM_PATH",
                                         "STYLES_PATH"};

// The fixture fills every field a placeholder reads. The titles carry & and < so escaping shows,
// the item link is relative so resolution against the channel link shows, and the item is
// protected with mht set, which selects the mht icon.
class PageFillTest : public ::testing::Test {
 protected:
  PageFillTest() {
    // Three file: locations; the check and enclosure icons below are taken from the second one.
    locations = {"file:///opt/plover/", "file:///home/u/.local/share/plover/system/",
                 "file:///home/u/.local/share/plover/system/styles/"};
    context.locations = &locations;
    // The description cut limit that DescriptionPartsAndCutting depends on.
    context.maxDescription = 512;
    store::TSiteRecord& site = channel.Site;
    site.title = J("技術 & 科学");
    site.link = "http://example.jp/news/";
    site.rdfurl = "http://example.jp/news/rss.xml";
    site.creator = J("編集部");
    site.category = J("技術");
    site.desc = J("毎日の<b>ニュース</b>です");
    site.imgurl = "http://example.jp/logo.png";
    site.imgtitle = J("ロゴ");
    site.imglink = "http://example.jp/";
    item.title = J("記事 <1>");
    item.link = "2006/01/05/a.html";
    item.desc = J("本文 & 続き");
    item.modified = kJan5;
    item.creator = J("山田");
    item.category = J("科学");
    item.commurl = "comments/a";
    item.commnum = 3;
    item.enclose = "media/a.mp3";
    item.read = store::ItemState::kProtected;
    item.mht = "a.mht";
    item.Owner = &channel;
  }

  // Runs the template through M and fills it in place. Index kIndexNone, the default, is the case
  // without a page list, where the check, option and page control placeholders come out empty.
  std::string Fill(const std::string& templateText, int index = kIndexNone, bool noCheck = false) {
    std::string text = M(templateText);
    FillInputs inputs;
    inputs.item = &item;
    inputs.channel = &channel.Site;
    inputs.treeCaption = caption;
    inputs.translate = translate;
    FillPlaceholders(text, index, noCheck, inputs, context);
    return text;
  }

  PageLocations locations;
  FillContext context;
  store::TSiteList channel;
  store::TSiteRecord item;
  // The caption written for the tree title placeholders, and for the tree title anchor when its
  // link is refused.
  std::string caption = J("ニュース");
  // When true, link placeholders get the translation prefix, as
  // TranslatedChannelTranslatesEveryLinkButEnclosures shows.
  bool translate = false;
};

// The control state matches the Page1 case below, so the page control is filled on a real page.
TEST_F(PageFillTest, EveryPlaceholderOfAViewModeEntry) {
  context.podhallInstalled = true;
  context.control = {30, 0, 0, 12, false, true};
  std::string templateText;
  for (const char* name : kEveryPlaceholder) templateText.append(name).append("=$").append(name).append("$\r\n");
  testing::ExpectGoldenPage(Fill(templateText, 3), "fill_every_placeholder.txt");
}

// Anchors are compared character for character: the title escaped and its link resolved against
// the channel link, and the check icon built from index 7 (#7 and rec7).
TEST_F(PageFillTest, ExactAnchors) {
  EXPECT_EQ(Fill("$ANCHOR_ITEM_TITLE$"),
            "<a class=\"anchor_item_title\" href=\"http://example.jp/news/2006/01/05/a.html\">" + J("記事 &lt;1&gt;") +
                "</a>");
  EXPECT_EQ(Fill("$ANCHOR_CHANNEL_TITLE$"),
            "<a class=\"anchor_channel_title\" href=\"http://example.jp/news/\">" + J("技術 &amp; 科学") + "</a>");
  EXPECT_EQ(Fill("$ANCHOR_ITEM_CHECK$", 7),
            "<a class=\"anchor_item_check_protect\" href=\"varnholt:hrfeed_check#7\"><img name=\"rec7\" "
            "class=\"anchor_item_check_protect\" src=\"file:///home/u/.local/share/plover/system/mht_p.gif\" alt=\"" +
                J("購読状況") + "\" border=\"0\"></a>");
  EXPECT_EQ(Fill("$ANCHOR_ITEM_OPTION$", 7),
            "<a href=\"varnholt:hrfeed_option#7\" title=\"" + J("外部ツール") + "\">" + J("(オプション)") + "</a>");
  EXPECT_EQ(Fill("$ANCHOR_ITEM_ENCLOSURE$"),
            "<a class=\"anchor_item_enclosure\" href=\"http://example.jp/news/media/a.mp3\"><img "
            "src=\"file:///home/u/.local/share/plover/system/podhall.gif\" alt=\"" +
                J("メディア再生") + "\" border=\"0\"></a>");
  // Outside a page list, and for error log entries, there is no icon, option or control.
  EXPECT_EQ(Fill("[$ANCHOR_ITEM_CHECK$$ANCHOR_ITEM_OPTION$$ANCHOR_PAGE_CONTROL$]", kIndexNone), "[]");
  // Index 4 with noCheck set still drops the check and the option.
  EXPECT_EQ(Fill("[$ANCHOR_ITEM_CHECK$$ANCHOR_ITEM_OPTION$]", 4, true), "[]");
  // The divider values are joined: index 5 gives "1" twice ("1 1"), and the fills for index 4 and
  // kIndexSingle add the final "00".
  EXPECT_EQ(Fill("$ITEM_DIVLINE$ $ITEM_DIVLINE$", 5) + Fill("$ITEM_DIVLINE$", 4) + Fill("$ITEM_DIVLINE$", kIndexSingle),
            "1 100");
}

// With mht cleared the icon follows the read state alone. The CSS class is written twice, once on
// the anchor and once on the image.
TEST_F(PageFillTest, ReadStateIconFollowsTheState) {
  item.mht.clear();
  const struct {
    store::ItemState read;
    const char* cssClass;
    const char* image;
  } cases[] = {{store::ItemState::kUnread, "anchor_item_check_unread", "flag_u.gif"},
               {store::ItemState::kRead, "anchor_item_check_read", "flag_r.gif"},
               {store::ItemState::kProtected, "anchor_item_check_protect", "flag_p.gif"}};
  for (const auto& c : cases) {
    item.read = c.read;
    const std::string anchor = Fill("$ANCHOR_ITEM_CHECK$", 0);
    EXPECT_EQ(CountOf(anchor, c.cssClass), 2u) << anchor;
    EXPECT_NE(anchor.find(std::string("system/") + c.image + "\""), std::string::npos) << anchor;
  }
}

// A positive count always shows "comments (n)", linked only when the address is usable. A zero
// count shows a bare linked "comment", or nothing at all when there is no usable address; secure
// mode refuses the javascript address.
TEST_F(PageFillTest, CommentsAnchorByCountAndAddress) {
  const struct {
    uint16_t count;
    const char* address;
    bool secure;
    const char* expected;
  } cases[] = {
      {3, "c.html", false, "<a class=\"anchor_item_comments\" href=\"http://example.jp/news/c.html\">comments (3)</a>"},
      {3, "", false, "comments (3)"},
      {3, "javascript:x()", true, "comments (3)"},
      {0, "c.html", false, "<a class=\"anchor_item_comments\" href=\"http://example.jp/news/c.html\">comment</a>"},
      {0, "", false, ""},
      {0, "javascript:x()", true, ""},
  };
  for (const auto& c : cases) {
    item.commnum = c.count;
    item.commurl = c.address;
    context.secureMode = c.secure;
    EXPECT_EQ(Fill("$ANCHOR_ITEM_COMMENTS$"), c.expected) << c.count << " " << c.address;
  }
}

// The image is wrapped in an anchor only when it has a link; without a title the alt attribute is
// dropped, leaving two spaces. With no image URL nothing is written.
TEST_F(PageFillTest, ChannelImageWithAndWithoutLink) {
  EXPECT_EQ(Fill("$ANCHOR_IMAGE$"),
            "<a class=\"anchor_image\" href=\"http://example.jp/\"><img class=\"anchor_image\" "
            "src=\"http://example.jp/logo.png\" alt=\"" +
                J("ロゴ") + "\" border=\"0\"></a>");
  channel.Site.imglink.clear();
  channel.Site.imgtitle.clear();
  EXPECT_EQ(Fill("$ANCHOR_IMAGE$"), "<img class=\"anchor_image\" src=\"http://example.jp/logo.png\"  border=\"0\">");
  channel.Site.imgurl.clear();
  EXPECT_EQ(Fill("$ANCHOR_IMAGE$"), "");
}

// A blocked item title keeps its escaped text and adds a line break and the notice. A blocked tree
// title is the caption followed by the notice, with no break. A blocked image disappears
// completely.
TEST_F(PageFillTest, SecureModeBlocksAJavascriptLink) {
  context.secureMode = true;
  item.link = "javascript:alert(1)";
  const std::string notice = J("<font size=\"-1\">(セキュアモードによりアドレスを遮断)</font>");
  EXPECT_EQ(Fill("$ANCHOR_ITEM_TITLE$"), J("記事 &lt;1&gt;") + "<br>" + notice);
  channel.Site.link = "JavaScript:void(0)";
  EXPECT_EQ(Fill("$ANCHOR_CHANNEL_TREE_TITLE$"), caption + notice);
  channel.Site.imgurl = "file:///etc/passwd";
  EXPECT_EQ(Fill("$ANCHOR_IMAGE$"), "");
  // Outside secure mode the title is still no anchor to the script, only without the notice.
  context.secureMode = false;
  // The script link is still dropped outside secure mode; only the notice is left out.
  EXPECT_EQ(Fill("$ANCHOR_ITEM_TITLE$"), J("記事 &lt;1&gt;"));
}

// Every place a fill writes an address of the feed, with the same address in all of them:
// where the feed may not send the reader, no place holds it, whatever the secure mode.
struct HostileAddressCase {
  // Test name, taken from this field by the suffix function.
  const char* name;
  // Written to all six address fields at once.
  const char* address;
  // The channel's feed address, which decides whether local links are allowed.
  const char* channelFeed;
  // Whether the address should appear in every one of the filled places.
  bool written;
};

class HostileAddresses : public PageFillTest, public ::testing::WithParamInterface<HostileAddressCase> {};

// A single address in every field means any place that lets it through shows up as a found
// substring. The titles must stay in the output when their anchors are dropped.
TEST_P(HostileAddresses, WrittenOnlyWhereTheFeedMaySendTheReader) {
  const HostileAddressCase& c = GetParam();
  channel.Site.rdfurl = c.channelFeed;
  for (std::string* field :
       {&item.link, &item.enclose, &item.commurl, &channel.Site.link, &channel.Site.imgurl, &channel.Site.imglink}) {
    *field = c.address;
  }
  const std::string places[] = {"$ANCHOR_ITEM_TITLE$",
                                "$ITEM_LINK$",
                                "$ANCHOR_ITEM_ENCLOSURE$",
                                "$ITEM_ENCLOSURE$",
                                "$ANCHOR_ITEM_COMMENTS$",
                                "$ITEM_COMMENTURL$",
                                "$ANCHOR_CHANNEL_TITLE$",
                                "$CHANNEL_LINK$",
                                "$ANCHOR_IMAGE$",
                                "$IMAGE_URL$",
                                "$IMAGE_LINK$"};
  context.podhallInstalled = true;
  for (const std::string& place : places) {
    const std::string filled = Fill(place);
    EXPECT_EQ(filled.find(c.address) != std::string::npos, c.written) << place << ": " << filled;
  }
  // The titles stay readable without their anchors.
  EXPECT_NE(Fill("$ANCHOR_ITEM_TITLE$").find(J("記事 &lt;1&gt;")), std::string::npos);
  EXPECT_NE(Fill("$ANCHOR_CHANNEL_TITLE$").find(J("技術 &amp; 科学")), std::string::npos);
}

// Only the web address, and a file: address on a channel whose feed is local, are written. A
// script is refused even on a local channel, and a tab inside the scheme does not hide it.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HostileAddresses,
    ::testing::Values(HostileAddressCase{"Web", "http://example.com/x", "http://example.jp/rss", true},
                      HostileAddressCase{"Script", "javascript:alert(1)", "http://example.jp/rss", false},
                      HostileAddressCase{"ScriptWithCapitalsAndTab", "JavaScript:\talert(1)", "http://a/rss", false},
                      HostileAddressCase{"VbScript", "vbscript:msgbox(1)", "http://example.jp/rss", false},
                      HostileAddressCase{"DataPage", "data:text/html,<b>x</b>", "http://example.jp/rss", false},
                      HostileAddressCase{"FileFromTheWeb", "file:///etc/passwd", "http://example.jp/rss", false},
                      HostileAddressCase{"PathFromTheWeb", "/etc/passwd", "http://example.jp/rss", false},
                      HostileAddressCase{"FileFromALocalChannel", "file:///home/u/a.html", "/home/u/feed.xml", true},
                      HostileAddressCase{"ScriptFromALocalChannel", "javascript:x", "file:///home/u/f.xml", false}),
    [](const ::testing::TestParamInfo<HostileAddressCase>& info) { return std::string(info.param.name); });

// Only some script tags get the nonce. A name that runs on (scripts) is left alone, and the tag
// with an attribute and a placeholder inside is expected unchanged. A tag closed after a line
// break or with "/" is marked, and the bytes before the last tag do not stop it being found. An
// empty nonce leaves the text as it was.
TEST(PageFill, MarksOnlyTheTemplatesFixedScripts) {
  std::string text =
      M("<SCRIPT>a()</SCRIPT><scripts>x</scripts><script type=\"t\">b('$ITEM_TITLE$')</script>"
        "<script\r\n>c()</script>\x83\x7c<script/>");
  MarkOwnScripts(text, "N");
  EXPECT_EQ(text, M("<SCRIPT nonce=\"N\">a()</SCRIPT><scripts>x</scripts><script type=\"t\">b('$ITEM_TITLE$')</script>"
                    "<script nonce=\"N\"\r\n>c()</script>\x83\x7c<script nonce=\"N\"/>"));
  std::string unchanged = "<script>a()</script>";
  MarkOwnScripts(unchanged, "");
  EXPECT_EQ(unchanged, "<script>a()</script>");
}

// Empty and blank addresses pass, and scheme case does not matter. A leading space before http, a
// path, a file: address and mailto: are refused. The refusal text ends with a blank line and the
// address after "> ".
TEST(SecureMode, AllowsOnlyTheWebSchemes) {
  for (const char* allowed : {"", "   ", "http://a/", "HTTPS://a/", "ftp://a/", "feed:http://a/", "Enclosure:x"}) {
    EXPECT_TRUE(SecureModeAllows(allowed)) << allowed;
  }
  for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", " http://a/", "/local", "mailto:a@b"}) {
    EXPECT_FALSE(SecureModeAllows(refused)) << refused;
  }
  EXPECT_EQ(SecureModeRefusal("file:///x"),
            J("セキュアモードでは \"http:\" \"https:\" \"ftp:\" \"feed:\" から始まるアドレスしか開きません。\r\n\r\n> "
              "file:///x"));
}

// Every link placeholder and anchor gets the prefix; the enclosure ones never do.
TEST_F(PageFillTest, TranslatedChannelTranslatesEveryLinkButEnclosures) {
  translate = true;
  const std::string prefix = "http://www.excite.co.jp/world/english/web/?wb_lp=ENJA&wb_url=";
  EXPECT_EQ(Fill("$CHANNEL_LINK$"), prefix + "http://example.jp/news/");
  EXPECT_EQ(Fill("$IMAGE_LINK$"), prefix + "http://example.jp/");
  EXPECT_EQ(Fill("$ITEM_LINK$"), prefix + "http://example.jp/news/2006/01/05/a.html");
  EXPECT_NE(Fill("$ANCHOR_ITEM_TITLE$").find("href=\"" + prefix + "http://example.jp/news/2006/"), std::string::npos);
  EXPECT_NE(Fill("$ANCHOR_CHANNEL_TITLE$").find("href=\"" + prefix + "http://example.jp/news/\""), std::string::npos);
  EXPECT_NE(Fill("$ANCHOR_IMAGE$").find("href=\"" + prefix + "http://example.jp/\""), std::string::npos);
  EXPECT_NE(Fill("$ANCHOR_ITEM_COMMENTS$").find("href=\"" + prefix + "http://example.jp/news/comments/a\""),
            std::string::npos);
  EXPECT_EQ(CountOf(Fill("$ANCHOR_ITEM_ENCLOSURE$$ITEM_ENCLOSURE$"), prefix), 0u);
  // A blank address stays blank, and the program's own addresses are not for the service.
  channel.Site.imglink = " ";
  EXPECT_EQ(Fill("$IMAGE_LINK$"), " ");
  item.link = "varnholt:blank";
  EXPECT_EQ(Fill("$ITEM_LINK$"), "varnholt:blank");
}

// Quoted src and href values in de_cd are resolved against xmlbase, single quotes and upper case
// included. The unquoted src, absolute and data: addresses and the #top fragment are left alone,
// and "../" is appended without being collapsed.
TEST_F(PageFillTest, RelativeImageResolvedAgainstXmlBase) {
  item.xmlbase = "http://base.example/dir/page.html";
  item.desc.clear();
  item.de_cd =
      "<p><img src=\"img/a.png\"> <IMG SRC='/b.png'> <img src=img/c.png> <img src=\"http://cdn/d.png\"> "
      "<img src=\"data:image/png;base64,AA\"> <a href=\"#top\">t</a> <a title=\"x\" href=\"../e.html\">e</a></p>";
  EXPECT_EQ(
      Fill("$ITEM_DESCRIPTION$"),
      "<p><img src=\"http://base.example/dir/img/a.png\"> <IMG SRC='http://base.example/b.png'> <img "
      "src=img/c.png> <img src=\"http://cdn/d.png\"> <img src=\"data:image/png;base64,AA\"> <a href=\"#top\">t</a> "
      "<a title=\"x\" href=\"http://base.example/dir/../e.html\">e</a></p>");
  // Without xmlbase the item's own address is the base.
  item.xmlbase.clear();
  // The base is then the directory of the item's resolved link.
  EXPECT_NE(Fill("$ITEM_DESCRIPTION$").find("src=\"http://example.jp/news/2006/01/05/img/a.png\""), std::string::npos);
}

// A fetched article takes the place of the feed's texts, whole: not cut however long,
// its addresses left as they are, the description still kept on the item.
TEST_F(PageFillTest, TheFetchedArticleStandsInForTheDescription) {
  item.desc = J("短い説明");
  item.en_cd = "<b>cd</b>";
  std::string article = J("<p>表計算ソフトの能力</p>");
  for (int i = 0; i < 600; ++i) article += J("<p>本文ポ</p>");
  article += "<img src=\"img/a.png\">";
  item.article = article;
  EXPECT_EQ(Fill("$ITEM_DESCRIPTION$"), article);
  EXPECT_EQ(item.desc, J("短い説明"));
  item.article.clear();
  EXPECT_EQ(Fill("$ITEM_DESCRIPTION$"), "<b>cd</b>") << "without an article, the feed's texts again";
}

// With the limit at 512 the plain text is cut after 1024 bytes of the converted text and gets the
// continuation mark. A limit of 0 means no cut, and a description wrapped in markup is not cut.
TEST_F(PageFillTest, DescriptionPartsAndCutting) {
  std::string plain;
  for (int i = 0; i < 600; ++i) plain += J("あ");
  item.desc = plain;
  const std::string cut = Fill("$ITEM_DESCRIPTION$");
  EXPECT_EQ(cut, plain.substr(0, 1024) + J(" … 続く"));
  context.maxDescription = 0;
  EXPECT_EQ(Fill("$ITEM_DESCRIPTION$"), plain);
  context.maxDescription = 512;
  item.desc = "<p>" + plain + "</p>";
  EXPECT_EQ(Fill("$ITEM_DESCRIPTION$"), item.desc);
  // A cut never leaves half an entity of the escaping.
  item.desc = std::string(509, 'x') + "&b";
  EXPECT_EQ(Fill("$ITEM_DESCRIPTION$"), std::string(509, 'x') + J(" … 続く"));
  // The content form takes the place of the description; both parts follow one another.
  item.en_cd = "<b>cd</b>";
  item.encoded = "a<b";
  // en_cd is written as is, and encoded is escaped and appended after it.
  EXPECT_EQ(Fill("$ITEM_DESCRIPTION$"), "<b>cd</b>a&lt;b");
  // The channel description prefers its content, then the markup forms.
  EXPECT_EQ(Fill("$CHANNEL_DESCRIPTION$"), channel.Site.desc);
  channel.Site.de_cd = "de";
  channel.Site.desc.clear();
  EXPECT_EQ(Fill("$CHANNEL_DESCRIPTION$"), "de");
  channel.Site.en_cd = "en";
  EXPECT_EQ(Fill("$CHANNEL_DESCRIPTION$"), "en");
  channel.Site.encoded = "a&b";
  EXPECT_EQ(Fill("$CHANNEL_DESCRIPTION$"), "a&amp;b");
}

// Values count days since 1899-12-30. 23:59:59.9 prints as 23:59, so seconds are dropped, not
// rounded. Zero writes nothing. 1.5 is noon of the next day, and -1.25 counts straight back to
// 18:00 two days earlier.
TEST_F(PageFillTest, Dates) {
  EXPECT_EQ(Fill("$ITEM_DATE$|$ITEM_DATEJ$"), "2006/1/5 9:07|" + J("2006年1月5日 9時7分"));
  item.modified = 38722 + (23 * 60 + 59) / 1440.0 + 59.9 / 86400;
  EXPECT_EQ(Fill("$ITEM_DATE$"), "2006/1/5 23:59");
  item.modified = 0;
  EXPECT_EQ(Fill("[$ITEM_DATE$$ITEM_DATEJ$]"), "[]");
  EXPECT_EQ(FormatItemDate(1.5), "1899/12/31 12:00");
  EXPECT_EQ(FormatItemDate(-1.25), "1899/12/28 18:00");
}

// A "$" not followed by a known name stays as text, $UNKNOWN$ included, and the comment count
// prints as 3.
TEST_F(PageFillTest, UnknownPlaceholdersAndDollarSigns) {
  EXPECT_EQ(Fill("$5 for $ITEM_CREATOR$, $UNKNOWN$ $ITEM_COMMENTNUM$"), M("$5 for ") + J("山田") + M(", $UNKNOWN$ 3"));
  // A value that holds markers is not filled again: no text of a feed is a placeholder.
  item.title = M("$ITEM_LINK$");
  // Filled values are not scanned again for placeholders.
  EXPECT_EQ(Fill("$ITEM_TITLE$"), M("$ITEM_LINK$"));
  // Quotes in an address cannot open attributes of their own.
  item.link = "http://a/\"onmouseover=\"x";
  // Quotes in a link are written as &quot;.
  EXPECT_EQ(Fill("$ITEM_LINK$"), "http://a/&quot;onmouseover=&quot;x");
}

// A relative path is appended to the base, a root path replaces the base's path, any other scheme
// is kept as is, and an empty address stays empty.
TEST(PageItemAddress, ResolvesRelativeKeepsSchemes) {
  EXPECT_EQ(PageItemAddress("http://a.jp/b/", "c.html"), "http://a.jp/b/c.html");
  EXPECT_EQ(PageItemAddress("http://a.jp/b/", "/c.html"), "http://a.jp/c.html");
  EXPECT_EQ(PageItemAddress("http://a.jp/b/", "https://x/"), "https://x/");
  EXPECT_EQ(PageItemAddress("http://a.jp/b/", "mailto:a@b"), "mailto:a@b");
  EXPECT_EQ(PageItemAddress("http://a.jp/b/", "varnholt:blank"), "varnholt:blank");
  EXPECT_EQ(PageItemAddress("http://a.jp/b/", ""), "");
}

// One control rendering case. numbers is the expected "page/total" text, previous is "link" or
// plain text, and next is "link", "unread" or the plain text itself.
struct ControlCase {
  const char* name;
  PageControlState state;
  const char* numbers;
  const char* previous;  // "" when plain text
  const char* next;      // the next control
};

class PageControlCases : public ::testing::TestWithParam<ControlCase> {};

// Builds the expected control piece by piece: the previous part, the page numbers in parentheses,
// the next part, then the show-all link that every case ends with.
TEST_P(PageControlCases, Reads) {
  const ControlCase& c = GetParam();
  const std::string control = PageControl(c.state);
  const std::string previousLink = "<a class=\"anchor_page_control\" href=\"varnholt:hrfeed_previous\" title=\"" +
                                   J("前のページ (左矢印キー)") + "\">" + J("前のページ") + "</a>";
  const std::string nextLink = "<a class=\"anchor_page_control\" href=\"varnholt:hrfeed_next\" title=\"" +
                               J("次のページ (右矢印キー/Ctrl+J)") + "\">" + J("次のページ") + "</a>";
  const std::string unreadLink = "<a class=\"anchor_page_control\" href=\"varnholt:hrfeed_next\" title=\"" +
                                 J("次の未読のチャンネルに進む (右矢印キー/Ctrl+J)") + "\">" + J("次の未読") + "</a>";
  const std::string next = std::string(c.next) == "link"     ? nextLink
                           : std::string(c.next) == "unread" ? unreadLink
                                                             : J(c.next);
  const std::string expected =
      "<div class=\"anchor_page_control\">" + (std::string(c.previous) == "link" ? previousLink : J("前のページ")) +
      " (" + c.numbers + ") " + next + " | <a class=\"anchor_page_control\" href=\"varnholt:hrfeed_showall\" title=\"" +
      J("全て表示") + "\">" + J("全て表示") + "</a></div>";
  EXPECT_EQ(control, expected);
}

// Thirty items at twelve per page make three pages, and a start of 24 is page 3. The unread link
// replaces the next text on the last page only with the last flag set and the other flag clear.
// With twelve carried-over entries, a start of 0 is page 0 and a start of 12 is page 1. An empty
// list reads 1/1.
INSTANTIATE_TEST_SUITE_P(
    ThirtyItems, PageControlCases,
    ::testing::Values(ControlCase{"Page1", {30, 0, 0, 12, false, true}, "1/3", "", "link"},
                      ControlCase{"Page2", {30, 0, 12, 12, false, true}, "2/3", "link", "link"},
                      ControlCase{"Page3UnreadOnly", {30, 0, 24, 12, false, true}, "3/3", "link", "unread"},
                      ControlCase{"Page3AllStates", {30, 0, 24, 12, false, false}, "3/3", "link", "次のページ"},
                      ControlCase{"Page3ShowAll", {30, 0, 24, 12, true, true}, "3/3", "link", "次のページ"},
                      // Twelve carried-over entries of the node before, then 30 of this one.
                      ControlCase{"CarriedOver", {42, 12, 0, 12, false, true}, "0/3", "", "link"},
                      ControlCase{"FirstOwnPage", {42, 12, 12, 12, false, true}, "1/3", "link", "link"},
                      ControlCase{"EmptyList", {0, 0, 0, 12, false, false}, "1/1", "", "次のページ"}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace present
