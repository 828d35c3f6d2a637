// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "formats/Opml.h"
#include "formats/xml/XmlLoader.h"
#include "platform/CodePage.h"
#include "settings/Settings.h"
#include "store/ChannelStore.h"
#include "store/datafile/DataGuard.h"
#include "store/datafile/FeedDataFile.h"
#include "store/journal/RecoveryCounter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/TrailChars.h"
#include "text/Literal.h"

namespace formats {
namespace {

using store::TTreeNodeExt;
using testsupport::ScriptedDialogs;
using text::J;

// PLOVER_TEST_DATA must be a string literal, since it is joined to "opml/" by adjacent-literal
// concatenation; every ReadFile below appends a file name to this prefix.
const std::string kData = PLOVER_TEST_DATA "opml/";
// The tests below show how this address is treated. When BloglinesSync is on and the import's
// SourceAddress equals this address, the single top-level wrapper group is dropped and no
// confirmation is ever asked. Any other source address, or the setting off, keeps the wrapper.
constexpr std::string_view kListAddress = "http://rpc.bloglines.com/listsubs";

// Captions and titles in the tree are compared as UTF-8 throughout this file, so stored code page
// 932 bytes are converted before every comparison with a literal.
std::string Utf8(const std::string& cp932) {
  return platform::Cp932ToUtf8(cp932);
}

// The subtree below `node`, one line per node in UTF-8: indent, caption in brackets, kind,
// and for channels the title, feed address, link and (when set) clone.
void Describe(const TTreeNodeExt& node, int level, std::string& out) {
  // Depth-first and pre-order: a node's line comes before its subtree's lines. The node passed in
  // is never printed itself, only what lies below it.
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const TTreeNodeExt& child = *node.Child(i);
    // Kind is printed as its integer value. In the expectations 0 appears on groups and 2 on
    // imported channels, which ExportThenImportGivesTheSameTree shows to be kStopped.
    out += std::string(static_cast<size_t>(level) * 2, ' ') + "[" + Utf8(child.Caption()) + "] " +
           std::to_string(static_cast<int>(child.Kind()));
    // Only channels carry a TSiteList. Groups and search items are added without data, so they get
    // no address part.
    if (const store::TSiteList* channel = child.Data()) {
      out += " " + Utf8(channel->Site.title) + " | " + channel->Site.rdfurl + " | " + channel->Site.link;
      // The clone column appears only when it is set. An ordinary channel's line therefore ends
      // with its link, which may be empty and leave a trailing "| ".
      if (!channel->clone.empty()) out += " | " + channel->clone;
    }
    out += "\n";
    Describe(child, level + 1, out);
  }
}

// Starts at level 0, so the direct children of `node` have no indent and each deeper level adds
// two spaces.
std::string Describe(const TTreeNodeExt& node) {
  std::string out;
  Describe(node, 0, out);
  return out;
}

// The exact confirmation text that the import shows at every 200th channel. The lines are broken
// with \r\n, so tests compare it byte for byte.
std::string Question(int count) {
  return "OPMLによる追加の登録件数が " + std::to_string(count) +
         " 件になりました。\r\n一度に多くの追加登録を行うことは推奨できません。\r\n\r\n"
         "継続する場合は[はい] 中止する場合は[キャンセル]を選択してください。";
}

// Each test gets fresh settings, a store built on them, scripted dialogs and an empty `target`
// group under the root. Every Import lands below that group.
class OpmlTest : public ::testing::Test {
 protected:
  // Created here so that Describe(*target) shows only what a test imported and nothing from the
  // rest of the tree.
  OpmlTest() { target = store.Tree().AddChild(store.Tree().RootNode(), "target", store::NodeKind::kGroup); }

  // Loads an OPML document (bytes as a file holds them) and imports it below `target`.
  OpmlImportContext Import(const std::string& document, const std::string& source = "http://example.jp/list.opml") {
    // The default source is an ordinary address, so the list-address rules apply only where a test
    // passes kListAddress.
    OpmlImportContext context;
    context.SourceAddress = source;
    XmlContext xml;
    // A parse failure yields no list: the EXPECT reports the parser's reason, the import is
    // skipped, and the context comes back untouched.
    std::optional<TXMLList> list = LoadXmlList(xml, document);
    EXPECT_TRUE(list.has_value()) << xml.ParseError.Reason;
    if (list) ImportOpml(*list, target, 0, context, store, dialogs);
    return context;
  }

