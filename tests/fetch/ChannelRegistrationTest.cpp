// SPDX-License-Identifier: MIT
// New channels registered from addresses a server inside the test serves: feeds, pages
// that declare feeds, failures and addresses registered already.
#include <gtest/gtest.h>

#include "UpdateRunSupport.h"
#include "fetch/ChannelRegistration.h"
#include "fetch/FeedLinks.h"
#include "fetch/HttpDocumentSource.h"
#include "fetch/UpdateTexts.h"
#include "settings/Credentials.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;

// Stands in for the window. It keeps what registration selects so that SelectedNode returns it
// later, and it records the text of each balloon.
class SelectingView : public RegistrationView {
 public:
  TTreeNodeExt* SelectedNode() const override { return selected; }
  void SelectNode(TTreeNodeExt* node) override { selected = node; }
  void ShowBalloon(const std::string&, const std::string& text) override { balloons.push_back(text); }
  TTreeNodeExt* selected = nullptr;
  int reloads = 0;  // the list built again through the registration's hook
  std::vector<std::string> balloons;
};

// Members are built in declaration order. processor uses world, web and totals, and registration
// uses Services(), which binds all the members above it, so registration must stay last.
class ChannelRegistrationTest : public ::testing::Test {
 protected:
  ChannelRegistrationTest() {
    world.settings.InternetPreConfig = 0;
    server.Routes().Get("/feed.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(RssDocument("Feed", 2), "application/rss+xml");
    });
    server.Routes().Get("/third.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(RssDocument("Third", 1), "application/rss+xml");
    });
    server.Routes().Get("/blog/feeds/news.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(RssDocument("News", 3), "application/rss+xml");
    });
    // This page has three link tags. The one inside the comment must be ignored, as must the
    // stylesheet. The upper-case alternate link with relative href "feeds/news.xml" resolves
    // against /blog/index.html to /blog/feeds/news.xml.
    server.Routes().Get("/blog/index.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><title>Blog</title><!-- <link rel=\"alternate\" type=\"application/rss+xml\" "
          "href=\"/old.xml\"> --><link rel='stylesheet' href='a.css'>"
          "<LINK REL=\"Alternate\" TYPE=\"application/RSS+xml\" HREF=\"feeds/news.xml\"></head>"
          "<body><p>text</p></body></html>",
          "text/html");
    });
    // Two items, the second without url or title; both still count as items (test 565).
    server.Routes().Get("/json/feed.json", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          R"({"version": "https://jsonfeed.org/version/1.1", "title": "JSON", "items": [)"
          R"({"id": "1", "url": "http://example.jp/1", "title": "one"}, {"id": "2", "content_text": "two"}]})",
          std::string(kJsonFeedType));
    });
    server.Routes().Get("/json/only.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><link rel=\"alternate\" type=\"application/feed+json\" href=\"feed.json\"></head></html>",
          "text/html");
    });
    // The JSON Feed is declared before the RSS feed. The tests expect the RSS feed to be taken and
    // feed.json never to be asked for.
    server.Routes().Get("/json/both.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><link rel=\"alternate\" type=\"application/feed+json\" href=\"feed.json\">"
          "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/feed.xml\"></head></html>",
          "text/html");
    });
    server.Routes().Get("/plain.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><head><title>Plain</title></head><body>no feeds</body></html>", "text/html");
    });
    server.Routes().Get("/missing.xml",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    // Answers 401 unless the Basic header carries the credentials that the password test writes
    // into its address.
    server.Routes().Get("/private.xml", [](const httplib::Request& request, httplib::Response& response) {
      // "user:p@ss" in Base64.
      if (request.get_header_value("Authorization") != "Basic dXNlcjpwQHNz") {
        response.status = 401;
        return;
      }
      response.set_content(RssDocument("Private", 1), "application/rss+xml");
    });
    server.Start();
  }

  // Now returns world.today so that item dates do not depend on the clock. ItemsChanged counts
  // list rebuilds in view.reloads.
  RegistrationServices Services() {
    RegistrationServices services{world.store, world.settings, world.dialogs, world.xml, processor, totals, web, view};
    services.Now = [this] { return world.today; };
    services.ItemsChanged = [this] { ++view.reloads; };
    return services;
  }

  // Each new channel gets itemmax 50 from these defaults (checked at 548). With no target, it goes
  // under the root. The third argument is false here; the credentials test passes true together
  // with its own form.
  formats::FeedResult Add(const std::vector<std::string>& addresses, TTreeNodeExt* target = nullptr) {
    formats::TDefParamType defaults;
    defaults.Present = 1;
    defaults.itemmax = 50;
    return registration.AddChannels(addresses, target != nullptr ? target : Root(), false, defaults);
  }

  TTreeNodeExt* Root() { return world.store.Tree().RootNode(); }

  // Counts the requests whose target is exactly path. Zero shows that a feed was never fetched.
  size_t FeedRequests(const std::string& path) const {
    size_t count = 0;
    for (const testsupport::SeenRequest& request : server.Requests()) count += request.target == path ? 1 : 0;
    return count;
  }

  testsupport::LoopbackServer server;
  testsupport::ManualEventLoop loop;
  RunWorld world{loop};
  formats::UpdateRunTotals totals;
  HttpDocumentSource web{HttpSettings::FromSettings(world.settings, AgentKind::kMain)};
  // The lambda runs once, during construction, so that Network, Totals and Now can be set on the
  // services before the processor receives them.
  formats::FeedProcessor processor{[this] {
    formats::FeedServices services{world.store, world.settings, world.dialogs, world.xml};
    services.Network = &web;
    services.Totals = &totals;
    services.Now = [this] { return world.today; };
    return services;
  }()};
  SelectingView view;
  ChannelRegistration registration{Services()};
};

