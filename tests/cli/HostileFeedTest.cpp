// SPDX-License-Identifier: MIT
// Feeds that put script and local files into every place a feed writes an address or
// markup, served from a loopback server and taken through plover-cli as a user would:
// parse keeps what the feed said, the headline pages (render, the page the window shows)
// run nothing of it and reach no local file, and offline copies never save a local file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testsupport::ProgramRun;

// Selects the envelope Document builds around the parts and the content type the server sends.
enum class Format { kRss, kAtom, kJson };

struct HostileCase {
  const char* name;
  Format format;
  // What goes inside the channel (RSS), the feed (Atom) or the top object (JSON Feed)
  // beside its title; "ITEM" stands for the item's own address on the server.
  const char* channelPart;
  // The whole item (entry) with its title "Hostile item".
  const char* itemPart;
  // The hostile text: no page may hold it, and no offline copy may be asked for it.
  const char* needle;
  // What parse must print of it: the data keeps what the feed said (a title keeps its text).
  const char* kept;
  // What the page must still show of the item.
  const char* shown;
};

// clang-format off
const HostileCase kCases[] = {
    {"RssItemLinkScript", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>javascript:alert(7)</link></item>", "javascript:alert(7)",
     "javascript:alert(7)", "Hostile item"},
    {"RssItemLinkFile", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>file:///etc/passwd</link></item>", "file:///etc/passwd",
     "file:///etc/passwd", "Hostile item"},
    {"RssGuidFile", Format::kRss, "",
     "<item><title>Hostile item</title><guid isPermaLink=\"true\">file:///etc/hostname</guid></item>",
     "file:///etc/hostname", "file:///etc/hostname", "Hostile item"},
    {"RssEnclosureDataPage", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link>"
     "<enclosure url=\"data:text/html,alert(7)\" type=\"audio/mpeg\" length=\"1\"/></item>",
     "data:text/html", "data:text/html", "Hostile item"},
    {"RssEnclosureFile", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link>"
     "<enclosure url=\"file:///etc/passwd\" type=\"audio/mpeg\" length=\"1\"/></item>",
     "file:///etc/passwd", "file:///etc/passwd", "Hostile item"},
    {"RssDescriptionLinkScript", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link>"
     "<description>&lt;a href=\"javascript:alert(7)\"&gt;here&lt;/a&gt;</description></item>",
     "javascript:alert(7)", "javascript:alert(7)", ">here</a>"},
    {"RssDescriptionPictureFile", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link>"
     "<description>&lt;p&gt;see&lt;img src=\"file:///etc/passwd\"&gt;&lt;/p&gt;</description></item>",
     "file:///etc/passwd", "file:///etc/passwd", "<p>see<img></p>"},
    {"RssDescriptionFormAction", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link><description>&lt;form action=\"javascript:alert(7)\"&gt;"
     "&lt;button formaction=\"javascript:alert(7)\"&gt;go&lt;/button&gt;&lt;/form&gt;</description></item>",
     "javascript:alert(7)", "javascript:alert(7)", "<form><button>go</button></form>"},
    {"RssDescriptionBase", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link>"
     "<description>&lt;base href=\"javascript:alert(7)//\"&gt;&lt;a href=\"x\"&gt;rel&lt;/a&gt;</description></item>",
     "javascript:alert(7)", "javascript:alert(7)", ">rel</a>"},
    {"RssDescriptionScriptAndEvents", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link><description>&lt;script&gt;alert(7)&lt;/script&gt;"
     "&lt;b onmouseover=\"alert(7)\"&gt;bold&lt;/b&gt;&lt;iframe srcdoc=\"alert(7)\"&gt;&lt;/iframe&gt;</description></item>",
     "alert(7)", "alert(7)", "<b>bold</b>"},
    {"RssDescriptionFrameDataPage", Format::kRss, "<link>ITEM</link>",
     "<item><title>Hostile item</title><link>ITEM</link>"
     "<description>&lt;iframe src=\"data:text/html,alert(7)\"&gt;&lt;/iframe&gt;text</description></item>",
     "data:text/html", "data:text/html", "text"},
    {"RssTitleMarkup", Format::kRss, "<link>ITEM</link>",
     "<item><title>&lt;b&gt;Bold&lt;/b&gt;&lt;script&gt;alert(7)&lt;/script&gt;</title><link>ITEM</link></item>",
     "<script", "Boldalert(7)", ">Boldalert(7)</a>"},
    {"RssChannelLinkScript", Format::kRss, "<link>javascript:alert(7)</link>",
     "<item><title>Hostile item</title><link>http://example.com/a</link></item>", "javascript:alert(7)",
     "javascript:alert(7)", "Hostile item"},
    {"AtomLinkScript", Format::kAtom, "<link href=\"ITEM\"/>",
     "<entry><title>Hostile item</title><id>urn:x:1</id>"
     "<link href=\"javascript:alert(7)\"/></entry>",
     "javascript:alert(7)", "javascript:alert(7)", "Hostile item"},
    {"AtomContentFileLink", Format::kAtom, "<link href=\"ITEM\"/>",
     "<entry><title>Hostile item</title><id>urn:x:1</id><link href=\"ITEM\"/>"
     "<content type=\"html\">&lt;a href=\"file:///etc/passwd\"&gt;secrets&lt;/a&gt;</content></entry>",
     "file:///etc/passwd", "file:///etc/passwd", ">secrets</a>"},
    {"JsonUrlFile", Format::kJson, "\"home_page_url\": \"ITEM\"",
     "{\"id\": \"1\", \"title\": \"Hostile item\", \"url\": \"file:///etc/passwd\"}", "file:///etc/passwd",
     "file:///etc/passwd", "Hostile item"},
    {"JsonContentHtmlScript", Format::kJson, "\"home_page_url\": \"ITEM\"",
     "{\"id\": \"1\", \"title\": \"Hostile item\", \"url\": \"ITEM\","
     " \"content_html\": \"<a href='javascript:alert(7)'>here</a><script>alert(7)</script>\"}",
     "alert(7)", "alert(7)", ">here</a>"},
};
// clang-format on

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes past the inserted text, so a replacement that itself contains what is not
  // replaced again: with "ITEM" at offset 10 replaced by a 30-byte address, the next search starts
  // at 40.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// RSS and Atom place channelPart after the feed title and itemPart as the only item or entry; JSON