  // The new TSiteList holds only the two addresses and leaves its title default. Ownership moves
  // into the tree through the unique_ptr.
  TTreeNodeExt* AddChannel(TTreeNodeExt* parent, const std::string& caption, store::NodeKind kind,
                           const std::string& link, const std::string& rdfurl) {
    auto channel = std::make_unique<store::TSiteList>();
    channel->Site.link = link;
    channel->Site.rdfurl = rdfurl;
    return store.Tree().AddChild(parent, caption, kind, std::move(channel));
  }

  // News > channel, Sub > (Japanese channel, emoji channel, Empty), search item, channel.
  TTreeNodeExt* BuildNews() {
    store::TChannelTree& tree = store.Tree();
    TTreeNodeExt* news = tree.AddChild(tree.RootNode(), "News", store::NodeKind::kGroup);
    AddChannel(news, "Q&A \"today\"", store::NodeKind::kChannel, "http://example.com/?a=1&b=2",
               "http://example.com/rss?x=<1>");
    TTreeNodeExt* sub = tree.AddChild(news, "Sub", store::NodeKind::kGroup);
    AddChannel(sub, J("日本語チャンネル"), store::NodeKind::kStopped, "http://example.jp/",
               "http://example.jp/rss.xml");
    // The caption holds the characters "&#128512;" as plain text, and the export has to escape
    // them so the same text comes back.
    AddChannel(sub, J("絵文字") + "&#128512;", store::NodeKind::kError, "", "http://example.jp/emoji.xml");
    tree.AddChild(sub, "Empty", store::NodeKind::kGroup);
    tree.AddChild(news, J("検索"), store::NodeKind::kSearch);
    AddChannel(news, "Last", store::NodeKind::kUpdating, "http://example.org/", "http://example.org/feed");
    return news;
  }

  // Declaration order matters here: members are built in this order, and `store` is constructed
  // from `settings`, so settings must come first.
  settings::Settings settings;
  store::ChannelStore store{settings};
  ScriptedDialogs dialogs;
  TTreeNodeExt* target = nullptr;
};

// The second argument true is a quiet export. The tree holds a search item, yet no dialog may be
// shown, while the bytes must still match the golden file exactly.
TEST_F(OpmlTest, ExportOfGroupMatchesGoldenFileByteForByte) {
  TTreeNodeExt* news = BuildNews();
  testsupport::TempDir dir;
  ASSERT_TRUE(WriteOpmlFile(dir / "out.opml", ExportOpml(news, true, dialogs)));
  EXPECT_EQ(testsupport::ReadFile(dir / "out.opml"), testsupport::ReadFile(kData + "export-golden.opml"));
  EXPECT_TRUE(dialogs.shown.empty());
}

// Exporting a single channel writes just that channel's outline inside the body. The expected text
// shows two-space indent, CRLF line ends, < and > escaped in both text and title, an empty htmlUrl
// kept, and no line break after </opml>.
TEST_F(OpmlTest, ChannelExportedAloneStandsAtTwoSpaces) {
  TTreeNodeExt* channel = AddChannel(store.Tree().RootNode(), "A<B>", store::NodeKind::kChannel, "", "http://e.jp/r");
  const std::string opml = ExportOpml(channel, false, dialogs);
  EXPECT_NE(opml.find("  <body>\r\n"
                      "  <outline text=\"A&lt;B&gt;\" title=\"A&lt;B&gt;\" type=\"rss\" version=\"RSS\" htmlUrl=\"\" "
                      "xmlUrl=\"http://e.jp/r\"/>\r\n"
                      "  </body>\r\n</opml>"),
            std::string::npos)
      << opml;
  EXPECT_TRUE(opml.ends_with("</opml>"));
}

// With a second search item inside Sub, the export meets two search items but must show the
// message only once. Because J("検索") is also part of the second caption, the final find checks
// both are absent.
TEST_F(OpmlTest, SearchItemsAreSkippedAndReportedOnce) {
  TTreeNodeExt* news = BuildNews();
  store.Tree().AddChild(news->Child(1), J("もう一つの検索"), store::NodeKind::kSearch);
  const std::string opml = ExportOpml(news, false, dialogs);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "message");
  EXPECT_EQ(dialogs.shown[0].text, "検索項目は保存されません。(OKで継続します)");
  EXPECT_EQ(opml.find(J("検索")), std::string::npos);