TEST_F(ChannelRegistrationTest, APageDeclaringARelativeFeedRegistersThatFeed) {
  // The page is fetched, its declared feed is found and that feed is registered. The outcome,
  // caption and items all belong to the feed, not to the page.
  const formats::FeedResult result = Add({server.Url("/blog/index.html")});
  EXPECT_EQ(result, formats::FeedResult::kNewItems);
  ASSERT_EQ(Root()->ChildCount(), 1u);
  TTreeNodeExt* channel = Root()->FirstChild();
  EXPECT_EQ(channel->Data()->Site.rdfurl, server.Url("/blog/feeds/news.xml"));
  EXPECT_EQ(channel->Data()->itemmax, 50);
  EXPECT_EQ(channel->Data()->Count(), 3u);
  EXPECT_EQ(view.selected, channel);
  EXPECT_EQ(view.reloads, 0);  // selecting the new channel shows its list; nothing is built twice
  EXPECT_EQ(registration.Outcomes().at(0).address, server.Url("/blog/feeds/news.xml"));
  EXPECT_EQ(FeedRequests("/old.xml"), 0u) << "a link inside a comment is no link";
  EXPECT_TRUE(world.dialogs.shown.empty());
  ASSERT_EQ(view.balloons.size(), 1u);
  // The first count, 3, is the three new items of news.xml.
  EXPECT_EQ(view.balloons[0], RunSummaryText(3, 0, 0, false, false));
}

TEST_F(ChannelRegistrationTest, APageDeclaringOnlyAJsonFeedRegistersIt) {
  EXPECT_EQ(Add({server.Url("/json/only.html")}), formats::FeedResult::kNewItems);
  ASSERT_EQ(Root()->ChildCount(), 1u);
  TTreeNodeExt* channel = Root()->FirstChild();
  // The caption comes from the JSON title, since this page declares no other feed.
  EXPECT_EQ(channel->Data()->Site.rdfurl, server.Url("/json/feed.json"));
  EXPECT_EQ(channel->Caption(), "JSON");
  EXPECT_EQ(channel->Data()->Count(), 2u);
  EXPECT_TRUE(world.dialogs.shown.empty());
}

TEST_F(ChannelRegistrationTest, AnRssFeedOfThePageIsPreferredToItsJsonFeed) {
  EXPECT_EQ(Add({server.Url("/json/both.html")}), formats::FeedResult::kNewItems);
  ASSERT_EQ(Root()->ChildCount(), 1u);
  EXPECT_EQ(Root()->FirstChild()->Data()->Site.rdfurl, server.Url("/feed.xml"));
  EXPECT_EQ(FeedRequests("/json/feed.json"), 0u);
}

