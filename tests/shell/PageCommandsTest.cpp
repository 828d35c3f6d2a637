// SPDX-License-Identifier: MIT
// The links of the headline pages that are commands, and the rule that marks a headline
// read when its link is followed from its page.
#include <gtest/gtest.h>

#include <tuple>

#include "formats/feeds/DocumentSource.h"
#include "platform/Process.h"
#include "present/HeadlineFixture.h"
#include "present/Styles.h"
#include "shell/pages/HeadlinePageCommands.h"

namespace shell {
namespace {

// The page the pane shows, by id.
class ShownPage : public present::PageDisplay {
 public:
  void ShowSummaryPage(const present::SummaryPage& page) override { id = page.PageId; }
  // Id 0 never counts as shown. A test sets id to 0 to make the page look replaced.
  bool ShowsPage(int64_t pageId) const override { return pageId != 0 && pageId == id; }
  int64_t id = 0;
};

// Shift is the only modifier a test can press; Ctrl and Alt always read as released. Page images,
// option menus and channel registrations are recorded for the asserts.
class RecordingHost : public PageCommandsHost {
 public:
  bool ShiftHeld() const override { return shift; }
  bool CtrlHeld() const override { return false; }
  bool AltHeld() const override { return false; }
  bool ActiveViewShowsSummary() const override { return summary; }
  void SetPageImage(const std::string& name, const std::string& only, const std::string& source) override {
    images.emplace_back(name, only, source);
  }
  void OpenOptionMenu(store::TSiteRecord& item) override { option = &item; }
  void OpenAddChannel(const std::string& address) override { added.push_back(address); }
  // The feeds a page announced are the same for every view: whatever the test put in feeds.
  std::vector<std::string> DiscoveredFeeds(ViewId) const override { return feeds; }

  bool shift = false;
  bool summary = true;
  std::vector<std::tuple<std::string, std::string, std::string>> images;
  store::TSiteRecord* option = nullptr;
  std::vector<std::string> added;
  std::vector<std::string> feeds;
};

// Every fetch fails, so the styles and pages are built without any document from outside.
class NoDocuments : public formats::DocumentSource {
 public:
  formats::FetchResult FetchDocument(const formats::FetchRequest&) override { return formats::FetchResult::Failed(); }
};

class PageCommandsTest : public present::testing::HeadlineFixture {
 protected:
  PageCommandsTest() {
    unread = Add(chanA, "http://a.example/1");
    // One unread and one read headline in ChanA, the two targets of the link commands below.
    read = Add(chanA, "http://a.example/2", store::ItemState::kRead);
  }

  // The view-mode page of ChanA, as the pane shows it.
  void ShowViewPage() {
    settings.FormViewMode = settings::ViewMode::kView;
    settings.EvwMidokuOnly = 0;  // read headlines on the page too
    // The page id is copied into display after showing, so the commands see this page as the one
    // in the pane.
    list.ShowNode(chanA, true);
    display.id = list.Page().PageId;
  }

  // std::find returns the end when the item is absent. The result is then the page list's size, an
  // index that no link on the page names.
  size_t IndexOf(const store::TSiteRecord* item) {
    const auto& entries = list.Page().PageList;
    return static_cast<size_t>(std::find(entries.begin(), entries.end(), item) - entries.begin());
  }