  // Quiet exports tell nothing, and a part of the tree without search items never does.
  dialogs.shown.clear();
  // Quiet mode changes only the dialog: the exported bytes are the same.
  EXPECT_EQ(ExportOpml(news, true, dialogs), opml);
  // news->Child(1) is Sub and its Child(2) is the Empty group. It holds no search item, so even a
  // non-quiet export stays silent.
  ExportOpml(news->Child(1)->Child(2), false, dialogs);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OpmlTest, ImportBuildsGroupsAndStoppedChannels) {
  // nested.opml sets the head's title and owner name. ChannelCount counts only channels, which are
  // the six lines of kind 2 below. No question is asked, because the count stays far below 200.
  const OpmlImportContext context = Import(testsupport::ReadFile(kData + "nested.opml"));
  // Nameless outlines, outlines without attributes (with what they hold) and other
  // elements are skipped; an outline with children is a group even with an xmlUrl.
  EXPECT_EQ(Describe(*target),
            "[ニュース] 0\n"
            "  [ 朝日 ] 2 朝日 | http://example.jp/rss.xml | http://example.jp/\n"
            "  [タイトルだけ] 2 タイトルだけ | http://example.jp/title-only.xml | \n"
            "  [後からtext] 2 後からtext | http://example.jp/order.xml | \n"
            "  [技術] 0\n"
            "    [深い] 2 深い | http://example.jp/deep.xml | \n"
            "[xmlUrl付きグループ] 0\n"
            "  [中身] 2 中身 | http://example.jp/inner.xml | \n"
            "[空白アドレス] 0\n"
            "[空グループ] 0\n"
            "[大文字] 2 大文字 | http://example.jp/upper.xml | \n");
  EXPECT_EQ(Utf8(context.Title), "テスト購読リスト");
  EXPECT_EQ(context.OwnerName, "taro");
  EXPECT_EQ(context.ChannelCount, 6);
  EXPECT_TRUE(context.Changed);
  EXPECT_TRUE(store.DataModified());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OpmlTest, DocumentsThatAreNotOpmlImportNothing) {
  // The three documents are a non-OPML root holding an outline, an OPML body with only an
  // attribute-less outline and a foreign element, and an OPML document with no body. None of them
  // may add a node or mark the store modified.
  for (const char* document :
       {"<rss version=\"2.0\"><channel><outline text=\"a\" xmlUrl=\"http://x/\"/></channel></rss>",
        "<opml><body><outline/><folder text=\"f\"/></body></opml>", "<opml><head><title>t</title></head></opml>"}) {
    const OpmlImportContext context = Import(document);
    EXPECT_FALSE(context.Changed) << document;
    EXPECT_EQ(context.ChannelCount, 0);
  }
  EXPECT_FALSE(target->HasChildren());
  EXPECT_FALSE(store.DataModified());
}

// One import run: `name` becomes the test suffix, `bloglinesSync` is the setting under test,
// `source` is the context's SourceAddress, and `tree` is the expected Describe output.
struct BloglinesCase {
  const char* name;
  bool bloglinesSync;
  std::string_view source;
  const char* tree;
};

// gtest prints a parameter through PrintTo, so failure messages show the case name instead of the
// struct's raw bytes.
void PrintTo(const BloglinesCase& value, std::ostream* out) {
  *out << value.name;
}

class OpmlBloglines : public OpmlTest, public ::testing::WithParamInterface<BloglinesCase> {};

// All three cases import the same file, and in all three the channels carry the same getitems
// address, link and clone. Only the outer "Subscriptions" group differs between them.
TEST_P(OpmlBloglines, WrapperAndSubscriptionIds) {
  settings.BloglinesSync = GetParam().bloglinesSync;
  Import(testsupport::ReadFile(kData + "bloglines-listsubs.opml"), std::string(GetParam().source));
  EXPECT_EQ(Describe(*target), GetParam().tree);
}