// With a channel as the target, the new channel goes into that channel's group, just before it:
// index 0 is the new channel and index 1 is the existing one. The selection moves to the new
// channel.
TEST_F(ChannelRegistrationTest, AChannelTargetGetsTheNewChannelJustBeforeIt) {
  TTreeNodeExt* group = world.store.Tree().AddChild(Root(), "group", store::NodeKind::kGroup, nullptr);
  TTreeNodeExt* existing = world.AddChannel("existing", "http://example.jp/other.rdf", group);
  view.selected = existing;
  EXPECT_EQ(Add({server.Url("/feed.xml")}, existing), formats::FeedResult::kNewItems);
  ASSERT_EQ(group->ChildCount(), 2u);
  EXPECT_EQ(group->Child(1), existing);
  EXPECT_EQ(group->Child(0)->Data()->Site.rdfurl, server.Url("/feed.xml"));
  EXPECT_EQ(view.selected, group->Child(0));
}

// For the only, or last, address the question is a plain yes/no. Answering no fetches nothing and
// leaves the selection empty.
TEST_F(ChannelRegistrationTest, NoToTheDuplicateQuestionOnTheLastAddressRegistersNothing) {
  world.AddChannel(text::J("登録済み"), server.Url("/feed.xml"));
  world.dialogs.Answer(false);
  std::string upper = server.Url("/feed.xml");
  // The first four characters become "HTTP", so the address is found registered even though it
  // differs in case.
  upper.replace(0, 4, "HTTP");
  EXPECT_EQ(Add({upper}), formats::FeedResult::kNothingDone);
  EXPECT_EQ(Root()->ChildCount(), 1u);
  EXPECT_EQ(FeedRequests("/feed.xml"), 0u);
  ASSERT_EQ(world.dialogs.shown.size(), 1u);
  EXPECT_EQ(world.dialogs.shown[0].kind, "yesno");
  EXPECT_EQ(text::J(world.dialogs.shown[0].text), ChannelRegistration::DuplicateQuestion(upper, text::J("登録済み")));
  EXPECT_EQ(view.selected, nullptr);
}

// Each address before the last gets a yes/no/cancel question. No skips that address and Cancel
// ends the whole call, so "fresh" is never tried and both outcomes are marked skipped.
TEST_F(ChannelRegistrationTest, DuplicatesBeforeTheLastAddressCanBeSkippedOrEndTheCall) {
  const std::string known = server.Url("/feed.xml");
  const std::string news = server.Url("/blog/feeds/news.xml");
  const std::string fresh = server.Url("/third.xml");
  world.AddChannel("known", known);
  world.AddChannel("news", news);
  // No skips the first; Cancel on the second ends the call before the third is tried.
  world.dialogs.Answer(platform::DialogAnswer::kNo);
  world.dialogs.Answer(platform::DialogAnswer::kCancel);
  EXPECT_EQ(Add({known, news, fresh}), formats::FeedResult::kNothingDone);
  EXPECT_EQ(Root()->ChildCount(), 2u);
  EXPECT_EQ(FeedRequests("/feed.xml") + FeedRequests("/blog/feeds/news.xml") + FeedRequests("/third.xml"), 0u);
  ASSERT_EQ(registration.Outcomes().size(), 2u);
  EXPECT_TRUE(registration.Outcomes()[0].skipped && registration.Outcomes()[1].skipped);
  ASSERT_EQ(world.dialogs.shown.size(), 2u);
  EXPECT_EQ(world.dialogs.shown[0].kind, "yesnocancel");
  EXPECT_EQ(text::J(world.dialogs.shown[0].text), ChannelRegistration::DuplicateQuestion(known, "known"));
  EXPECT_EQ(text::J(world.dialogs.shown[1].text), ChannelRegistration::DuplicateQuestion(news, "news"));

  // No skips only its own address: Yes on the second registers it once more, and the
  // third, which nobody has, is registered without a question.
  world.dialogs.Answer(platform::DialogAnswer::kNo);
  world.dialogs.Answer(platform::DialogAnswer::kYes);
  EXPECT_EQ(Add({known, news, fresh}), formats::FeedResult::kNewItems);
  EXPECT_EQ(Root()->ChildCount(), 4u);
  EXPECT_EQ(FeedRequests("/feed.xml"), 0u);
  EXPECT_EQ(FeedRequests("/blog/feeds/news.xml"), 1u);
  EXPECT_EQ(FeedRequests("/third.xml"), 1u);
  EXPECT_EQ(world.dialogs.shown.size(), 4u);
  EXPECT_EQ(world.dialogs.UnusedAnswers(), 0u);
}

