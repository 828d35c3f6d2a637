// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/HtmlCleaner.h"

namespace platform {
namespace {

// These are the tags removed even when a caller lets script, iframe, object and embed through. The
// tests with a nonce pass this list.
constexpr std::array<std::string_view, 3> kAlways = {"style", "link", "meta"};
// This is the full removal list and Clean's default, covering the elements that can run or embed
// content.
constexpr std::array<std::string_view, 7> kEverything = {"style",  "link",   "meta", "iframe",
                                                         "script", "object", "embed"};

// A nullopt result fails the EXPECT and returns "(none)", so the caller's comparison also fails
// with a readable value.
std::string Clean(std::string_view body, std::span<const std::string_view> tags = kEverything) {
  const std::optional<std::string> cleaned = CleanHtmlBody(body, tags);
  EXPECT_TRUE(cleaned.has_value());
  return cleaned.value_or("(none)");
}

struct CleanCase {
  const char* name;
  const char* body;
  const char* expected;
};

class HtmlCleanerCases : public ::testing::TestWithParam<CleanCase> {};

TEST_P(HtmlCleanerCases, WritesTheBodyBack) {
  EXPECT_EQ(Clean(GetParam().body), GetParam().expected);
}

// The cases show that the body is written back from parsed markup, not filtered as text. An
// unclosed <p> gains </p> before <div>, uppercase LINK is removed, single quotes become double
// quotes with &quot; inside, and &nbsp; comes back as &#160;.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HtmlCleanerCases,
    ::testing::Values(
        CleanCase{"RemovesSheetsAndMetaKeepsTheRest",
                  "text <b>bold</b> <style>p{}</style><meta charset=x><LINK rel=x><p>para<div>x</div>",
                  "text <b>bold</b> <p>para</p><div>x</div>"},
        CleanCase{"RemovesTheElementWithItsContent",
                  "<object><embed src=x><p>fallback</p></object><iframe src=y>"
                  "</iframe><script>document.write('<b>')</script>kept",
                  "kept"},
        CleanCase{"KeepsWhitespaceAndLineBreaks", "<div>\r\n<a href=\"a\">A</a> <a href=\"b\">B</a>\r\n</div>",
                  "<div>\r\n<a href=\"a\">A</a> <a href=\"b\">B</a>\r\n</div>"},
        CleanCase{"AttributeQuotesCannotOpenAttributes", "<a href='x\" onclick=\"y'>t</a>",
                  "<a href=\"x&quot; onclick=&quot;y\">t</a>"},
        CleanCase{"EscapedTextStaysText", "&lt;script&gt;alert(1)&lt;/script&gt; &amp;",
                  "&lt;script&gt;alert(1)&lt;/script&gt; &amp;"},
        // A browser ends a comment at "--!>"; the markup that follows must not come back.
        CleanCase{"CommentsLeftOut", "a<!-- note -->b<!-- --!><script>alert(1)</script> -->c", "ab --&gt;c"},
        // A browser reads the inside of noscript as raw text; an attribute must not end it.
        CleanCase{"AngleBracketsInAttributesEscaped", "<noscript><p title=\"</noscript><img src=x onerror=y>\">x</p>",
                  "<noscript><p title=\"&lt;/noscript&gt;&lt;img src=x onerror=y&gt;\">x</p></noscript>"},
        CleanCase{"VoidElementsWithoutEndTags", "<input checked><br/><hr><img src=a.png>",
                  "<input checked=\"checked\"><br><hr><img src=\"a.png\">"},
        // A description that was a page of its own must not end the page around it.
        CleanCase{"DocumentTagsOfADescriptionIgnored", "a<html><body>b</body></html>c</BODY >d</html>e<div>f</div>",
                  "abcde<div>f</div>"},
        CleanCase{"ControlCharactersDropped", "a\x01MARK\x01 b\x7f", "aMARK b\x7f"},
        CleanCase{"JapaneseAndReferencesRoundTrip", "\x93\xfa\x96\x7b\x8c\xea &#128512; &nbsp;&copy;",
                  "\x93\xfa\x96\x7b\x8c\xea &#128512; &#160;&#169;"},
        CleanCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

// The length 10 keeps the NUL in the string. The expected output turns it into &#65533; and keeps
// the markup that follows it.
TEST(HtmlCleaner, NulByteInTheMiddleDoesNotEndTheBody) {
  const std::string body("a\0<b>b</b>", 10);
  EXPECT_EQ(Clean(body), "a&#65533;<b>b</b>");
}

// Only kAlways is removed here, so the script with the matching nonce, the iframe and the embed
// stay, while the style goes. The output also quotes bare attribute values, such as src=a.
TEST(HtmlCleaner, RemovesOnlyTheNamedElements) {
  const HtmlCleaning cleaning{.removedTags = kAlways, .scriptNonce = "n0nce"};
  EXPECT_EQ(CleanHtmlBody("<script nonce=\"n0nce\">x()</script><iframe src=a></iframe><embed src=b><style>p{}</style>",
                          cleaning),
            "<script nonce=\"n0nce\">x()</script><iframe src=\"a\"></iframe><embed src=\"b\">");
}

// What a feed can put into a page, whatever the caller removes besides: nothing of it
// runs as script, and nothing of it reaches a local file.
class HostileBodies : public ::testing::TestWithParam<CleanCase> {};

// These cases remove only kAlways and set a nonce, so scripts are not dropped by tag name. The
// expected outputs rest on the nonce and on attribute checks alone.
TEST_P(HostileBodies, NothingRunsNothingReachesLocalFiles) {
  const HtmlCleaning cleaning{.removedTags = kAlways, .scriptNonce = "n0nce"};
  EXPECT_EQ(CleanHtmlBody(GetParam().body, cleaning).value_or("(none)"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, HostileBodies,
    ::testing::Values(
        CleanCase{"ScriptWithoutTheNonce", "a<script>x()</script><SCRIPT nonce=\"guess\">y()</SCRIPT>b", "ab"},
        CleanCase{"ScriptLink", "<a href=\"javascript:alert(1)\">t</a>", "<a>t</a>"},
        CleanCase{"ScriptLinkWrittenAsReferences", "<a href=\"&#106;ava&#x09;script&#x3A;alert(1)\">t</a>", "<a>t</a>"},
        CleanCase{"VbScriptLink", "<a href=' vbscript:x'>t</a>", "<a>t</a>"},
        CleanCase{"DataPageFrame", "<iframe src=\"data:text/html,&lt;script&gt;x&lt;/script&gt;\"></iframe>",
                  "<iframe></iframe>"},
        CleanCase{"DataPictureKept", "<img src=\"data:image/png;base64,AAAA\">",
                  "<img src=\"data:image/png;base64,AAAA\">"},
        CleanCase{"SvgPictureAsObject", "<object data=\"data:image/svg+xml,x\"></object>", "<object></object>"},
        CleanCase{"LocalFileLinkAndPicture", "<a href=\"file:///etc/passwd\">p</a><img src=\"/etc/hostname\">",
                  "<a>p</a><img>"},
        CleanCase{"FormAndButton", "<form action=\"javascript:x\"><button formaction=\"file:///etc\">b</button></form>",
                  "<form><button>b</button></form>"},
        CleanCase{"EventAttributes", "<img src=\"a.png\" onerror=\"x()\" ONLOAD=\"y()\"><b onmouseover=z>t</b>",
                  "<img src=\"a.png\"><b>t</b>"},
        CleanCase{"BaseAddressAndFrameDocument", "<base href=\"javascript:x//\"><iframe srcdoc=\"&lt;b&gt;\"></iframe>",
                  "<iframe></iframe>"},
        CleanCase{"PictureSetWithOneBadCandidate", "<img srcset=\"a.png 1x, javascript:x 2x\">", "<img>"},
        CleanCase{"SvgAnimationToAScript",
                  "<svg><a xlink:href=\"javascript:x\"><animate attributename=\"href\" values=\"#;javascript:x\"/>"
                  "</a></svg>",
                  "<svg><a><animate attributename=\"href\"></animate></a></svg>"},
        CleanCase{"LocalFilesBehindFeedAndEnclosure",
                  "<a href=\"enclosure:file:///etc/passwd\">e</a><a href=\"feed:/etc/x\">f</a>"
                  "<a href=\"feed://example.com/rss\">g</a><a href=\"enclosure:javascript:x\">h</a>",
                  "<a>e</a><a>f</a><a href=\"feed://example.com/rss\">g</a><a>h</a>"},
        // Japanese text around the links stays as it is: "ポ" and "表" end in "|" and "\".
        CleanCase{"WebLinksAndJapaneseStay", "\x83\x7c<a href=\"https://example.com/?q=1\" title=\"\x95\x5c\">t</a>",
                  "\x83\x7c<a href=\"https://example.com/?q=1\" title=\"\x95\x5c\">t</a>"}),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

// keepLocalAddresses keeps the file: link but still drops javascript:. The second call passes
// kAlways alone, and its expected output drops the file: link too.
TEST(HtmlCleaner, LocalAddressesStayOnlyWhenAsked) {
  const std::string body = "<a href=\"file:///home/u/a.html\">a</a><a href=\"javascript:x\">b</a>";
  const HtmlCleaning local{.removedTags = kAlways, .keepLocalAddresses = true};
  EXPECT_EQ(CleanHtmlBody(body, local).value_or("(none)"), "<a href=\"file:///home/u/a.html\">a</a><a>b</a>");
  EXPECT_EQ(CleanHtmlBody(body, kAlways).value_or("(none)"), "<a>a</a><a>b</a>");
}

// Only a file directly below the own-folder prefix keeps its src. Climbing out with ../ or with
// %2e%2e, or pointing at a sibling outside the prefix, loses the attribute.
TEST(HtmlCleaner, PicturesOfTheProgramsOwnFoldersStay) {
  constexpr std::string_view kOwn[] = {"file:///opt/plover/system/"};
  const HtmlCleaning cleaning{.removedTags = kAlways, .ownFolders = kOwn};
  EXPECT_EQ(CleanHtmlBody("<img src=\"file:///opt/plover/system/flag_u.gif\">"
                          "<img src=\"file:///opt/plover/system/../../../etc/hostname\">"
                          "<img src=\"file:///opt/plover/system/%2e%2e/x\"><img src=\"file:///opt/plover/other.gif\">",
                          cleaning)
                .value_or("(none)"),
            "<img src=\"file:///opt/plover/system/flag_u.gif\"><img><img><img>");
}

// A tag on the removal list goes even when its nonce matches scriptNonce.
TEST(HtmlCleaner, TheNamedScriptsGoEvenWithTheNonce) {
  EXPECT_EQ(
      CleanHtmlBody("<script nonce=\"n\">x()</script>t", HtmlCleaning{.removedTags = kEverything, .scriptNonce = "n"})
          .value_or("(none)"),
      "t");
}

// 5000 <div> elements are opened and then met by 5000 </span> tags that match none of them. The
// stray end tags must not stop the parse, and the text after them must survive.
TEST(HtmlCleaner, DeepNestingKeepsEverythingAfterIt) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += "<div>";
  body += "deep";
  for (int i = 0; i < 5000; ++i) body += "</span>";
  body += "<p>after</p>";
  const std::string cleaned = Clean(body);
  EXPECT_NE(cleaned.find("deep"), std::string::npos);
  EXPECT_NE(cleaned.find("<p>after</p>"), std::string::npos);
  // Every element that opens also ends.
  size_t opened = 0, closed = 0;
  // Each search starts one character past the last match, so every occurrence of "<div>" is
  // counted once.
  for (size_t at = cleaned.find("<div>"); at != std::string::npos; at = cleaned.find("<div>", at + 1)) ++opened;
  for (size_t at = cleaned.find("</div>"); at != std::string::npos; at = cleaned.find("</div>", at + 1)) ++closed;
  EXPECT_EQ(opened, 5000u);
  // Every opened div must be closed in the output, even though the input closes none of them.
  EXPECT_EQ(closed, opened);
}

}  // namespace
}  // namespace platform