constexpr const char* kUnwrapped =
    "[Tech] 0\n"
    "  [Slashdot] 2 Slashdot | http://rpc.bloglines.com/getitems?s=101 | http://slashdot.org/ | "
    "http://rss.slashdot.org/Slashdot/slashdot\n"
    "[ほげ日記] 2 ほげ日記 | http://rpc.bloglines.com/getitems?s=202 | http://hoge.example.jp/ | "
    "http://hoge.example.jp/index.rdf\n";
constexpr const char* kWrapped =
    "[Subscriptions] 0\n"
    "  [Tech] 0\n"
    "    [Slashdot] 2 Slashdot | http://rpc.bloglines.com/getitems?s=101 | http://slashdot.org/ | "
    "http://rss.slashdot.org/Slashdot/slashdot\n"
    "  [ほげ日記] 2 ほげ日記 | http://rpc.bloglines.com/getitems?s=202 | http://hoge.example.jp/ | "
    "http://hoge.example.jp/index.rdf\n";

// The lambda names each instantiation after its case, so filters and reports read like
// FromListAddress.
INSTANTIATE_TEST_SUITE_P(Opml, OpmlBloglines,
                         ::testing::Values(BloglinesCase{"FromListAddress", true, kListAddress, kUnwrapped},
                                           BloglinesCase{"FromOtherAddress", true, "http://example.jp/subs.opml",
                                                         kWrapped},
                                           BloglinesCase{"SyncOff", false, kListAddress, kWrapped}),
                         [](const ::testing::TestParamInfo<BloglinesCase>& info) { return info.param.name; });

// Both imports go into the same target, so the expectation holds both results. Two top-level
// outlines (A and B) are not unwrapped. A single outline that has an xmlUrl attribute, even an
// empty one (C), is kept as a group as well.
TEST_F(OpmlTest, WrapperRuleNeedsASingleOutlineWithoutFeed) {
  settings.BloglinesSync = true;
  Import(
      "<opml><body><outline title=\"A\"><outline text=\"x\" xmlUrl=\"http://x/\"/></outline>"
      "<outline title=\"B\"/></body></opml>",
      std::string(kListAddress));
  Import(
      "<opml><body><outline title=\"C\" xmlUrl=\"\"><outline text=\"y\" xmlUrl=\"http://y/\"/></outline></body></opml>",
      std::string(kListAddress));
  EXPECT_EQ(Describe(*target),
            "[A] 0\n"
            "  [x] 2 x | http://x/ | \n"
            "[B] 0\n"
            "[C] 0\n"
            "  [y] 2 y | http://y/ | \n");
}

// A body of `groups` groups holding `perGroup` channels each.
std::string ManyChannels(int groups, int perGroup) {
  std::string document = "<opml><body>";
  for (int g = 0; g < groups; ++g) {
    document += "<outline text=\"g" + std::to_string(g) + "\">";
    for (int c = 0; c < perGroup; ++c) {
      document += "<outline text=\"c\" xmlUrl=\"http://example.jp/" + std::to_string(g * perGroup + c) + "\"/>";
    }
    document += "</outline>";
  }
  return document + "</body></opml>";
}

// Counts every node with channel data anywhere below `node`, excluding `node` itself.
size_t ChannelsBelow(const TTreeNodeExt& node) {
  size_t count = 0;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    count += (node.Child(i)->Data() ? 1 : 0) + ChannelsBelow(*node.Child(i));
  }
  return count;
}

TEST_F(OpmlTest, EveryTwoHundredthChannelAsksToGoOn) {
  // Two yes answers are queued, one for each question expected at 200 and at 400. 450 never
  // reaches 600, so a third question is never asked.
  dialogs.Answer(true);
  dialogs.Answer(true);
  const OpmlImportContext context = Import(ManyChannels(3, 150));
  EXPECT_EQ(context.ChannelCount, 450);
  EXPECT_EQ(ChannelsBelow(*target), 450u);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, "yescancel");
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kConfirmation);
  EXPECT_EQ(dialogs.shown[0].text, Question(200));
  EXPECT_EQ(dialogs.shown[1].text, Question(400));
}