// Feed places channelPart between the title and the items array, with a comma on each side, so a
// JSON case needs a non-empty member there.
std::string Document(const HostileCase& c, const std::string& itemAddress) {
  std::string document;
  switch (c.format) {
    case Format::kRss:
      document = std::string(
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                     "<title>Hostile</title>") +
                 c.channelPart + c.itemPart + "</channel></rss>";
      break;
    case Format::kAtom:
      document = std::string(
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">"
                     "<title>Hostile</title><id>urn:x:feed</id>") +
                 c.channelPart + c.itemPart + "</feed>";
      break;
    case Format::kJson:
      document = std::string("{\"version\": \"https://jsonfeed.org/version/1.1\", \"title\": \"Hostile\", ") +
                 c.channelPart + ", \"items\": [" + c.itemPart + "]}";
      break;
  }
  // Every "ITEM" in either part becomes the server's /item address.
  ReplaceAll(document, "ITEM", itemAddress);
  return document;
}

class HostileFeed : public ::testing::TestWithParam<HostileCase> {
 protected:
  // The feed route is registered before the server starts; the helper script then reads
  // tab-separated lines of word, flags, limit, output path and address, with the asked path
  // spliced in between single quotes.
  HostileFeed() {
    const HostileCase& c = GetParam();
    // c is copied into the handler, and the item address is built from server.Url each time the
    // feed is served.
    server.Routes().Get("/feed", [this, c](const httplib::Request&, httplib::Response& response) {
      response.set_content(Document(c, server.Url("/item")),
                           c.format == Format::kJson ? "application/feed+json" : "application/xml");
    });
    server.Start();
    // A composer that writes a small archive and notes every address it was asked for.
    testsupport::WriteFile(helper,
                           "#!/bin/sh\n"
                           "while IFS=\"$(printf '\\t')\" read -r word flags limit output address; do\n"
                           "  printf '%s\\n' \"$address\" >> '" +
                               asked +
                               "'\n"
                               "  printf 'Content-Type: text/html\\r\\n\\r\\n<p>page</p>' > \"$output\"\n"
                               "  printf 'saved\\n'\n"
                               "done\n");
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  }

