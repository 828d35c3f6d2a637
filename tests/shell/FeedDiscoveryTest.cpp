// SPDX-License-Identifier: MIT
// Feeds found on the pages the tabs show: which addresses count, the order and limit of
// the list, and how the address bar shows what a tab found.
#include <gtest/gtest.h>

#include <algorithm>

#include "TabsFixture.h"
#include "shell/tabs/FeedDiscovery.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

// The element's fields are the tag, its raw HTML, href, rel and type, in that order.
fetch::PageLinkElement Declared(const std::string& type, const std::string& href) {
  return fetch::PageLinkElement{"link", "<link rel=\"alternate\" type=\"" + type + "\" href=\"" + href + "\">", href,
                                "alternate", type};
}

constexpr const char* kRss = "application/rss+xml";
constexpr const char* kAtom = "application/atom+xml";
constexpr const char* kJson = "application/feed+json";

TEST(FeedDiscoveryTest, TwentyFeedLinksFillFifteenEntriesWithSeparators) {
  // The fields are the address, declared links, base elements and anchor hrefs. rss.xml resolves
  // against the /news/ folder and /all.rdf against the host root.
  LoadedPage page{"http://example.jp/news/index.html", {Declared(kRss, "rss.xml"), Declared(kRss, "/all.rdf")}, {}, {}};
  for (int i = 0; i < 20; ++i) page.anchorHrefs.push_back("http://example.jp/feeds/" + std::to_string(i) + ".rdf");
  std::vector<std::string> found;
  // The state passed in is raised to kFeedFoundFeed because the page declares feeds.
  EXPECT_EQ(DiscoverFeeds(page, false, found, kFeedFoundNothing), kFeedFoundFeed);
  // The fifteen entries are two declared feeds, one separator and the twelve anchors 0 to 11; the
  // other eight anchors find no room.
  ASSERT_EQ(found.size(), kMaxFoundFeeds);
  EXPECT_EQ(found[0], "http://example.jp/news/rss.xml");
  EXPECT_EQ(found[1], "http://example.jp/all.rdf");
  EXPECT_EQ(found[2], "-");  // the anchors start a group of their own
  EXPECT_EQ(found[3], "http://example.jp/feeds/0.rdf");
  EXPECT_EQ(found.back(), "http://example.jp/feeds/11.rdf");
  // A second load (a frame) finds no room.
  EXPECT_EQ(DiscoverFeeds(page, false, found, kFeedFoundFeed), kFeedFoundFeed);
  EXPECT_EQ(found.size(), kMaxFoundFeeds);
}

// The third AddFoundFeed argument asks for a new group: a separator is added only if the list
// already has entries and the address itself is accepted.
TEST(FeedDiscoveryTest, OnlyPlainWebAddressesWithoutASecondAddressAreKept) {
  std::vector<std::string> found;
  const std::vector<std::string> refused = {
      "http://jump.example.jp/r?u=http://example.jp/rss.xml",
      "http://jump.example.jp/r?u=HTTPS%3A%2F%2Fexample.jp%2Frss.xml",
      "javascript:void('rss.xml')",
      "ftp://example.jp/index.rdf",
  };
  // Refused addresses are ones carrying a second web address in their query, even percent-encoded
  // and in capitals, plus javascript: and ftp: addresses.
  for (const std::string& address : refused) AddFoundFeed(found, address, true, false);
  EXPECT_TRUE(found.empty());
  // The feed: scheme is rewritten to http: regardless of case. Because the list was empty, no
  // separator goes before it.
  AddFoundFeed(found, "FEED://example.jp/rss.xml", true, false);
  // A duplicate is dropped without adding a separator.
  AddFoundFeed(found, "http://example.jp/rss.xml", true, false);  // the same feed once only
  AddFoundFeed(found, "https://example.jp/atom.xml", true, false);
  EXPECT_EQ(found, (std::vector<std::string>{"http://example.jp/rss.xml", "-", "https://example.jp/atom.xml"}));
}

TEST(FeedDiscoveryTest, HalfACharacterIsNeverPartOfAWord) {
  // "ド" is 0x83 0x68: "ドttp:" holds no second address.
  std::vector<std::string> found;
  // Two-byte characters are scanned whole, so the letters after the pair do not begin a second
  // http: address.
  AddFoundFeed(found, "http://example.jp/\x83\x68ttp:/rss.xml", true, false);
  EXPECT_EQ(found, (std::vector<std::string>{"http://example.jp/\x83\x68ttp:/rss.xml"}));
  // "表" is 0x95 0x5C: "rss表.xml" is one segment, with "rss" in it.
  LoadedPage page{"http://example.jp/rss\x95\x5C.xml", {}, {}, {}};
  std::vector<std::string> feeds;
  // The page's own address counts as its only feed, because its last segment still contains rss.
  EXPECT_EQ(DiscoverFeeds(page, true, feeds, kFeedFoundNothing), kFeedFoundFeed);
  EXPECT_EQ(feeds, (std::vector<std::string>{page.address}));
}

