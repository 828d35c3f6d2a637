// SPDX-License-Identifier: MIT
// The summary pages as the headline list asks for them: a selected headline, the
// messages, the view-mode pages with their control and the carry-over, paging, "Show
// All", the item's own page instead, and the clean-up of the body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlineFakes.h"
#include "PageTestSupport.h"
#include "formats/feeds/DocumentSource.h"
#include "present/HeadlineAssembly.h"
#include "present/KeywordListQuery.h"
#include "present/Styles.h"
#include "present/SummaryPages.h"
#include "support/ManualEventLoop.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace present {
namespace {

using testing::CountOf;
using testing::M;
using text::J;

// The pane: it keeps every page it was given and tells the headline list's view which
// page it shows, as the desktop program's pane does.
class RecordingDisplay : public PageDisplay {
 public:
  // Keeps a reference to the fake view, so the view must outlive the display; the fixture declares
  // view first, so it is built before display.
  explicit RecordingDisplay(testing::FakeView& view) : view_(view) {}
  // Records a copy of every page and points the fake view at it, so ShowsPage answers true for
  // this page's id until a test overwrites view.shownPageId to mimic a followed link.
  void ShowSummaryPage(const SummaryPage& page) override {
    pages.push_back(page);
    view_.shownPageId = page.PageId;
    view_.showsSummary = true;
  }
  bool ShowsPage(int64_t pageId) const override { return view_.shownPageId == pageId; }
  // Html of the most recent page; callers need at least one page shown first.
  const std::string& Last() const { return pages.back().Html; }

  std::vector<SummaryPage> pages;

 private:
  testing::FakeView& view_;
};

// Counts Restart calls, so tests can tell whether marking items read asked for a new search count.
class CountingSearch : public store::SearchCountControl {
 public:
  void Restart() override { ++restarts; }
  int restarts = 0;
};

// A small style of the tests' own: every block says which it is.
class TinyStyle : public StyleSource {
 public:
  // Each block carries its own class (d, s or m) and the header an h2, so a test can tell from the
  // HTML which block a headline or message filled.
  TinyStyle() {
    style.Name = "Tiny";
    style.DefaultMarker = M("$ITEM_DEFAULT$");
    style.SingleMarker = M("$ITEM_SINGLE$");
    style.MultiMarker = M("$ITEM_MULTI$");
    // The page control sits in the div and the item title in the i element; the three markers
    // between them take the default, single or multi block.
    style.PageTemplate =
        M("<div>$ANCHOR_PAGE_CONTROL$</div>$ITEM_DEFAULT$$ITEM_SINGLE$$ITEM_MULTI$<i>$ITEM_TITLE$</i>");
    // Expected right after the box-sizing rule in the head's style element, as
    // BodyCleanedByTheListViewSettings checks.
    style.Css = "p { color: red }";
    style.HeaderBlock = M("<h2>$CHANNEL_TREE_TITLE$</h2>");
    style.DefaultBlock = M("<p class=\"d\">$ANCHOR_ITEM_TITLE$</p>");
    // Holds a page control too, so a view-mode page with one entry shows the control twice: once
    // here and once in the template's div.
    style.SingleBlock = M("<p class=\"s\">$ANCHOR_ITEM_TITLE$ $ANCHOR_PAGE_CONTROL$</p>");
    // Carries the option anchor, which the error-log test expects to be absent when the single
    // block is used instead.
    style.MultiBlock = M("<p class=\"m\">$ITEM_TITLE$$ANCHOR_ITEM_OPTION$</p>");
  }
  const PreparedStyle& CurrentStyle() override { return style; }
  PreparedStyle style;
};

class SummaryPagesTest : public ::testing::Test {
 protected:
  // Fixed clock for the fixture: item ages are counted back from it and the headline assembly's
  // clock returns it, so dates never depend on the real time.
  static constexpr double kNow = 38722.5;