  store::TSiteRecord* unread = nullptr;
  store::TSiteRecord* read = nullptr;
  ShownPage display;
  RecordingHost host;
  NoDocuments web;
  present::Styles styles{settings, dialogs, web, "/nonexistent/", folder.Path()};
  present::SummaryPages pages{present::PageServices{settings, styles, display, opener, states, searchCount, dialogs,
                                                    present::PageLocations{"p/", "plover://page/system/", "s/"}}};
  formats::MediaQueue media;
  std::unique_ptr<platform::ProcessLauncher> launcher = platform::MakeProcessLauncher();
  formats::MediaHandOver handOver{folder.Path() + "programs/", folder.Path() + "appdata/", *launcher};
  HeadlinePageCommands commands{PageCommandServices{
      settings, dialogs, states, headlines, pages, display, media, handOver, host, {}, "plover://page/system/"}};
};

// The check link works in two steps. The first press moves unread to protected and shows flag_p.
// The second moves protected to read and shows flag_r. Each swap goes to the element "rec" plus
// the item's page index, with an empty middle part.
TEST_F(PageCommandsTest, TheProtectionMarkProtectsThenMakesReadAndSwitchesItsImage) {
  ShowViewPage();
  const std::string index = std::to_string(IndexOf(unread));
  const std::string check = "varnholt:hrfeed_check#" + index;
  EXPECT_TRUE(commands.HandleInternalLink(check, 1));
  EXPECT_EQ(unread->read, store::ItemState::kProtected);
  EXPECT_TRUE(commands.HandleInternalLink(check, 1));
  EXPECT_EQ(unread->read, store::ItemState::kRead);  // not back to unread
  ASSERT_EQ(host.images.size(), 2u);
  EXPECT_EQ(host.images[0],
            std::make_tuple("rec" + index, std::string(), std::string("plover://page/system/flag_p.gif")));
  EXPECT_EQ(std::get<2>(host.images[1]), "plover://page/system/flag_r.gif");
  EXPECT_TRUE(store.DataModified());

  // A page that has been replaced since only beeps.
  display.id = 0;
  // Once the shown page no longer matches, the command still returns true but only beeps, and the
  // item keeps its state.
  EXPECT_TRUE(commands.HandleInternalLink(check, 1));
  EXPECT_EQ(unread->read, store::ItemState::kRead);
  EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(PageCommandsTest, CommandsAndFeedsAreHandledEverythingElseIsLeftToTheBrowser) {
  ShowViewPage();
  // Unknown commands and indexes outside the page list are swallowed: true is returned and nothing
  // changes.
  EXPECT_TRUE(commands.HandleInternalLink("varnholt:hrfeed_unknown", 1));   // swallowed
  EXPECT_TRUE(commands.HandleInternalLink("varnholt:hrfeed_check#99", 1));  // out of the list: nothing
  // Leading spaces and an upper-case scheme still name the command. The option menu opens for the
  // read item, and the commands keep that item as OptionItem.
  EXPECT_TRUE(commands.HandleInternalLink("  VARNHOLT:hrfeed_option#" + std::to_string(IndexOf(read)), 1));
  EXPECT_EQ(host.option, read);
  EXPECT_EQ(commands.OptionItem(), read);
  EXPECT_TRUE(commands.HandleInternalLink("feed://example.jp/rss.xml", 1));
  EXPECT_FALSE(commands.HandleInternalLink("http://example.jp/page.html", 1));

  // A feed the page announced opens the registration, unless Shift is held.
  host.feeds = {"http://example.jp/index.rdf"};
  // The announced feed matches despite the upper-case scheme, and the registration gets the
  // lower-case form. With Shift held, the same link falls through to the browser and nothing more
  // is added.
  EXPECT_TRUE(commands.HandleInternalLink("HTTP://example.jp/index.rdf", 1));
  host.shift = true;
  EXPECT_FALSE(commands.HandleInternalLink("http://example.jp/index.rdf", 1));
  EXPECT_EQ(host.added, (std::vector<std::string>{"http://example.jp/rss.xml", "http://example.jp/index.rdf"}));
  // None of these links marked the unread headline or beeped.
  EXPECT_EQ(unread->read, store::ItemState::kUnread);
  EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(PageCommandsTest, FollowingTheSelectedHeadlinesLinkMarksItReadOnce) {
  list.ShowNode(chanA, false);
  size_t row = 0;
  while (list.Item(row) != unread) ++row;
  // The link counts only because this row is selected and shows the same address.
  list.SelectRow(row, true);
  const int32_t unreadBefore = chanA->UnreadTotal();
  commands.LinkOpened("http://a.example/1");
  EXPECT_EQ(unread->read, store::ItemState::kRead);
  EXPECT_EQ(chanA->UnreadTotal(), unreadBefore - 1);
  // The second follow finds the item already read, so the unread total stays one lower, not two.
  commands.LinkOpened("http://a.example/1");
  EXPECT_EQ(chanA->UnreadTotal(), unreadBefore - 1);

  // In view mode only the flag of the shown page changes; the item stays as it is.
  unread->read = store::ItemState::kUnread;
  ShowViewPage();
  host.images.clear();
  // The middle part of the image swap is "flag_u.gif" here, where the protection mark left it
  // empty. The source is still flag_r.
  commands.LinkOpened("http://a.example/2");
  ASSERT_EQ(host.images.size(), 1u);
  EXPECT_EQ(host.images[0], std::make_tuple("rec" + std::to_string(IndexOf(read)), std::string("flag_u.gif"),
                                            std::string("plover://page/system/flag_r.gif")));
  EXPECT_EQ(read->read, store::ItemState::kRead);
}

}  // namespace
}  // namespace shell