TEST(FeedDiscoveryTest, AListNeverEndsWithASeparator) {
  std::vector<std::string> found;
  for (int i = 0; i < 14; ++i) AddFoundFeed(found, "http://example.jp/" + std::to_string(i) + ".rss", false, false);
  // A separator would take the fifteenth slot and leave no room for the feed, so neither is added.
  AddFoundFeed(found, "http://example.jp/next.rss", true, false);
  EXPECT_EQ(found.size(), 14u);
  EXPECT_EQ(found.back(), "http://example.jp/13.rss");
}

TEST(FeedDiscoveryTest, AtomFeedsComeFirstUnderAutoAtom) {
  LoadedPage page{"http://example.jp/blog/",
                  {Declared(kRss, "index.rdf"), Declared(kAtom, "atom.xml")},
                  {"", " http://base.example.jp/x/ "},
                  {"http://example.jp/blog/comments.rss", "http://example.jp/blog/comments-atom.xml"}};
  std::vector<std::string> withAtom;
  // Under autoAtom, Atom addresses move to the front, even the anchor whose name holds atom. The
  // base's spaces are trimmed and the empty base element is skipped.
  DiscoverFeeds(page, true, withAtom, kFeedFoundNothing);
  // The first Atom feed takes the first non-empty base element as the base of what follows.
  EXPECT_EQ(withAtom,
            (std::vector<std::string>{"http://example.jp/blog/comments-atom.xml", "http://base.example.jp/x/atom.xml",
                                      "http://example.jp/blog/index.rdf", "-", "http://example.jp/blog/comments.rss"}));
  std::vector<std::string> inOrder;
  DiscoverFeeds(page, false, inOrder, kFeedFoundNothing);
  // Without autoAtom, declared feeds keep document order and anchors follow the separator in page
  // order. index.rdf still resolves against the page in both lists.
  EXPECT_EQ(inOrder, (std::vector<std::string>{"http://example.jp/blog/index.rdf", "http://base.example.jp/x/atom.xml",
                                               "-", "http://example.jp/blog/comments.rss",
                                               "http://example.jp/blog/comments-atom.xml"}));
}

// A page's JSON Feeds are declared feeds too, listed after its RSS and Atom feeds wherever
// the page declares them.
struct JsonFeedCase {
  const char* name;
  std::vector<fetch::PageLinkElement> links;
  bool autoAtom;
  std::vector<std::string> found;
};

class DiscoverJsonFeeds : public ::testing::TestWithParam<JsonFeedCase> {};

// The page declares no other feed links; its one anchor always follows the separator.
TEST_P(DiscoverJsonFeeds, ListsThemAfterRssAndAtom) {
  LoadedPage page{"http://example.jp/blog/", GetParam().links, {}, {"http://example.jp/blog/comments.rss"}};
  std::vector<std::string> found;
  EXPECT_EQ(DiscoverFeeds(page, GetParam().autoAtom, found, kFeedFoundNothing), kFeedFoundFeed);
  EXPECT_EQ(found, GetParam().found);
}

// The cases show that a JSON feed declared first still follows the RSS feed, and that under
// autoAtom the order is Atom, RSS, then JSON. They also show that /feed.json resolves to the host
// root and that plain application/json is not taken as a feed.
INSTANTIATE_TEST_SUITE_P(
    Pages, DiscoverJsonFeeds,
    ::testing::Values(JsonFeedCase{"OnlyJsonFeed",
                                   {Declared(kJson, "feed.json")},
                                   false,
                                   {"http://example.jp/blog/feed.json", "-", "http://example.jp/blog/comments.rss"}},
                      JsonFeedCase{"JsonFeedDeclaredFirst",
                                   {Declared(kJson, "feed.json"), Declared(kRss, "index.rdf")},
                                   false,
                                   {"http://example.jp/blog/index.rdf", "http://example.jp/blog/feed.json", "-",
                                    "http://example.jp/blog/comments.rss"}},
                      JsonFeedCase{
                          "AfterAtomUnderAutoAtom",
                          {Declared(kJson, "/feed.json"), Declared(kRss, "index.rdf"), Declared(kAtom, "atom.xml")},
                          true,
                          {"http://example.jp/blog/atom.xml", "http://example.jp/blog/index.rdf",
                           "http://example.jp/feed.json", "-", "http://example.jp/blog/comments.rss"}},
                      JsonFeedCase{"PlainJsonIsNoFeed",
                                   {Declared("application/json", "data.json"), Declared(kJson, "feed.json")},
                                   false,
                                   {"http://example.jp/blog/feed.json", "-", "http://example.jp/blog/comments.rss"}}),
    [](const ::testing::TestParamInfo<JsonFeedCase>& info) { return std::string(info.param.name); });