TEST_F(OpmlTest, CancelStopsTheWholeImportAndKeepsWhatWasAdded) {
  // The answer is cancel at the 200th channel. That channel is kept (200 below target), and then
  // the count is raised to the limit, which stops every later outline. Group 0 holds 150, group 1
  // holds 50, and group 2 is never created.
  dialogs.Answer(false);
  const OpmlImportContext context = Import(ManyChannels(3, 150));
  EXPECT_EQ(context.ChannelCount, kOpmlChannelLimit);
  EXPECT_EQ(ChannelsBelow(*target), 200u);
  EXPECT_EQ(target->ChildCount(), 2u);  // the third group is never reached
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(OpmlTest, BloglinesDocumentsNeverAskButStopAtTheLimit) {
  settings.BloglinesSync = true;
  // A list-address document with sync on goes past 400 without a single question.
  EXPECT_EQ(Import(ManyChannels(1, 450), std::string(kListAddress)).ChannelCount, 450);
  EXPECT_TRUE(dialogs.shown.empty());

  // A run that has counted almost to the limit adds only what fits below it.
  OpmlImportContext context;
  context.SourceAddress = kListAddress;
  context.ChannelCount = kOpmlChannelLimit - 2;
  XmlContext xml;
  const std::optional<TXMLList> list = LoadXmlList(xml, ManyChannels(1, 5));
  ASSERT_TRUE(list);
  TTreeNodeExt* second = store.Tree().AddChild(store.Tree().RootNode(), "second", store::NodeKind::kGroup);
  // Of the five channels offered only two fit: limit-2 plus 2 equals the limit, after which the
  // remaining three are not added.
  ImportOpml(*list, second, 0, context, store, dialogs);
  EXPECT_EQ(ChannelsBelow(*second), 2u);
  EXPECT_EQ(context.ChannelCount, kOpmlChannelLimit);
}

// A channel count that reaches the limit while outlines remain: the user learns that the
// rest was not read. A document that ends right at the limit says nothing.
TEST_F(OpmlTest, TheUserIsToldWhenTheLimitLeavesOutlinesUnread) {
  settings.BloglinesSync = true;  // no questions on the way
  // Two groups of half the limit each end exactly at the limit with nothing left unread, so no
  // message is shown.
  Import(ManyChannels(2, kOpmlChannelLimit / 2), std::string(kListAddress));
  EXPECT_EQ(ChannelsBelow(*target), static_cast<size_t>(kOpmlChannelLimit));
  EXPECT_TRUE(dialogs.shown.empty());

  // Clearing the user tree removes the old target, so a new one is added before the second import.
  store.ClearUserTree();
  target = store.Tree().AddChild(store.Tree().RootNode(), "target", store::NodeKind::kGroup);
  // A third half-limit group remains once the limit is reached. Its outlines are not read, and the
  // information message appears once.
  const OpmlImportContext context = Import(ManyChannels(3, kOpmlChannelLimit / 2), std::string(kListAddress));
  EXPECT_EQ(context.ChannelCount, kOpmlChannelLimit);
  EXPECT_EQ(ChannelsBelow(*target), static_cast<size_t>(kOpmlChannelLimit));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "message");
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
  EXPECT_EQ(dialogs.shown[0].text,
            "OPMLから一度に登録できるのは 10000 件までのため、それより後の項目は登録しませんでした。");
}

// Groups nested `levels` deep, named after their level, each holding a channel before its
// subgroup.
std::string NestedGroups(int levels) {
  // For example, NestedGroups(2) gives L1 holding c1 and then L2, with L2 holding c2, followed by
  // both closing tags.
  std::string document = "<opml><body>";
  for (int level = 1; level <= levels; ++level) {
    const std::string n = std::to_string(level);
    document += "<outline text=\"L" + n + "\"><outline text=\"c" + n + "\" xmlUrl=\"http://example.jp/" + n + "\"/>";
  }
  for (int level = 1; level <= levels; ++level) document += "</outline>";
  return document + "</body></opml>";
}

