// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "formats/FeedTestSupport.h"
#include "settings/Credentials.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace formats::testing {
namespace {

using text::J;

// Baseline RSS 2.0 channel titled Feed with items a and b, both linked. Tests edit copies of it by
// inserting text before the first "<item>" or after "<title>a", so those substrings must stay in
// it.
const std::string kFeed =
    "<rss version=\"2.0\"><channel><title>Feed</title><link>http://site/</link>"
    "<item><title>a</title><link>http://site/a</link></item>"
    "<item><title>b</title><link>http://site/b</link></item></channel></rss>";

// A network that answers from a script and remembers what it was asked.
class ScriptedNetwork : public DocumentSource {
 public:
  // Each call is recorded before the scripted answer is returned, so a test can read the address,
  // validators and authorization of every fetch in order; requests[1] is the second call.
  FetchResult FetchDocument(const FetchRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  // A failed fetch by default, so a processor given this network fails every fetch until a test
  // assigns a document. The same answer is returned on every call until it is reassigned.
  FetchResult answer = FetchResult::Failed();
  std::vector<FetchRequest> requests;
};

// Adds a temporary folder for local documents and a scripted network to the shared feed fixture;
// every file written by LocalFile lives under dir.
class Processing : public FeedFixture, public ::testing::Test {
 protected:
  // A processor that also has the scripted network.
  FeedProcessor WithNetwork() {
    // The network pointer is set only on this copy of the services. Only processors built here
    // reach ScriptedNetwork; calls through the fixture's own processor leave requests empty.
    FeedServices services = Services();
    services.Network = &network;
    return FeedProcessor(services);
  }

  // Writes a document into the temporary folder and gives its path.
  std::string LocalFile(const std::string& name, const std::string& bytes) {
    // The same dir / name path is written and then returned, so the caller's address always names
    // the file just written.
    testsupport::WriteFile(dir / name, bytes);
    return dir / name;
  }

  // Counts only direct children of the root. The failed registrations expect 0, so no half-built
  // node may be left there.
  size_t RootChildren() const { return store.Tree().RootNode()->ChildCount(); }