TEST(FeedDiscoveryTest, APageThatIsAFeedIsTheOnlyFeedFound) {
  // The address counts as a feed when it ends in .rdf (in any case), .rss or .atom, or when its
  // file name holds rss. A folder named atom, or sitemap.xml, does not count.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.jp/index.RDF", true},      {"http://example.jp/news.rss", true},
      {"http://example.jp/feed.atom", true},      {"http://example.jp/data/RSS20.xml", true},
      {"http://example.jp/atom/data.xml", false}, {"http://example.jp/sitemap.xml", false},
  };
  for (const auto& [address, isFeed] : cases) {
    LoadedPage page{address, {Declared(kRss, "/other.rdf")}, {}, {}};
    std::vector<std::string> found;
    const int state = DiscoverFeeds(page, true, found, kFeedFoundNothing);
    EXPECT_EQ(state, kFeedFoundFeed) << address;
    // When the page is itself a feed, its declared other.rdf is not listed.
    EXPECT_EQ(found.front(), isFeed ? std::string(address) : "http://example.jp/other.rdf") << address;
    EXPECT_EQ(found.size(), 1u) << address;
  }
  // A frame that is a feed, and a program page, add nothing.
  std::vector<std::string> found;
  LoadedPage frame{"http://example.jp/index.rdf", {}, {}, {}, false};
  // The frame returns the state it was given and leaves the list empty.
  EXPECT_EQ(DiscoverFeeds(frame, true, found, kFeedFoundNothing), kFeedFoundNothing);
  LoadedPage special{"http://example.jp/", {Declared(kRss, "a.rdf")}, {}, {"b.rss"}, true, true};
  EXPECT_EQ(DiscoverFeeds(special, true, found, kFeedFoundNothing), kFeedFoundNothing);
  EXPECT_TRUE(found.empty());
}

TEST(FeedDiscoveryTest, LinksThatOnlyLookLikeFeedsGiveTheLesserState) {
  // The stylesheet is ignored, and so is the RSS link whose href is only spaces. Only an anchor
  // remains, which yields the lesser kFeedFoundLinks.
  LoadedPage page{
      "http://example.jp/",
      {{"link", "<link rel=\"stylesheet\" type=\"text/css\" href=\"a.css\">", "a.css", "stylesheet", "text/css"},
       {"link", "<link rel=alternate type=application/rss+xml href=\"  \">", "  ", "alternate", kRss}},
      {},
      {"http://example.jp/page.html", "feeds/index.rdf"}};
  std::vector<std::string> found;
  EXPECT_EQ(DiscoverFeeds(page, true, found, kFeedFoundNothing), kFeedFoundLinks);
  // The relative anchor resolves against the page, and page.html is not taken as a feed.
  EXPECT_EQ(found, std::vector<std::string>{"http://example.jp/feeds/index.rdf"});
}

struct HrefCase {
  const char* name;
  const char* base;
  const char* href;
  const char* resolved;
};

class ResolveFeedHrefTest : public ::testing::TestWithParam<HrefCase> {};

TEST_P(ResolveFeedHrefTest, ResolvesAgainstThePage) {
  EXPECT_EQ(fetch::ResolveFeedHref(GetParam().base, GetParam().href), GetParam().resolved);
}

// The cases show that a query's slashes do not count as folders and that a host with no path gains
// a slash. They also show that a backslash in the path acts as a separator, but a two-byte
// character's trailing byte does not.
INSTANTIATE_TEST_SUITE_P(
    Hrefs, ResolveFeedHrefTest,
    ::testing::Values(HrefCase{"Absolute", "http://example.jp/a/b.html", "https://other.jp/x.rdf",
                               "https://other.jp/x.rdf"},
                      HrefCase{"Relative", "http://example.jp/a/b.html", "rss/x.rdf", "http://example.jp/a/rss/x.rdf"},
                      HrefCase{"RelativeToFolder", "http://example.jp/a/", "x.rdf", "http://example.jp/a/x.rdf"},
                      HrefCase{"RootRelative", "http://example.jp/a/b.html?q=/c", "/x.rdf", "http://example.jp/x.rdf"},
                      HrefCase{"RootRelativeHostOnly", "http://example.jp", "/x.rdf", "http://example.jp/x.rdf"},
                      HrefCase{"RelativeHostOnly", "http://example.jp", "x.rdf", "http://example.jp/x.rdf"},
                      HrefCase{"Backslash", "http://example.jp/a\\b.html", "x.rdf", "http://example.jp/a/x.rdf"},
                      // "ソ" is 0x83 0x5C and "表" 0x95 0x5C: their second bytes are no backslashes.
                      HrefCase{"JapaneseFolder", "http://example.jp/\x83\x5C/\x95\x5C.html", "x.rdf",
                               "http://example.jp/\x83\x5C/x.rdf"}),
    [](const ::testing::TestParamInfo<HrefCase>& info) { return std::string(info.param.name); });