// The groups below `node` down its first group child, and the captions of the channels
// of the deepest one.
std::pair<int, std::string> DeepestGroup(const TTreeNodeExt* node) {
  // If `node` has no group child, its own level and its own children are returned.
  int level = node->Level();
  for (;;) {
    const TTreeNodeExt* next = nullptr;
    // Only the first group child is followed at each step, and the `next == nullptr` condition
    // stops the scan there.
    for (size_t i = 0; i < node->ChildCount() && next == nullptr; ++i) {
      if (node->Child(i)->Kind() == store::NodeKind::kGroup) next = node->Child(i);
    }
    if (next == nullptr) break;
    node = next;
    level = node->Level();
  }
  std::string channels;
  // All children of the deepest group are listed, each caption followed by a space, so the
  // expectation ends with a space.
  for (size_t i = 0; i < node->ChildCount(); ++i) channels += node->Child(i)->Caption() + " ";
  return {level, channels};
}

// Nothing the program writes may fail its own loader: a list nested deeper than the data
// file holds keeps its groups down to the deepest level that may hold channels, puts the
// content of the deeper ones there, and the saved data loads again.
TEST_F(OpmlTest, ADeepListIsImportedSavedAndLoadedAgain) {
  // L1 sits at level 2 and L198 at level 199. L199 would be at level 200, so it is not created,
  // and its channel c199 goes into L198 next to c198. No channel is lost, so the count stays 199.
  const OpmlImportContext context = Import(NestedGroups(199));
  EXPECT_EQ(context.ChannelCount, 199);
  EXPECT_EQ(ChannelsBelow(*target), 199u);
  // The target stands at level 1, its groups from level 2: L198 is the group at 199.
  EXPECT_EQ(DeepestGroup(target), (std::pair<int, std::string>{199, "c198 c199 "}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
  EXPECT_EQ(dialogs.shown[0].text,
            "OPMLのフォルダの入れ子が深すぎるため、199 階層目より深いフォルダは作らずに、その中身を 199 "
            "階層目のフォルダに登録しました。");

  // The store is saved through a FeedDataFile with its own guard and recovery counter, and the
  // save must report kSaved, not a failure.
  testsupport::TempDir dir;
  store::DataGuard guard;
  store::RecoveryCounter counter{1};
  store::FeedDataFile dataFile(store, guard, dialogs, counter);
  ASSERT_EQ(dataFile.SaveChannelTree(dir.Path(), false), store::SaveResult::kSaved);

  // Loading goes into a separate store built on default settings, so the comparison below checks
  // only what the data file carried over.
  settings::Settings loadedSettings = settings::DefaultSettings(0);
  store::ChannelStore loaded{loadedSettings};
  store::DataGuard loadedGuard;
  store::FeedDataFile loadedFile(loaded, loadedGuard, dialogs, counter);
  ASSERT_TRUE(loadedFile.LoadChannelTree(dir.Path(), 0, false));
  // Describe compares captions, kinds and channel fields node by node across the whole tree, so
  // any level lost in the save or load would show here.
  EXPECT_EQ(Describe(*loaded.Tree().RootNode()), Describe(*store.Tree().RootNode()));
  // The one dialog is still the nesting message from the import.
  EXPECT_EQ(dialogs.shown.size(), 1u) << "neither the save nor the load had anything to say";
}

// What an export keeps of a subtree: captions, groups and channels with their addresses.
// Search items are never exported, and channels of every state come back alike.
void Shape(const TTreeNodeExt& node, int level, std::string& out) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const TTreeNodeExt& child = *node.Child(i);
    // Kind is left out as well as search items, so a stopped, error or updating channel compares
    // equal to its imported copy.
    if (child.IsSearchItem()) continue;
    out += std::string(static_cast<size_t>(level) * 2, ' ') + Utf8(child.Caption());
    if (const store::TSiteList* channel = child.Data()) out += " " + channel->Site.rdfurl + " " + channel->Site.link;
    out += "\n";
    Shape(child, level + 1, out);
  }
}

std::string Shape(const TTreeNodeExt& node) {
  std::string out;
  Shape(node, 0, out);
  return out;
}