  testsupport::TempDir dir;
  ScriptedNetwork network;
};

// Walks the result codes in order: a first read gives kNewItems and reports the node, and the same
// document again gives kUnchanged with the count still 2.
TEST_F(Processing, ResultCodesOfAnUpdate) {
  store::TTreeNodeExt* node = AddChannel();
  EXPECT_EQ(Update(node, kFeed), FeedResult::kNewItems);
  EXPECT_EQ(lastOutNode, node);
  EXPECT_EQ(ChannelOf(node).Count(), 2u);
  EXPECT_EQ(Update(node, kFeed), FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(node).Count(), 2u);
  // Marking the channel with noread makes the third update report kChanged instead of kNewItems
  // and leaves an unread total of 2 for 3 items.
  ChannelOf(node).noread = 1;
  // The new item comes first: past half of the known items the rest is not read.
  std::string more = kFeed;
  // Inserting before the first "<item>" puts the linkless item c at the head of the document,
  // ahead of a and b.
  more.insert(more.find("<item>"), "<item><title>c</title></item>");
  EXPECT_EQ(Update(node, more), FeedResult::kChanged);
  EXPECT_EQ(ChannelOf(node).Count(), 3u);
  EXPECT_EQ(node->UnreadTotal(), 2);
  EXPECT_EQ(ChannelOf(node).Site.title, "Feed");
}

// A null node returns kNothingDone before anything is read. A group node returns kInternalError
// and gains no child, so the tree is left as it was.
TEST_F(Processing, NoNodeDoesNothingAndAGroupIsNoChannel) {
  store::TTreeNodeExt* out = nullptr;
  // The arguments are node, out-node, document text, address, mode, a flag and defaults. When the
  // document text is given, the empty address is not fetched.
  EXPECT_EQ(processor.ProcessFeedDocument(nullptr, out, kFeed, "", FeedMode::kUpdate, false, {}),
            FeedResult::kNothingDone);
  store::TTreeNodeExt* group = store.Tree().AddChild(store.Tree().RootNode(), "g", store::NodeKind::kGroup);
  EXPECT_EQ(Update(group, kFeed), FeedResult::kInternalError);
  EXPECT_EQ(group->ChildCount(), 0u);
}

// One unreadable document and the result code it must produce.
struct UnreadableCase {
  const char* name;
  const char* document;
  FeedResult result;
};

class UnreadableDocument : public Processing, public ::testing::WithParamInterface<UnreadableCase> {};

// After a good first read, an unreadable second document must keep the items and header and report
// no out-node. It must also clear both validators, so the next fetch carries no date or tag.
TEST_P(UnreadableDocument, LeavesTheChannelAsItWasAndAsksInFullNextTime) {
  store::TTreeNodeExt* node = AddChannel();
  ASSERT_EQ(Update(node, kFeed), FeedResult::kNewItems);
  store::TSiteList& channel = ChannelOf(node);
  // Seeds the stored date and tag so the test can show that a failed read empties them.
  channel.server = "Sat, 01 Jun 2024 00:00:00 GMT";
  channel.etag = "\"v1\"";
  // Copied before the update, so the comparisons below see the header as it was and not a live
  // reference.
  const store::TSiteRecord header = channel.Site;
  EXPECT_EQ(Update(node, GetParam().document), GetParam().result);
  EXPECT_EQ(lastOutNode, nullptr);
  EXPECT_EQ(channel.Count(), 2u);
  EXPECT_EQ(channel.Site.title, header.title);
  EXPECT_EQ(channel.Site.link, header.link);
  EXPECT_EQ(channel.server, "");
  EXPECT_EQ(channel.etag, "");
}

// A duplicated attribute and an empty string both fail to load. HTML, a negative version and OPML
// without outlines load but give kNotAFeed. Both JSON failures, broken syntax and a version that
// is not a feed version, are reported as kBadXml.
INSTANTIATE_TEST_SUITE_P(
    Processing, UnreadableDocument,
    ::testing::Values(
        UnreadableCase{"BadXml", "<rss version=\"2.0\" version=\"2\"><channel></channel></rss>", FeedResult::kBadXml},
        UnreadableCase{"Empty", "", FeedResult::kBadXml},
        UnreadableCase{"HtmlRoot", "<html><body><rss/></body></html>", FeedResult::kNotAFeed},
        UnreadableCase{"NegativeVersion", "<rss version=\"-2\"><channel><title>x</title></channel></rss>",
                       FeedResult::kNotAFeed},
        UnreadableCase{"EmptyOpml", "<opml version=\"1.1\"><head/><body/></opml>", FeedResult::kNotAFeed},
        UnreadableCase{"BrokenJsonFeed", "{\"version\": \"https://jsonfeed.org/version/1.1\", \"items\": [}",
                       FeedResult::kBadXml},
        UnreadableCase{"JsonOfAnotherKind", "{\"version\": \"2\", \"items\": []}", FeedResult::kBadXml}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

TEST_F(Processing, BadXmlReportsTheFirstLoadError) {
  store::TTreeNodeExt* node = AddChannel();
  EXPECT_EQ(Update(node, std::string("<rss a=\"1\" a=\"1\"><channel>\x01</rss>")), FeedResult::kBadXml);
  EXPECT_NE(xml.ParseError.ErrorCode, 0);
  EXPECT_EQ(xml.ParseError.Line, 1);
}

// The offset 8 is the length of "<title>a", so the NUL lands right after the a and before
// "</title>". The title must still read back as "a".
TEST_F(Processing, NulByteIsRepairedBeforeReading) {
  store::TTreeNodeExt* node = AddChannel();
  std::string document = kFeed;
  document.insert(document.find("<title>a") + 8, std::string(1, '\0'));
  EXPECT_EQ(Update(node, document), FeedResult::kNewItems);
  ASSERT_EQ(ChannelOf(node).Count(), 2u);
  // Index 1 holds a, the document's first item, so these two undated items are stored in reverse
  // document order.
  EXPECT_EQ(ChannelOf(node).ItemAt(1)->title, "a");
}

TEST_F(Processing, FeedWithoutLinkPointsAtTheFolderOfItsAddress) {
  store::TTreeNodeExt* node = AddChannel("http://host/dir/feed.rdf");
  EXPECT_EQ(Update(node, "<rss><channel><title>t</title></channel></rss>"), FeedResult::kUnchanged);
  EXPECT_EQ(ChannelOf(node).Site.link, "http://host/dir/");
  EXPECT_EQ(ChannelOf(node).Site.rdfurl, "http://host/dir/feed.rdf");
}

// The group already has a child, so FirstChild proves the new channel is inserted ahead of it. The
// new node is also the out-node and CreatedNode, and it takes the feed's title as its caption.
TEST_F(Processing, RegisterFirstChildFromALocalFile) {
  const std::string path = LocalFile("feed.xml", kFeed);
  store::TTreeNodeExt* group = store.Tree().AddChild(store.Tree().RootNode(), "g", store::NodeKind::kGroup);
  store.Tree().AddChild(group, "existing", store::NodeKind::kGroup);
  // Cleared first, so DataModified below can only be true if the registration itself marked the
  // store.
  store.ClearModified();
  EXPECT_EQ(Register(group, path, FeedMode::kRegisterFirst), FeedResult::kNewItems);
  store::TTreeNodeExt* created = group->FirstChild();
  EXPECT_EQ(lastOutNode, created);
  EXPECT_EQ(processor.CreatedNode(), created);
  EXPECT_EQ(created->Caption(), "Feed");
  EXPECT_EQ(created->Kind(), store::NodeKind::kChannel);
  EXPECT_EQ(ChannelOf(created).Site.rdfurl, path);
  EXPECT_EQ(group->ItemTotal(), 2);
  EXPECT_TRUE(store.DataModified());
}

// An untitled feed leaves the caption at the path it was registered from. With no items the result
// is kUnchanged, yet the node is still kept.
TEST_F(Processing, RegisteredFeedWithoutTitleKeepsItsAddressAsCaption) {
  const std::string path = LocalFile("untitled.xml", "<rss version=\"2.0\"><channel></channel></rss>");
  EXPECT_EQ(Register(store.Tree().RootNode(), path, FeedMode::kRegisterFirst), FeedResult::kUnchanged);
  ASSERT_EQ(RootChildren(), 1u);
  EXPECT_EQ(store.Tree().RootNode()->FirstChild()->Caption(), path);
}

// The defaults override the feed's title and link and copy itemmax, datecomp and clone into the
// channel. The keyword filter rejects both items, so the channel is created empty and the result
// is kUnchanged.
TEST_F(Processing, RegisterBeforeANodeWithTheDefaults) {
  const std::string path = LocalFile("feed.xml", kFeed);
  store::TTreeNodeExt* sibling = AddChannel("http://other/");
  TDefParamType defaults;
  defaults.Present = 1;
  defaults.itemmax = 1;
  defaults.keyword = "zzz !nothing";
  defaults.datecomp = 1;
  defaults.clone = "http://clone/";
  defaults.OverrideTitle = 1;
  defaults.title = J("私の題");
  defaults.link = "http://mine/";
  EXPECT_EQ(Register(sibling, "file://" + path, FeedMode::kRegisterBefore, defaults), FeedResult::kUnchanged);
  store::TTreeNodeExt* created = sibling->PrevSibling();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Caption(), J("私の題"));
  const store::TSiteList& channel = ChannelOf(created);
  EXPECT_EQ(channel.Site.title, J("私の題"));
  EXPECT_EQ(channel.Site.link, "http://mine/");
  EXPECT_EQ(channel.itemmax, 1);
  EXPECT_EQ(channel.datecomp, 1);
  EXPECT_EQ(channel.clone, "http://clone/");
  EXPECT_EQ(channel.Count(), 0u);  // the keyword let nothing through
}

// One registration that must fail, and the code it must fail with.
struct FailedRegistrationCase {
  const char* name;
  const char* document;  // written to a local file; nullptr: no file
  FeedResult result;
};

class FailedRegistration : public Processing, public ::testing::WithParamInterface<FailedRegistrationCase> {};

// Whatever the failure, registration must leave no child of the root, no out-node, no CreatedNode
// and a zero item total.
TEST_P(FailedRegistration, LeavesNoNodeBehind) {
  // missing.xml is never written, so the read fails with kFetchFailed.
  const std::string path = GetParam().document ? LocalFile("feed.xml", GetParam().document) : dir / "missing.xml";
  store.ClearModified();
  EXPECT_EQ(Register(store.Tree().RootNode(), path, FeedMode::kRegisterFirst), GetParam().result);
  EXPECT_EQ(RootChildren(), 0u);
  EXPECT_EQ(lastOutNode, nullptr);
  EXPECT_EQ(processor.CreatedNode(), nullptr);
  EXPECT_EQ(store.Tree().RootNode()->ItemTotal(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Processing, FailedRegistration,
    ::testing::Values(
        FailedRegistrationCase{"MissingLocalFile", nullptr, FeedResult::kFetchFailed},
        FailedRegistrationCase{"BadXml", "<rss>", FeedResult::kBadXml},
        FailedRegistrationCase{"HtmlRoot", "<html><head><title>x</title></head></html>", FeedResult::kNotAFeed},
        FailedRegistrationCase{"NegativeVersion", "<rss version=\"-1\"><channel><title>x</title></channel></rss>",
                               FeedResult::kNotAFeed},
        FailedRegistrationCase{"OpmlWithoutEntries", "<opml><head><title>t</title></head><body/></opml>",
                               FeedResult::kNotAFeed},
        FailedRegistrationCase{"BrokenJsonFeed", "{\"version\": \"https://jsonfeed.org/version/1\",",
                               FeedResult::kBadXml},
        FailedRegistrationCase{"JsonOfAnotherKind", "{\"items\": []}", FeedResult::kBadXml}),
    [](const ::testing::TestParamInfo<FailedRegistrationCase>& info) { return std::string(info.param.name); });

// The root has no place before it, so kRegisterBefore gives kInternalError and the top-level count
// stays 1.
TEST_F(Processing, RegisterBeforeTheRootIsAnInternalError) {
  const std::string path = LocalFile("feed.xml", kFeed);
  EXPECT_EQ(Register(store.Tree().RootNode(), path, FeedMode::kRegisterBefore), FeedResult::kInternalError);
  EXPECT_EQ(store.Tree().TopLevelCount(), 1u);
}

// Two outlines, one without htmlUrl, under a Japanese head title that becomes the group caption.
const char* const kOpml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>購読リスト</title></head><body>"
    "<outline text=\"One\" xmlUrl=\"http://one/feed\" htmlUrl=\"http://one/\"/>"
    "<outline text=\"Two\" xmlUrl=\"http://two/feed\"/></body></opml>";

// An existing channel with two unread items turns into a group: it drops its channel data, takes
// the OPML title and gains two children. Its totals drop to 0, and so does the root's unread
// total.
TEST_F(Processing, OpmlTurnsTheChannelIntoAGroup) {
  store::TTreeNodeExt* node = AddChannel();
  ASSERT_EQ(Update(node, kFeed), FeedResult::kNewItems);
  EXPECT_EQ(Update(node, kOpml), FeedResult::kTreeChanged);
  EXPECT_EQ(lastOutNode, nullptr);
  EXPECT_EQ(node->Kind(), store::NodeKind::kGroup);
  EXPECT_EQ(node->Data(), nullptr);  // a group holds no channel list
  EXPECT_EQ(node->Caption(), J("購読リスト"));
  ASSERT_EQ(node->ChildCount(), 2u);
  EXPECT_EQ(node->Child(0)->Caption(), "One");
  EXPECT_EQ(node->ItemTotal(), 0);
  EXPECT_EQ(node->UnreadTotal(), 0);
  EXPECT_EQ(store.Tree().RootNode()->UnreadTotal(), 0);
}

// With no title in the head, the group caption comes from ownerName.
TEST_F(Processing, OpmlRegistrationKeepsTheNewGroup) {
  const std::string path = LocalFile("list.opml",
                                     "<opml><head><ownerName>owner</ownerName></head><body>"
                                     "<outline text=\"One\" xmlUrl=\"http://one/feed\"/></body></opml>");
  EXPECT_EQ(Register(store.Tree().RootNode(), path, FeedMode::kRegisterFirst), FeedResult::kTreeChanged);
  ASSERT_EQ(RootChildren(), 1u);
  store::TTreeNodeExt* group = store.Tree().RootNode()->FirstChild();
  EXPECT_EQ(group->Kind(), store::NodeKind::kGroup);
  EXPECT_EQ(group->Caption(), "owner");
  EXPECT_EQ(group->ChildCount(), 1u);
}

// The first fetch sends the stored date, tag and credentials, and the answer's date and tag then
// replace the stored ones.
TEST_F(Processing, FetchSendsTheStoredDateTagAndCredentialsAndKeepsTheNewOnes) {
  FeedProcessor fetching = WithNetwork();
  store::TTreeNodeExt* node = AddChannel("http://host/feed.xml");
  store::TSiteList& channel = ChannelOf(node);
  channel.server = "old date";
  channel.etag = "W/\"old\"";
  // Stored through the credential helper, it reaches the request as "user:secret".
  channel.authorize = settings::StoreCredential({"user", "secret"});
  // The arguments are the body, its date and its tag, which the channel must keep after the read.
  network.answer = FetchResult::Document(kFeed, "new date", "\"new\"");
  store::TTreeNodeExt* out = nullptr;
  EXPECT_EQ(fetching.ProcessFeedDocument(node, out, std::nullopt, "", FeedMode::kUpdate, true, {}),
            FeedResult::kNewItems);
  ASSERT_EQ(network.requests.size(), 1u);
  EXPECT_EQ(network.requests[0].address, "http://host/feed.xml");
  EXPECT_EQ(network.requests[0].lastModified, "old date");
  EXPECT_EQ(network.requests[0].etag, "W/\"old\"");
  EXPECT_EQ(network.requests[0].authorization, "user:secret");
  EXPECT_EQ(channel.server, "new date");
  EXPECT_EQ(channel.etag, "\"new\"");

  // A not-modified answer gives kNoDocument and leaves the stored tag unchanged.
  network.answer = FetchResult::NotModified("new date", "\"new\"");
  EXPECT_EQ(fetching.ProcessFeedDocument(node, out, std::nullopt, "", FeedMode::kUpdate, false, {}),
            FeedResult::kNoDocument);
  // With the flag false, this second request carries no date or tag, though the channel holds
  // both.
  EXPECT_EQ(network.requests[1].lastModified, "");
  EXPECT_EQ(network.requests[1].etag, "");
  EXPECT_EQ(channel.etag, "\"new\"");

  // The failure's message is kept and read back through FetchErrorMessage.
  network.answer = FetchResult::Failed(J("URLを開くことができませんでした。"));
  EXPECT_EQ(fetching.ProcessFeedDocument(node, out, std::nullopt, "", FeedMode::kUpdate, true, {}),
            FeedResult::kFetchFailed);
  EXPECT_EQ(fetching.FetchErrorMessage(), J("URLを開くことができませんでした。"));

  // A page that is no feed: the next fetch asks for it in full, with this fetch's date.
  network.answer = FetchResult::Document("<html/>", "html date");
  EXPECT_EQ(fetching.ProcessFeedDocument(node, out, std::nullopt, "", FeedMode::kUpdate, true, {}),
            FeedResult::kNotAFeed);
  // The stored date comes from this answer even though the page was no feed. The items from the
  // first fetch stay.
  EXPECT_EQ(channel.server, "html date");
  EXPECT_EQ(channel.etag, "");  // that answer had none
  EXPECT_EQ(channel.Count(), 2u);
}

// The fixture's processor has no network, so an http address fails and gives the same message as
// the scripted failure above.
TEST_F(Processing, WithoutNetworkOnlyLocalFilesAreRead) {
  store::TTreeNodeExt* node = AddChannel("http://host/feed.xml");
  EXPECT_EQ(Register(node, "http://host/feed.xml", FeedMode::kRegisterBefore), FeedResult::kFetchFailed);
  EXPECT_EQ(processor.FetchErrorMessage(), J("URLを開くことができませんでした。"));
}

// An HTML channel with an empty pattern gives kNoDocument. With a pattern, "<html/>" gives
// kNotAFeed and the node stays a channel.
TEST_F(Processing, HtmlChannelsWithoutTheHtmlLayer) {
  store::TTreeNodeExt* node = AddChannel("http://host/page.html");
  ChannelOf(node).htmlrss = 1;
  // A page without a pattern reads as a page without links.
  EXPECT_EQ(Register(node, "", FeedMode::kUpdate), FeedResult::kNoDocument);
  // A pattern cannot be applied, which reads as a pattern without fields.
  ChannelOf(node).regexpr = "<a href=\"({link}.*?)\">({title}.*?)</a>";
  EXPECT_EQ(Update(node, "<html/>"), FeedResult::kNotAFeed);
  EXPECT_EQ(node->Kind(), store::NodeKind::kChannel);
}

// The network keeps its default failed answer. Registration still creates a channel with the
// default title and the unsuffixed address as rdfurl, and reports kUnchanged.
TEST_F(Processing, BloglinesItemsGetTheFlagAndAPlaceholderOnFailure) {
  settings.BloglinesSync = true;
  settings.BloglinesFlag = false;
  FeedProcessor fetching = WithNetwork();
  TDefParamType defaults;
  defaults.OverrideTitle = 1;
  defaults.title = "Blog & co";
  defaults.link = "http://blog/";
  const std::string address = "http://rpc.bloglines.com/getitems?s=42";
  store::TTreeNodeExt* out = nullptr;
  EXPECT_EQ(fetching.ProcessFeedDocument(store.Tree().RootNode(), out, std::nullopt, address, FeedMode::kRegisterFirst,
                                         false, defaults),
            FeedResult::kUnchanged);
  ASSERT_EQ(network.requests.size(), 1u);
  // With these settings the request address gains "&n=0".
  EXPECT_EQ(network.requests[0].address, address + "&n=0");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(ChannelOf(out).Site.title, "Blog & co");
  EXPECT_EQ(ChannelOf(out).Site.rdfurl, address);
}

// The bare & and < keep this document from loading as XML. With Bloglines sync on, it is still
// read, and the title and item keep those characters as text.
TEST_F(Processing, BloglinesItemListIsRepairedWhenItDoesNotLoad) {
  settings.BloglinesSync = true;
  store::TTreeNodeExt* node = AddChannel("http://rpc.bloglines.com/getitems?s=7");
  const std::string broken =
      "<rss version=\"2.0\"><channel><title>A & B</title>\n"
      "<item><title>x < y</title><link>http://l/1</link></item></channel></rss>";
  EXPECT_EQ(Update(node, broken), FeedResult::kNewItems);
  EXPECT_EQ(ChannelOf(node).Site.title, "A & B");
  ASSERT_EQ(ChannelOf(node).Count(), 1u);
  EXPECT_EQ(ChannelOf(node).ItemAt(0)->title, "x < y");
}

// Items arrive as mid, new, old. After the change they are stored oldest first: old, mid, new.
TEST_F(Processing, ItemsAreSortedByDateAfterAChange) {
  store::TTreeNodeExt* node = AddChannel();
  Update(node,
         "<rss version=\"2.0\"><channel><title>t</title>"
         "<item><title>mid</title><pubDate>Tue, 21 May 2024 00:00:00 +0900</pubDate></item>"
         "<item><title>new</title><pubDate>Wed, 22 May 2024 00:00:00 +0900</pubDate></item>"
         "<item><title>old</title><pubDate>Mon, 20 May 2024 00:00:00 +0900</pubDate></item></channel></rss>");
  const store::TSiteList& channel = ChannelOf(node);
  ASSERT_EQ(channel.Count(), 3u);
  EXPECT_EQ(channel.ItemAt(0)->title, "old");
  EXPECT_EQ(channel.ItemAt(1)->title, "mid");
  EXPECT_EQ(channel.ItemAt(2)->title, "new");
}

// The address being opened, the feed address of the channel it came from, and whether opening is
// allowed.
struct FeedAddressCase {
  const char* name;
  const char* address;
  const char* channelFeed;
  bool opens;
};

class FeedAddressRule : public ::testing::TestWithParam<FeedAddressCase> {};

// File addresses and plain paths open only from channels whose own feed is local. javascript: and
// data: never open, while mailto: opens from the web. Leading spaces and capitals do not hide a
// file address. An empty feed, or a feed address with another scheme, does not count as local.
TEST_P(FeedAddressRule, LocalLinksOnlyFromLocalChannelsScriptsFromNone) {
  EXPECT_EQ(MayOpenFeedAddress(GetParam().address, GetParam().channelFeed), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FeedAddressRule,
    ::testing::Values(FeedAddressCase{"WebFromWeb", "https://example.com/a", "http://example.com/rss", true},
                      FeedAddressCase{"FileFromWeb", "file:///etc/passwd", "http://example.com/rss", false},
                      FeedAddressCase{"FileInCapitalsFromWeb", " FILE:///etc", "https://example.com/rss", false},
                      FeedAddressCase{"PathFromWeb", "/etc/passwd", "http://example.com/rss", false},
                      FeedAddressCase{"FileFromAChannelWithoutFeed", "file:///etc/passwd", "", false},
                      FeedAddressCase{"FileFromFileChannel", "file:///home/u/a.html", "file:///home/u/feed.xml", true},
                      FeedAddressCase{"PathFromPathChannel", "/home/u/a.html", "/home/u/feed.xml", true},
                      FeedAddressCase{"ScriptFromWeb", "javascript:alert(1)", "http://example.com/rss", false},
                      FeedAddressCase{"ScriptFromFileChannel", "javascript:alert(1)", "file:///home/u/feed.xml", false},
                      FeedAddressCase{"DataPageFromFileChannel", "data:text/html,x", "/home/u/feed.xml", false},
                      FeedAddressCase{"MailFromWeb", "mailto:a@example.com", "http://example.com/rss", true},
                      FeedAddressCase{"FileFromTheProgramsOwnAddress", "file:///etc", "varnholt:blank", false}),
    [](const ::testing::TestParamInfo<FeedAddressCase>& info) { return std::string(info.param.name); });

TEST(LocalFileAddress, TellsLocalFromRemote) {
  EXPECT_TRUE(IsLocalFileAddress("/home/u/feed.xml"));
  EXPECT_TRUE(IsLocalFileAddress("feed.xml"));
  EXPECT_TRUE(IsLocalFileAddress("file:///home/u/feed.xml"));
  EXPECT_TRUE(IsLocalFileAddress("FILE:/x"));
  EXPECT_TRUE(IsLocalFileAddress("dir/a b://c"));
  EXPECT_FALSE(IsLocalFileAddress("http://host/feed"));
  EXPECT_FALSE(IsLocalFileAddress("https://host/"));
  EXPECT_FALSE(IsLocalFileAddress("ftp://host/x"));
  EXPECT_EQ(LocalFilePath("/home/u/feed.xml"), "/home/u/feed.xml");
  EXPECT_EQ(LocalFilePath("file:///home/u/a%20b.xml"), "/home/u/a b.xml");
  EXPECT_EQ(LocalFilePath("file://localhost/tmp/x"), "/tmp/x");
  EXPECT_EQ(LocalFilePath("file:/tmp/x"), "/tmp/x");
  EXPECT_EQ(LocalFilePath(J("/データ/フィード.xml")), "/データ/フィード.xml");
}

}  // namespace
}  // namespace formats::testing