TEST(FeedDiscoveryTest, TheAddressBarShowsEachState) {
  const std::string second = "\r\n" + text::J("発見したURLはツールバーの[追加]の入力ボックスに蓄積されます");
  // Each state has its own background colour. Both feed hints end with the same CRLF-joined second
  // line, built above as second.
  EXPECT_EQ(FeedFoundAppearance(kFeedFoundLinks).rgb, 0xE4FFDFu);
  EXPECT_EQ(FeedFoundAppearance(kFeedFoundLinks).hint, text::J("FeedデータとおもわれるURLを発見しました") + second);
  EXPECT_EQ(FeedFoundAppearance(kFeedFoundFeed).rgb, 0xFFFFBEu);
  EXPECT_EQ(FeedFoundAppearance(kFeedFoundFeed).hint, text::J("Feedデータを発見しました") + second);
  EXPECT_EQ(FeedFoundAppearance(kFeedFoundNothing).rgb, 0xFFFFFFu);
  EXPECT_EQ(FeedFoundAppearance(kFeedFoundNothing).hint,
            text::J("アドレスバー (Alt+D)\r\nメニューの[ファイル]で履歴のリセットが可能です"));
}

class TabFeedsTest : public TabsFixture {};

TEST_F(TabFeedsTest, TabsKeepTheirFeedsUntilTheyNavigate) {
  const std::vector<ViewId> views = StartWith({"http://example.jp/", "http://example.com/"});
  const size_t shownBefore = view.feedFound.size();
  // views[1] is in the background, so it records its feeds without touching the bar.
  tabs.PageLoaded(views[1], LoadedPage{"http://example.jp/", {Declared(kRss, "rss.xml")}, {}, {}});
  EXPECT_EQ(view.feedFound.size(), shownBefore) << "a background tab shows nothing";
  // The active tab found only an anchor, so the bar takes the lesser state's colour and shows the
  // feed icon.
  tabs.PageLoaded(views[2], LoadedPage{"http://example.com/", {}, {}, {"http://example.com/index.rdf"}});
  ASSERT_FALSE(view.feedFound.empty());
  EXPECT_EQ(view.feedFound.back().rgb, 0xE4FFDFu);
  EXPECT_TRUE(view.feedFound.back().feedIcon);
  EXPECT_EQ(tabs.ActiveFoundFeeds(), std::vector<std::string>{"http://example.com/index.rdf"});

  // Activating the tab shows the state it stored when its page loaded.
  tabs.ActivateTab(1);
  EXPECT_EQ(view.feedFound.back().state, kFeedFoundFeed);
  EXPECT_EQ(view.feedFound.back().rgb, 0xFFFFBEu);
  EXPECT_EQ(tabs.FoundFeeds(views[1]), std::vector<std::string>{"http://example.jp/rss.xml"});

  // A navigation the program lets through empties the list and whitens the bar; a refused
  // one leaves both.
  settings.SecureMode = true;
  EXPECT_FALSE(Follow(views[1], "file:///etc/passwd", NavigationKind::kLinkClicked, false));
  EXPECT_EQ(tabs.FoundFeeds(views[1]).size(), 1u);
  // The allowed navigation clears the list and resets the active tab's bar to the empty state.
  EXPECT_TRUE(Follow(views[1], "http://example.jp/next.html"));
  EXPECT_TRUE(tabs.FoundFeeds(views[1]).empty());
  EXPECT_EQ(view.feedFound.back().state, kFeedFoundNothing);
  EXPECT_FALSE(view.feedFound.back().feedIcon);
  // The other tab's list is untouched, and an unknown view yields an empty list.
  EXPECT_EQ(tabs.FoundFeeds(views[2]).size(), 1u);
  EXPECT_TRUE(tabs.FoundFeeds(ViewId{999}).empty());
}

}  // namespace
}  // namespace shell::testing