  SummaryPagesTest() {
    settings.KidokuTime = -1;
    store::TChannelTree& tree = store.Tree();
    group = tree.AddChild(tree.RootNode(), "Group", store::NodeKind::kGroup);
    chanA = testing::AddTestChannel(store, group, "ChanA");
    chanB = testing::AddTestChannel(store, group, "ChanB");
    headlines.SetWindowReady(true);
    headlines.SetStartupFinished(true);
    // pages is built before headlines, which takes it as a service, so the link from pages back to
    // headlines can only be set here, once both exist.
    pages.SetHeadlines(&headlines);
  }

  // Adds an item dated ageDays before kNow; unread and one day old unless told otherwise.
  store::TSiteRecord* Add(store::TTreeNodeExt* channel, const std::string& title,
                          store::ItemState read = store::ItemState::kUnread, double ageDays = 1) {
    return testing::AddTestItem(store, channel, title, read, kNow, ageDays);
  }
  // Titles run item100, item101 and so on, all three digits wide, and ages rise by 0.01 day per
  // item; the 30th item is item129 at 1.29 days, so every item has its own date.
  void AddMany(store::TTreeNodeExt* channel, int count) {
    for (int i = 0; i < count; ++i)
      Add(channel, "item" + std::to_string(100 + i), store::ItemState::kUnread, 1 + i / 100.0);
  }
  const std::string& Page() const { return display.Last(); }
  // The list's paging state that PageNext, PagePrevious and RenderViewPage take.
  PageState& State() { return list.Page(); }