  // Only "--data" and this case's folder are appended; the caller gives the subcommand.
  ProgramRun Cli(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--data", dir.Path()});
    return testsupport::RunProgram(PLOVER_CLI, arguments);
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::TempDir bin;
  std::string helper = bin / "plover-compose";
  // The asked file exists only once the helper has run.
  std::string asked = bin / "asked.txt";
};

// parse, add, update, render and offline run in turn as separate processes, each case with its own
// server and folders.
TEST_P(HostileFeed, ParseKeepsItPagesAndCopiesNeverUseIt) {
  const HostileCase& c = GetParam();
  const std::string feed = server.Url("/feed");

  // parse takes the feed address alone, with no data folder.
  const ProgramRun parsed = testsupport::RunProgram(PLOVER_CLI, {"parse", feed, "--all"});
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  // parse must print kept: the hostile text is carried as data, and only the pages below must
  // leave it out.
  EXPECT_NE(parsed.out.find(c.kept), std::string::npos) << parsed.out;

  const ProgramRun added = Cli({"add", feed});
  ASSERT_EQ(added.status, 0) << added.out << added.err;
  ASSERT_EQ(Cli({"update"}).status, 0);

  // The single item page and the view-mode page are held to the same rules.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"render", "Hostile", "--item", "1"}, {"render", "Hostile", "--view-mode"}}) {
    const ProgramRun page = Cli(arguments);
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.find(c.needle), std::string::npos) << arguments.back() << "\n" << page.out;
    EXPECT_EQ(page.out.find("<script"), std::string::npos) << page.out;
    EXPECT_EQ(page.out.find("file:///etc"), std::string::npos) << page.out;
    // For RssTitleMarkup, kept is "Boldalert(7)": the title's markup is gone but its text stays,
    // and the page must show it as ">Boldalert(7)</a>", the text of a link.
    EXPECT_NE(page.out.find(c.shown), std::string::npos) << page.out;
    // Only the start of the policy's content is matched, so more directives may follow script-src
    // 'none'.
    EXPECT_NE(page.out.find("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none';"),
              std::string::npos);
  }

  // PLOVER_COMPOSE points offline at the recording helper for this run alone.
  setenv("PLOVER_COMPOSE", helper.c_str(), 1);
  const ProgramRun offline = Cli({"offline", "Hostile"});
  unsetenv("PLOVER_COMPOSE");
  // No asked file means the helper was never asked for anything, which passes every check below.
  const std::string askedFor = testsupport::FileExists(asked) ? testsupport::ReadFile(asked) : std::string();
  // Neither the needle nor any "file:" address may reach the helper, and offline must report no
  // saved "file:" address.
  EXPECT_EQ(askedFor.find(c.needle), std::string::npos) << askedFor;
  EXPECT_EQ(askedFor.find("file:"), std::string::npos) << askedFor;
  EXPECT_EQ(offline.out.find("保存しました: file:"), std::string::npos) << offline.out;
}

// Each case name becomes the test name under the EveryPlace prefix.
INSTANTIATE_TEST_SUITE_P(EveryPlace, HostileFeed, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