TEST_F(OpmlTest, ExportThenImportGivesTheSameTree) {
  // The export is quiet, so the search item in BuildNews brings no dialog; it is simply left out
  // of the file.
  TTreeNodeExt* news = BuildNews();
  testsupport::TempDir dir;
  ASSERT_TRUE(WriteOpmlFile(dir / "round.opml", ExportOpml(news, true, dialogs)));
  const OpmlImportContext context = Import(testsupport::ReadFile(dir / "round.opml"));
  // The title and owner come from the head that the export writes.
  EXPECT_EQ(Utf8(context.Title), "Plover OPMLリスト");
  EXPECT_EQ(context.OwnerName, "varnholt");
  // The four channels are one directly in News, two in Sub and Last.
  EXPECT_EQ(context.ChannelCount, 4);
  // Exporting a group writes its children and not the group itself, so target's children are
  // compared with news's children.
  EXPECT_EQ(Shape(*target), Shape(*news));
  // Every imported channel is stopped, whatever state it was exported in.
  store::TChannelTree::ForEachNode(target, [](TTreeNodeExt* node) {
    if (node->Data()) {
      EXPECT_EQ(node->Kind(), store::NodeKind::kStopped) << Utf8(node->Caption());
    }
  });
}

// Captions, titles and addresses that hold a character whose second byte is an ASCII
// byte ("ポ" ends in "|", "表" in "\\", "ゾ" in "]") come back byte for byte.
class OpmlCharacterTest : public OpmlTest, public ::testing::WithParamInterface<testsupport::TrailChar> {};

TEST_P(OpmlCharacterTest, ExportThenImportKeepsEveryByte) {
  // The parameter's character is put at both ends of the captions and inside the host and path, so
  // each position of the second byte is tested.
  const std::string c = J(GetParam().utf8);
  store::TChannelTree& tree = store.Tree();
  TTreeNodeExt* group = tree.AddChild(tree.RootNode(), c + J("グループ") + c, store::NodeKind::kGroup);
  AddChannel(group, c + J("チャンネル") + c, store::NodeKind::kChannel, "http://" + c + ".example.jp/" + c,
             "http://" + c + ".example.jp/" + c + ".rdf");
  testsupport::TempDir dir;
  ASSERT_TRUE(WriteOpmlFile(dir / "round.opml", ExportOpml(group, true, dialogs)));
  const OpmlImportContext context = Import(testsupport::ReadFile(dir / "round.opml"));
  EXPECT_EQ(context.ChannelCount, 1);
  EXPECT_EQ(Shape(*target), Shape(*group));
  // A single child shows that the exported group itself was not written, only its channel.
  ASSERT_EQ(target->ChildCount(), 1u);
  EXPECT_EQ(target->Child(0)->Caption(), c + J("チャンネル") + c);
  const store::TSiteList* read = target->Child(0)->Data();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Site.rdfurl, "http://" + c + ".example.jp/" + c + ".rdf");
  EXPECT_EQ(read->Site.link, "http://" + c + ".example.jp/" + c);
}

// Each instantiation is named after its TrailChar's name.
INSTANTIATE_TEST_SUITE_P(Characters, OpmlCharacterTest, ::testing::ValuesIn(testsupport::kTrailChars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpmlTest, BuiltInDefaultListImports) {
  // The path climbs from the test data directory to the shipped data/default.opml. The test is
  // skipped, not failed, where that file is absent.
  const std::string path = kData + "../../../../data/default.opml";
  if (!testsupport::FileExists(path)) GTEST_SKIP() << "no built-in default list";
  const OpmlImportContext context = Import(testsupport::ReadFile(path));
  // The expected 13 top-level groups and 59 channels are the shipped list's current contents, so
  // the counts change whenever that file does.
  EXPECT_EQ(target->ChildCount(), 13u);
  EXPECT_EQ(ChannelsBelow(*target), 59u);
  EXPECT_EQ(context.ChannelCount, 59);
  EXPECT_EQ(Utf8(context.Title), "Plover OPMLリスト");
}

TEST_F(OpmlTest, NothingIsWrittenWhenTheConversionYieldsNothing) {
  testsupport::TempDir dir;
  // Empty text counts as a failed write, and no file may be left behind.
  EXPECT_FALSE(WriteOpmlFile(dir / "empty.opml", ""));
  EXPECT_FALSE(testsupport::FileExists(dir / "empty.opml"));
  // A null node exports as the empty string, which WriteOpmlFile then refuses.
  EXPECT_EQ(ExportOpml(nullptr, false, dialogs), "");
}

}  // namespace
}  // namespace formats