  // Members are built in declaration order and each below may take members above it as services,
  // so this order must be kept.
  testsupport::TempDir folder;
  settings::Settings settings;
  store::ChannelStore store{settings};
  store::ItemStateContext states{store};
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  CountingSearch searchCount;
  store::TreeEditHost editHost;
  testsupport::ManualUiLock lock;
  store::TreeEditor editor{states, dialogs, searchCount, editHost, lock};
  testing::FakeView view;
  RecordingDisplay display{view};
  testing::FakeOpener opener;
  TinyStyle tiny;
  formats::LocalFileSource files;
  Styles styles{settings, dialogs, files, "/opt/plover/", folder.Path()};
  PageLocations locations = FileLocations("/opt/plover/", "/data/");
  // Read by Source on each call, so a test may switch to the built-in styles after the fixture is
  // built.
  bool useBuiltIn = false;
  // The style source the pages read: the tiny style, or the built-in style StyleName names.
  struct Source : StyleSource {
    SummaryPagesTest& test;
    explicit Source(SummaryPagesTest& t) : test(t) {}
    const PreparedStyle& CurrentStyle() override {
      return test.useBuiltIn ? test.styles.CurrentStyle() : test.tiny.CurrentStyle();
    }
  } source{*this};
  // The pages read styles through Source rather than from tiny or styles directly, so the
  // useBuiltIn switch takes effect.
  SummaryPages pages{PageServices{settings, source, display, opener, states, searchCount, dialogs, locations, {}}};
  KeywordListQuery query{settings};
  // Built after pages and handed them, so selecting nodes in the list renders through the same
  // pages the tests call; its clock always answers kNow.
  HeadlineAssembly headlines{HeadlineServices{states, editor, settings, loop, dialogs, searchCount, view, pages, opener,
                                              query, lock, [] { return kNow; }}};
  // A reference into headlines, so it must stay declared after it.
  HeadlineList& list = headlines.List();
  // Set in the constructor body, which runs after every member above has been built.
  store::TTreeNodeExt* group = nullptr;
  store::TTreeNodeExt* chanA = nullptr;
  store::TTreeNodeExt* chanB = nullptr;
};

// A headline with every part a page shows, in the channel ChanA.
store::TSiteRecord* AddRichItem(store::ChannelStore& store, store::TTreeNodeExt* channel) {
  store::TSiteList& data = *channel->Data();
  data.Site.title = J("技術ニュース");
  data.Site.link = "http://example.jp/news/";
  data.Site.rdfurl = "http://example.jp/news/rss.xml";
  data.Site.imgurl = "http://example.jp/logo.png";
  data.Site.imgtitle = J("ロゴ");
  store::TSiteRecord record;
  record.title = J("新しい記事 & 話題");
  record.link = "2006/01/05/a.html";
  record.xmlbase = "http://example.jp/base/";
  record.de_cd =
      J("<p>本文<img src=\"img/a.png\"></p><style>p{}</style><script>alert(1)</script><iframe "
        "src=\"http://ads/\"></iframe>");
  record.creator = J("山田");
  // Day 38722 plus 9 h 7 min as a fraction of a day: (9*60+7)/1440 = 547/1440, about 0.380.
  record.modified = 38722 + (9 * 60 + 7) / 1440.0;
  record.commurl = "comments/a";
  record.commnum = 2;
  record.enclose = "media/a.mp3";
  return store.AddItemToChannel(data, record);
}

// Renders the same item in each built-in style and compares it with a golden file per style;
// caption and page id 0 are the same in both.
TEST_F(SummaryPagesTest, SelectedItemInEachBuiltInStyle) {
  useBuiltIn = true;
  AddRichItem(store, chanA);
  for (const char* name : {"Simple", "Classic"}) {
    styles.ChooseStyle(name);
    list.SelectNode(chanA);
    ASSERT_EQ(list.Selection().Focused(), 0);
    const SummaryPage& shown = display.pages.back();
    EXPECT_EQ(shown.Caption, J("概要"));
    EXPECT_EQ(shown.PageId, 0);
    testing::ExpectGoldenPage(shown.Html, std::string("item_") + name + ".html");
    // Moving to another channel makes the next SelectNode(chanA) a change of node, so the item's
    // page is rendered again in the newly chosen style.
    list.SelectNode(chanB);
  }
}

// Thirty items make three view pages of twelve, twelve and six; each page number appears twice,
// once per page control.
TEST_F(SummaryPagesTest, ViewModePageOfThirtyItemsInSimple) {
  useBuiltIn = true;
  settings.FormViewMode = settings::ViewMode::kView;
  loop.Advance(5000);
  AddMany(chanA, 30);
  list.SelectNode(chanA);
  ASSERT_EQ(State().PageList.size(), 30u);
  testing::ExpectGoldenPage(Page(), "view_Simple_page1.html");
  EXPECT_EQ(display.pages.back().PageId, State().PageId);
  EXPECT_EQ(CountOf(Page(), " (1/3) "), 2u);
  // Seeking the next unread from the first page turns to the second page rather than to another
  // node.
  EXPECT_TRUE(headlines.Navigator().SeekNextUnread(true));
  EXPECT_EQ(CountOf(Page(), " (2/3) "), 2u);
  EXPECT_TRUE(pages.PageNext(State()));
  EXPECT_EQ(CountOf(Page(), " (3/3) "), 2u);
  // On the last page the next-unread link appears in both page controls.
  EXPECT_EQ(CountOf(Page(), ">" + text::J("次の未読") + "</a>"), 2u);
  // Paging past the last page is refused without a beep; beeps stays 0 below, unlike the refusals
  // in PagingRefusedWhenThePaneShowsAnotherPage.
  EXPECT_FALSE(pages.PageNext(State()));
  EXPECT_TRUE(pages.PagePrevious(State()));
  EXPECT_EQ(CountOf(Page(), " (2/3) "), 2u);
  EXPECT_EQ(dialogs.beeps, 0);
}

// With the tiny style, showing the first page of twelve marks exactly those twelve items read.
TEST_F(SummaryPagesTest, ViewModeMarksShownItemsReadAndRefreshes) {
  settings.FormViewMode = settings::ViewMode::kView;
  AddMany(chanA, 30);
  list.SelectNode(chanA);
  size_t read = 0;
  for (const store::TSiteRecord* item : State().PageList) read += item->read == store::ItemState::kRead;
  EXPECT_EQ(read, 12u);
  // The multi block fills each item with its index in the page list.
  EXPECT_NE(Page().find("varnholt:hrfeed_option#11"), std::string::npos);
  EXPECT_EQ(Page().find("varnholt:hrfeed_option#12"), std::string::npos);
  // Snapshot taken before paging, so only the restart that PageNext causes is counted.
  const int restarts = searchCount.restarts;
  // A marker text that PageNext must replace by refreshing the panel.
  view.panel = "(not refreshed)";
  ASSERT_TRUE(pages.PageNext(State()));
  EXPECT_NE(view.panel, "(not refreshed)");
  EXPECT_EQ(searchCount.restarts, restarts + 1);
  // The second page covers indexes 12 to 23, so 23 is now read while 24, on the third page, is
  // not.
  EXPECT_EQ(State().PageList[23]->read, store::ItemState::kRead);
  EXPECT_EQ(State().PageList[24]->read, store::ItemState::kUnread);
  // A page whose items are all read already changes nothing.
  ASSERT_TRUE(pages.PagePrevious(State()));
  // Still one restart: going back to an already read page asks for no new count.
  EXPECT_EQ(searchCount.restarts, restarts + 1);
}

// An error-log entry whose owner is ChanA is shown alone in view mode; it stays unread after being
// shown and its block carries no option anchor.
TEST_F(SummaryPagesTest, ErrorLogEntriesStayUnreadWithoutCheckOrOption) {
  settings.FormViewMode = settings::ViewMode::kView;
  settings.EvwMidokuOnly = 0;
  store::TTreeNodeExt* log = store.Tree().EnsureErrorLogNode();
  store::TSiteRecord entry;
  entry.title = "failure";
  entry.StatusEntry = 1;
  store::TSiteRecord* added = store.AddItemToChannel(*log->Data(), entry);
  added->Owner = chanA->Data();
  Add(chanA, "x");
  list.SelectNode(log);
  ASSERT_EQ(State().PageList.size(), 1u);
  EXPECT_NE(Page().find("<p class=\"s\">failure"), std::string::npos);  // one entry: the single block
  EXPECT_EQ(Page().find("hrfeed_option"), std::string::npos);
  EXPECT_EQ(added->read, store::ItemState::kUnread);
}

// With items sorted by channel, a group's page has one h2 header in front of each channel's run of
// items.
TEST_F(SummaryPagesTest, ChannelHeadersBetweenChannelsWhenSortedByChannel) {
  settings.FormViewMode = settings::ViewMode::kView;
  settings.EvwMidokuOnly = 0;
  Add(chanA, "a1");
  Add(chanA, "a2");
  Add(chanB, "b1");
  list.SelectNode(group);
  EXPECT_EQ(CountOf(Page(), "<h2>ChanA</h2>"), 1u);
  EXPECT_EQ(CountOf(Page(), "<h2>ChanB</h2>"), 1u);
  EXPECT_LT(Page().find("<h2>ChanA</h2>"), Page().find("a1"));
  EXPECT_LT(Page().find("a2"), Page().find("<h2>ChanB</h2>"));
  // Sorted by title there are no headers.
  settings.EvwSortNum = 2;
  // Selecting another node first makes the group's page be built again under the new sort.
  list.SelectNode(chanA);
  list.SelectNode(group);
  EXPECT_EQ(CountOf(Page(), "<h2>"), 0u);
}

// The last view page of the node shown before is kept in front of the new node's items, so the
// previous-page control can return to it.
TEST_F(SummaryPagesTest, PreviousPageOfTheNodeBeforeIsCarriedOver) {
  settings.FormViewMode = settings::ViewMode::kView;
  loop.Advance(1000);
  for (int i = 0; i < 5; ++i) Add(chanA, "a" + std::to_string(i));
  for (int i = 0; i < 3; ++i) Add(chanB, "b" + std::to_string(i));
  list.SelectNode(chanA);
  loop.Advance(1000);
  list.SelectNode(chanB);
  ASSERT_EQ(State().PageList.size(), 15u);  // five kept, padded to twelve, then three
  // PageFirst marks where the new node's own items begin: after the five carried items and seven
  // empty slots, at index 12.
  EXPECT_EQ(State().PageFirst, 12u);
  EXPECT_EQ(Page().find("a0"), std::string::npos);
  EXPECT_NE(Page().find("b2"), std::string::npos);
  // The new node has one page of its own, and a previous-page link is offered for the carried
  // page.
  EXPECT_NE(Page().find(" (1/1) "), std::string::npos);
  EXPECT_NE(Page().find("varnholt:hrfeed_previous"), std::string::npos);
  ASSERT_TRUE(pages.PagePrevious(State()));
  EXPECT_NE(Page().find("a4"), std::string::npos);
  EXPECT_EQ(Page().find("b0"), std::string::npos);
  // The carried page is numbered 0 of 1, in front of the node's own first page.
  EXPECT_NE(Page().find(" (0/1) "), std::string::npos);
  EXPECT_EQ(CountOf(Page(), "<p class=\"m\">"), 5u);  // empty slots show nothing
}

// When the pane shows some other page, paging neither renders nor moves: each refusal beeps once,
// so two refusals give two beeps and PageStart stays 0.
TEST_F(SummaryPagesTest, PagingRefusedWhenThePaneShowsAnotherPage) {
  settings.FormViewMode = settings::ViewMode::kView;
  loop.Advance(1000);
  AddMany(chanA, 30);
  list.SelectNode(chanA);
  const size_t shown = display.pages.size();
  view.shownPageId = 12345;  // the user followed a link meanwhile
  EXPECT_FALSE(pages.PageNext(State()));
  EXPECT_FALSE(pages.PagePrevious(State()));
  EXPECT_EQ(dialogs.beeps, 2);
  EXPECT_EQ(display.pages.size(), shown);
  EXPECT_EQ(State().PageStart, 0u);
}

// Show All lifts the read filter for one page only; the next ShowNode filters again.
TEST_F(SummaryPagesTest, ShowAllIgnoresTheReadFilterOnce) {
  settings.FormViewMode = settings::ViewMode::kView;
  Add(chanA, "unread1");
  Add(chanA, "read1", store::ItemState::kRead);
  Add(chanA, "read2", store::ItemState::kRead);
  list.SelectNode(chanA);
  EXPECT_EQ(State().PageList.size(), 1u);
  pages.ShowAllPage();
  EXPECT_EQ(State().PageList.size(), 3u);
  EXPECT_NE(Page().find("read2"), std::string::npos);
  // The last page in show-all mode offers no next unread channel.
  EXPECT_NE(Page().find(") " + text::J("次のページ") + " | "), std::string::npos);
  list.ShowNode(chanA, true);
  EXPECT_EQ(State().PageList.size(), 0u);  // all read now: the filter applies again
  EXPECT_NE(Page().find(J("未読の記事はありません")), std::string::npos);
}

// A node whose page has no rows to list, with the block and the message its page is expected to
// show.
struct MessageCase {
  const char* name;
  settings::ViewMode mode;
  // Written to both read-filter settings, the view-mode one and the other, so the case holds in
  // either mode.
  int readFilter;
  bool stopped;
  // Select the tree's root instead of ChanA.
  bool root;
  const char* block;  // the block the message fills
  // Expected text of the anchor that points at varnholt:blank.
  const char* message;
};

class MessagePages : public SummaryPagesTest, public ::testing::WithParamInterface<MessageCase> {};

// The one item is already read and every case filters read items, so the node lists no rows and
// its page shows a message instead.
TEST_P(MessagePages, Show) {
  const MessageCase& c = GetParam();
  settings.FormViewMode = c.mode;
  settings.EvwMidokuOnly = c.readFilter;
  settings.MidokuOnly = c.readFilter;
  store::TTreeNodeExt* node = chanA;
  if (c.stopped) store.Tree().SetNodeKind(chanA, store::NodeKind::kStopped);
  Add(chanA, "old", store::ItemState::kRead);
  if (c.root) node = store.Tree().RootNode();
  list.SelectNode(node);
  ASSERT_FALSE(display.pages.empty());
  const std::string expected =
      std::string(c.block) + "<a class=\"anchor_item_title\" href=\"varnholt:blank\">" + J(c.message) + "</a>";
  EXPECT_NE(Page().find(expected), std::string::npos) << text::SjisToUtf8(Page());
  const bool viewMode = c.mode == settings::ViewMode::kView;
  // The page control is filled only in view mode: twice there, in the template's div and in the
  // single block, and left empty otherwise.
  EXPECT_EQ(CountOf(Page(), "class=\"anchor_page_control\">"), viewMode ? 2u : 0u);
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Nodes, MessagePages,
    ::testing::Values(MessageCase{"StandardNoRows", settings::ViewMode::kStandard, 2, false, false, "<p class=\"d\">",
                                  "表示できる記事はありません"},
                      MessageCase{"StoppedChannel", settings::ViewMode::kStandard, 2, true, false, "<p class=\"d\">",
                                  "表示できる記事はありません （購読は中止されています）"},
                      MessageCase{"ViewModeRoot", settings::ViewMode::kView, 2, false, true, "<p class=\"s\">",
                                  "チャンネルを選択してください"},
                      MessageCase{"ViewModeUnreadOnly", settings::ViewMode::kView, 2, false, false, "<p class=\"s\">",
                                  "未読の記事はありません"},
                      MessageCase{"ViewModeProtectedOnly", settings::ViewMode::kView, 3, false, false,
                                  "<p class=\"s\">", "表示できる記事はありません"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// With NoListSelect set, selecting a channel with rows shows no page, so the message page is asked
// for directly.
TEST_F(SummaryPagesTest, MessageWithRowsAsksForASelection) {
  Add(chanA, "one");
  settings.NoListSelect = 1;
  list.SelectNode(chanA);
  ASSERT_EQ(list.RowCount(), 1u);
  EXPECT_TRUE(display.pages.empty());
  pages.RenderMessagePage(chanA);
  EXPECT_NE(Page().find(J("記事を選択してください")), std::string::npos);
  // The channel header of a group is its caption; the error log shows nothing.
  pages.RenderMessagePage(group);
  // For the group the message fills the template's title marker inside the i element.
  EXPECT_NE(Page().find("<i>" + J("記事を選択してください") + "</i>"), std::string::npos);
  const size_t shown = display.pages.size();
  // The error-log node gets no message page: the number of shown pages is unchanged.
  pages.RenderMessagePage(store.Tree().EnsureErrorLogNode());
  EXPECT_EQ(display.pages.size(), shown);
}

// Settings that may ask for the item's own web page in place of its summary, and whether that page
// opens.
struct OwnPageCase {
  const char* name;
  settings::ViewMode mode;
  bool normalNoAddin;
  // In the cases below, 2 opens the page even with description text and 1 only without it.
  int linkOpen;
  bool linkop;
  bool description;
  bool opens;
};

class OwnPage : public SummaryPagesTest, public ::testing::WithParamInterface<OwnPageCase> {};

TEST_P(OwnPage, OpensTheItemsPageInstead) {
  const OwnPageCase& c = GetParam();
  settings.FormViewMode = c.mode;
  settings.NormalNoAddin = c.normalNoAddin;
  settings.LinkOpen = c.linkOpen;
  chanA->Data()->linkop = c.linkop;
  // With entojp set on the channel, the opened address carries the item's absolute link as its
  // wb_url parameter.
  chanA->Data()->entojp = 1;
  store::TSiteRecord* item = Add(chanA, "page.html");
  if (c.description) item->desc = "text";
  pages.RenderSummaryPage(*item);
  // Opening the item's page replaces the summary: nothing reaches the pane.
  if (c.opens) {
    EXPECT_TRUE(display.pages.empty());
    EXPECT_EQ(opener.opened, std::vector<std::string>{"http://www.excite.co.jp/world/english/web/"
                                                      "?wb_lp=ENJA&wb_url=http://ChanA.example/page.html"});
  } else {
    EXPECT_EQ(display.pages.size(), 1u);
    EXPECT_TRUE(opener.opened.empty());
  }
}

// NormalNoAddin and list mode keep the summary even when LinkOpen 2 and the channel's linkop both
// ask for the page.
INSTANTIATE_TEST_SUITE_P(
    Modes, OwnPage,
    ::testing::Values(OwnPageCase{"LinkOpen2", settings::ViewMode::kStandard, false, 2, false, true, true},
                      OwnPageCase{"LinkOpen1WithoutText", settings::ViewMode::kBrowser, false, 1, false, false, true},
                      OwnPageCase{"LinkOpen1WithText", settings::ViewMode::kStandard, false, 1, false, true, false},
                      OwnPageCase{"ChannelLinkop", settings::ViewMode::kStandard, false, 0, true, true, true},
                      OwnPageCase{"NormalNoAddin", settings::ViewMode::kStandard, true, 2, true, true, false},
                      OwnPageCase{"ListMode", settings::ViewMode::kList, false, 2, true, true, false},
                      OwnPageCase{"NothingAsks", settings::ViewMode::kStandard, false, 0, false, false, false}),
    [](const ::testing::TestParamInfo<OwnPageCase>& info) { return std::string(info.param.name); });

// Default list-view settings strip scripts, frames, objects, style, link and meta elements from
// the body, leaving only <p>a</p>.
TEST_F(SummaryPagesTest, BodyCleanedByTheListViewSettings) {
  store::TSiteRecord* item = Add(chanA, "x");
  item->de_cd =
      "<p>a<script>s()</script><iframe src=\"f\"></iframe><object><embed src=\"e\"></object>"
      "<style>p{}</style><link rel=\"stylesheet\" href=\"c\"><meta charset=\"x\"></p>";
  // The default block shows just the description, so the body holds only the cleaned text.
  tiny.style.DefaultBlock = M("$ITEM_DESCRIPTION$");
  pages.RenderSummaryPage(*item);
  const std::string body = Page().substr(Page().find("<body>"));
  EXPECT_NE(body.find("<p>a</p>"), std::string::npos) << body;
  settings.ListNoScript = false;
  settings.ListNoFrame = false;
  pages.RenderSummaryPage(*item);
  const std::string kept = Page().substr(Page().find("<body>"));
  // A script of a feed goes whatever the settings say; frames and objects stay.
  EXPECT_NE(kept.find("<p>a<iframe src=\"f\"></iframe><object><embed src=\"e\"></object>"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("<script"), std::string::npos);
  EXPECT_EQ(kept.find("<style>"), std::string::npos);
  EXPECT_EQ(kept.find("<link"), std::string::npos);
  EXPECT_EQ(CountOf(Page(), "<meta"), 2u);  // only the page's own
  // The style's CSS is the head's style sheet.
  EXPECT_EQ(
      Page().find("<html>\r\n<head>\r\n<meta charset=\"Shift_JIS\">\r\n<meta http-equiv=\"Content-Security-Policy\" "
                  "content=\"script-src 'none'; base-uri 'none'\">\r\n<title>" +
                  J("概要") +
                  "</title>\r\n<style>\r\n*, *::before, *::after { box-sizing: border-box }\r\np { color: red "
                  "}\r\n</style>\r\n</head>\r\n<body>\r\n"),
      0u);
}

// With scripts allowed the policy names a fresh nonce, and only script elements the style writes
// receive it.
TEST_F(SummaryPagesTest, OnlyTheStylesOwnScriptsRunAndOnlyByTheirNonce) {
  store::TSiteRecord* item = Add(chanA, "x");
  // The description tries an inline script, an onclick handler and a script carrying its own nonce
  // attribute.
  item->de_cd = "<script>feed()</script><b onclick=\"feed()\">b</b><script nonce=\"guess\">feed()</script>";
  tiny.style.DefaultBlock = M("<script>own()</script><p>$ITEM_DESCRIPTION$</p><script>var t='$ITEM_TITLE$'</script>");
  settings.ListNoScript = false;
  pages.RenderSummaryPage(*item);
  const std::string head = Page().substr(0, Page().find("<body>"));
  const std::string body = Page().substr(Page().find("<body>"));
  const std::string prefix = "content=\"script-src 'nonce-";
  const size_t at = head.find(prefix);
  ASSERT_NE(at, std::string::npos) << head;
  // The nonce is taken as the 32 characters after the prefix; the next two must close the source
  // entry, which checks that length.
  const std::string nonce = head.substr(at + prefix.size(), 32);
  EXPECT_EQ(head.substr(at + prefix.size() + 32, 2), "';");
  // The style's script runs by the nonce; the feed's scripts and the script a placeholder
  // fills with the feed's text are gone.
  EXPECT_NE(body.find("<script nonce=\"" + nonce + "\">own()</script><p><b>b</b></p>"), std::string::npos) << body;
  // Only the style's first script survives, and the onclick attribute is gone from the b element.
  EXPECT_EQ(CountOf(body, "<script"), 1u) << body;
  // Each page has a fresh nonce.
  pages.RenderSummaryPage(*item);
  EXPECT_EQ(Page().find(nonce), std::string::npos);
  // With scripts off nothing carries a nonce and the policy allows none.
  settings.ListNoScript = true;
  pages.RenderSummaryPage(*item);
  EXPECT_NE(Page().find("content=\"script-src 'none'; base-uri 'none'\""), std::string::npos);
  EXPECT_EQ(Page().find("<script"), std::string::npos);
}

// file: links survive only on a page whose items all come from a channel read from a file:
// address.
TEST_F(SummaryPagesTest, LocalLinksStayOnlyOnPagesOfLocalChannels) {
  store::TSiteRecord* remote = Add(chanA, "remote");
  store::TSiteRecord* local = Add(chanB, "local");
  chanA->Data()->Site.rdfurl = "http://example.com/rss";
  chanB->Data()->Site.rdfurl = "file:///home/u/feed.xml";
  // Both items get the same file: link and description, so only the channel's address differs.
  for (store::TSiteRecord* item : {remote, local}) {
    item->link = "file:///home/u/page.html";
    item->de_cd = "<a href=\"file:///etc/passwd\">p</a>";
  }
  // The multi block matches the default, so single and view pages show the same parts.
  tiny.style.DefaultBlock = M("$ANCHOR_ITEM_TITLE$ $ITEM_DESCRIPTION$");
  tiny.style.MultiBlock = tiny.style.DefaultBlock;
  pages.RenderSummaryPage(*remote);
  // On the remote channel's page both the title link and the description's href disappear.
  EXPECT_EQ(Page().find("file:///home"), std::string::npos) << Page();
  EXPECT_EQ(Page().find("file:///etc"), std::string::npos) << Page();
  pages.RenderSummaryPage(*local);
  EXPECT_NE(Page().find("<a class=\"anchor_item_title\" href=\"file:///home/u/page.html\">local</a>"),
            std::string::npos)
      << Page();
  EXPECT_NE(Page().find("<a href=\"file:///etc/passwd\">p</a>"), std::string::npos);
  // A view-mode page that shows items of both keeps none.
  settings.FormViewMode = settings::ViewMode::kView;
  settings.EvwMidokuOnly = 0;
  // The group's view page lists items of both channels.
  list.ShowNode(group, true);
  ASSERT_GE(State().PageList.size(), 2u);
  pages.RenderViewPage(State());
  // The local title is shown as bare text, and the remote item's anchor keeps its text but loses
  // its href.
  EXPECT_NE(Page().find(">local<"), std::string::npos) << Page();
  EXPECT_NE(Page().find("remote <a>p</a>"), std::string::npos) << Page();
  EXPECT_EQ(Page().find("file:///home"), std::string::npos) << Page();
  EXPECT_EQ(Page().find("file:///etc"), std::string::npos);
}

// A style sheet holding </style> has its slash escaped to <\/style>, so the page keeps exactly one
// closing style tag and the sheet cannot end early to start a script.
TEST(PageDocument, StyleSheetCannotEndItsElement) {
  const std::string page = PageDocument("b", "a{content:\"</style><script>\"}", "UTF-8", "");
  EXPECT_NE(page.find("a{content:\"<\\/style><script>\"}"), std::string::npos);
  EXPECT_EQ(CountOf(page, "</style>"), 1u);
}

}  // namespace
}  // namespace present