TEST_F(ChannelRegistrationTest, AFailingAddressIsLoggedAndReported) {
  const std::string missing = server.Url("/missing.xml");
  // A page without declared feeds ends with the code of its own attempt.
  EXPECT_EQ(Add({missing, server.Url("/plain.html")}), formats::FeedResult::kNotAFeed);
  EXPECT_EQ(Root()->ChildCount(), 0u);
  EXPECT_EQ(registration.ErrorCount(), 2);
  ASSERT_EQ(world.dialogs.shown.size(), 2u);
  // The system's message first, then what the server answered, then the address.
  EXPECT_EQ(text::J(world.dialogs.shown[0].text),
            ErrorMessageText(FetchFailure::kNoResponse) + "\r\n404 Not Found\r\n\r\n\"" + missing + "\"");
  EXPECT_EQ(world.dialogs.shown[0].kind, "message");
  const std::vector<std::string> titles = ErrorLogTitles(world.store.Tree());
  ASSERT_EQ(titles.size(), 2u);
  // With no channel to name, both titles end in the same suffix after their failure's prefix.
  EXPECT_EQ(titles[0], ErrorTitlePrefix(FetchFailure::kNoResponse) + text::J(" - 不明"));
  EXPECT_EQ(titles[1], ErrorTitlePrefix(FetchFailure::kNotAFeed) + text::J(" - 不明"));
  // Without a channel, the entries keep the address that failed, and the cause.
  const store::TSiteList& log = *world.store.Tree().ErrorLogNode()->Data();
  EXPECT_EQ(log.Items()[0]->link, missing);
  EXPECT_EQ(log.Items()[0]->desc, "404 Not Found");
  EXPECT_EQ(log.Items()[1]->link, server.Url("/plain.html"));
  EXPECT_EQ(registration.Outcomes()[0].cause, "404 Not Found");
  ASSERT_EQ(view.balloons.size(), 1u);
  // The third count, 2, matches ErrorCount: two failed addresses and no new items.
  EXPECT_EQ(view.balloons[0], RunSummaryText(0, 0, 2, false, false));
}

// A user name and password written into an address ("%40" for "@") are taken out of it
// into the channel's credentials, scrambled as credentials always are; the form's own
// credentials go before them. No message and no log entry shows the password.
TEST_F(ChannelRegistrationTest, APasswordInTheAddressBecomesTheChannelsCredentials) {
  const std::string address = server.Url("/private.xml");
  const std::string host = address.substr(7);  // "127.0.0.1:port/private.xml"
  // "p%40ss" is decoded to "p@ss" before it is stored. The saved address, like the entered one
  // recorded in the outcome, has no user part.
  EXPECT_EQ(Add({"http://user:p%40ss@" + host}), formats::FeedResult::kNewItems);
  ASSERT_EQ(Root()->ChildCount(), 1u);
  const store::TSiteList& channel = *Root()->FirstChild()->Data();
  EXPECT_EQ(channel.Site.rdfurl, address);
  EXPECT_EQ(channel.authorize, settings::StoreCredential({"user", "p@ss"}));
  EXPECT_EQ(Root()->FirstChild()->Caption(), "Private");
  EXPECT_EQ(registration.Outcomes()[0].entered, address);

  formats::TDefParamType form;
  form.Present = 1;
  form.authorize = settings::StoreCredential({"user", "p@ss"});
  // With true and a form that carries credentials, the address's "someone:else" is not what the
  // channel keeps.
  EXPECT_EQ(registration.AddChannels({"http://someone:else@" + host}, Root(), true, form),
            formats::FeedResult::kNewItems);
  EXPECT_EQ(Root()->FirstChild()->Data()->authorize, form.authorize);

  EXPECT_EQ(Add({"http://user:s3cr3t@" + server.Url("/missing.xml").substr(7)}), formats::FeedResult::kFetchFailed);
  // Only one message: the two earlier calls showed none.
  ASSERT_EQ(world.dialogs.shown.size(), 1u);
  EXPECT_EQ(text::J(world.dialogs.shown[0].text),
            ErrorReportText(FetchFailure::kNoResponse, "404 Not Found", server.Url("/missing.xml")));
  const store::TSiteRecord& entry = *world.store.Tree().ErrorLogNode()->Data()->Items()[0];
  EXPECT_EQ(entry.link, server.Url("/missing.xml"));
  // The password may not appear in the dialog, or in the log entry's title, link or description.
  for (const std::string& shown : {world.dialogs.shown[0].text, entry.title, entry.link, entry.desc}) {
    EXPECT_EQ(shown.find("s3cr3t"), std::string::npos) << shown;
  }
}

TEST_F(ChannelRegistrationTest, ShortcutsAreSkippedAndFileAddressesBecomePaths) {
  testsupport::WriteFile(world.data / "local rss.xml", RssDocument("Local", 1));
  const std::string path = world.data.Path() + "local rss.xml";
  // The ".URL" shortcut is skipped and counts as the first outcome. The file address becomes a
  // plain path, with the space in the name kept.
  EXPECT_EQ(Add({"/tmp/a.URL", "file://" + path}), formats::FeedResult::kNewItems);
  ASSERT_EQ(Root()->ChildCount(), 1u);
  EXPECT_EQ(Root()->FirstChild()->Data()->Site.rdfurl, path);
  EXPECT_TRUE(registration.Outcomes()[0].skipped);
  EXPECT_EQ(ChannelRegistration::FileAddressToPath("FILE:///home/a/b.rdf"), "/home/a/b.rdf");
  EXPECT_EQ(ChannelRegistration::FileAddressToPath("http://x/file:///"), "http://x/file:///");
}

TEST(FeedLinksTest, ReadsLinkElementsOfAnyMarkup) {
  // The link inside the script is not read, the "&amp;" in the unquoted value is decoded,
  // attribute order does not matter, a quoted ">" stays in the value, and "<linker>" is no link.
  // The bare "<link>" at the end is the third element.
  const std::vector<PageLinkElement> links = ReadPageLinkElements(
      "<script>var s = '<link rel=alternate href=x.rdf>';</script><style>a{}</style>"
      "<link rel=alternate type=application/atom+xml href=a.xml?x=1&amp;y=2>"
      "<link href=\"b>c.rdf\" type='application/rss+xml' rel=\"alternate\"/><linker href=\"no\"><link>");
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].href, "a.xml?x=1&y=2");
  EXPECT_EQ(links[0].type, "application/atom+xml");
  EXPECT_EQ(links[1].href, "b>c.rdf");
  // The markup is the element as the parser writes it back, not the bytes of the page.
  EXPECT_EQ(links[1].markup, "<link href=\"b&gt;c.rdf\" type=\"application/rss+xml\" rel=\"alternate\">");
  // The bare link has no href, so only two of the three elements are feeds.
  EXPECT_EQ(FindFeedLinks(links), (std::vector<std::string>{"a.xml?x=1&y=2", "b>c.rdf"}));
  // A tag the end of the page cuts off is no element, as in a browser.
  EXPECT_TRUE(ReadPageLinkElements("<link rel=\"alternate").empty());
  const std::vector<PageLinkElement> cut =
      ReadPageLinkElements("<link rel=alternate href=whole.xml><link rel=\"alternate\" href=\"hal");
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].href, "whole.xml");
}

// The declared feeds in the order registration tries them: RSS and Atom in page order,
// then JSON Feeds, so that a JSON Feed is taken only when a page offers nothing else.
struct DeclaredCase {
  // Used as the case's name in the test output, so each must be a distinct identifier.
  const char* name;
  const char* head;
  // The expected result of FindFeedLinks, in order.
  std::vector<std::string> feeds;
};

class FeedLinksOrder : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(FeedLinksOrder, PutsJsonFeedsLast) {
  EXPECT_EQ(FindFeedLinks(ReadPageLinkElements(std::string("<html><head>") + GetParam().head + "</head></html>")),
            GetParam().feeds);
}

// The last two cases show that neither the plain JSON type nor a rel other than alternate makes a
// feed.
INSTANTIATE_TEST_SUITE_P(
    Pages, FeedLinksOrder,
    ::testing::Values(
        DeclaredCase{"OnlyJsonFeed", "<link rel=alternate type=application/feed+json href=feed.json>", {"feed.json"}},
        DeclaredCase{"JsonFeedBeforeRss",
                     "<link rel=alternate type=application/feed+json href=feed.json>"
                     "<link rel=alternate type=application/rss+xml href=rss.xml>",
                     {"rss.xml", "feed.json"}},
        DeclaredCase{"JsonFeedsAfterRssAndAtom",
                     "<link rel=alternate type=application/feed+json href=a.json>"
                     "<link rel=alternate type=application/atom+xml href=atom.xml>"
                     "<link rel=alternate type=application/feed+json href=b.json>"
                     "<link rel=alternate type=application/rss+xml href=rss.xml>",
                     {"atom.xml", "rss.xml", "a.json", "b.json"}},
        DeclaredCase{
            "TypeInAnyCase", "<LINK REL=Alternate TYPE=\"Application/Feed+JSON\" HREF=feed.json>", {"feed.json"}},
        DeclaredCase{"PlainJsonIsNoFeed", "<link rel=alternate type=application/json href=data.json>", {}},
        DeclaredCase{"NotAlternate", "<link rel=feed type=application/feed+json href=feed.json>", {}}),
    [](const ::testing::TestParamInfo<DeclaredCase>& info) { return std::string(info.param.name); });

// The page is read in the character set it names, and the texts come in code page 932.
TEST(FeedLinksTest, ReadsPagesInTheirCharacterSet) {
  const std::string sjisHref = "/\x93\xFA\x96\x7B.xml";          // "/日本.xml" in code page 932
  const std::string utf8Href = "/\xE6\x97\xA5\xE6\x9C\xAC.xml";  // the same in UTF-8
  const std::string eucHref = "/\xC6\xFC\xCB\xDC.xml";           // the same in EUC-JP
  struct Page {
    const char* name;
    std::string head;
    std::string href;
  };
  // Without a label, a UTF-8 page is recognised and converted, and any other page is read as code
  // page 932. With a label, the named set is converted.
  const std::vector<Page> pages{{"shift_jis label", "<meta charset=shift_jis>", sjisHref},
                                {"no label, not UTF-8", "", sjisHref},
                                {"no label, UTF-8", "", utf8Href},
                                {"euc-jp label", "<meta charset=euc-jp>", eucHref}};
  for (const auto& [name, head, href] : pages) {
    SCOPED_TRACE(name);
    const std::vector<PageLinkElement> links = ReadPageLinkElements(
        "<html><head>" + head + "<link rel=alternate type=application/rss+xml href=\"" + href + "\"></head></html>");
    ASSERT_EQ(links.size(), 1u);
    // Every case gives the same code page 932 bytes, in the href and in the markup alike.
    EXPECT_EQ(links[0].href, sjisHref);
    EXPECT_NE(links[0].markup.find(sjisHref), std::string::npos);
  }
}

TEST(FeedLinksTest, FindsChannelsInGroupsByAddressIgnoringCase) {
  settings::Settings settings;
  store::ChannelStore store{settings};
  store::TChannelTree& tree = store.Tree();
  TTreeNodeExt* group = tree.AddChild(tree.RootNode(), "group", store::NodeKind::kGroup, nullptr);
  auto list = std::make_unique<store::TSiteList>();
  list->Site.rdfurl = "http://Example.jp/RSS.xml";
  tree.AddChild(group, "inside", store::NodeKind::kStopped, std::move(list));
  // The search goes down into groups, includes stopped channels, ignores case and returns the
  // caption. An address that is not found gives an empty string.
  EXPECT_EQ(FindChannelByAddress(tree.RootNode(), "http://example.jp/rss.xml"), "inside");
  EXPECT_EQ(FindChannelByAddress(tree.RootNode(), "http://example.jp/other.xml"), "");
}

}  // namespace
}  // namespace fetch
