// SPDX-License-Identifier: MIT
// The rules behind the main window wired together, without a window: a start that
// updates against a server on the loopback address, the headline list of the result, and
// the end that saves it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>

#include "ControllerFakes.h"
#include "app/main/MainController.h"
#include "platform/Files.h"
#include "present/HeadlineColumns.h"
#include "present/HeadlineFakes.h"
#include "search/SearchCount.h"
#include "settings/Credentials.h"
#include "settings/IniFile.h"
#include "shell/OfflineFakes.h"
#include "shell/TabsFakes.h"
#include "shell/navigation/PageAddress.h"
#include "shell/offline/OfflineCopyName.h"
#include "store/LocalClock.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "sync/SyncFile.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {
namespace {

constexpr char kFeed[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>ニュース</title>"
    "<link>http://example.jp/</link><item><title>一</title><link>http://example.jp/1</link></item>"
    "<item><title>二</title><link>http://example.jp/2</link></item></channel></rss>";

class MainControllerTest : public testing::Test, protected ControllerViews {
 protected:
  MainControllerTest() {
    server.Routes().Get("/feed.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kFeed, "application/rss+xml");
    });
    server.Start();
  }

  // A saved data folder with one channel on the test server; the program updates at start.
  void MakeFolder() {
    testsupport::WriteFile(dir / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=1\r\n");
    DataSession earlier(dir.Path(), loop, dialogs);
    ASSERT_TRUE(earlier.Open(DataAccess::kReadWrite));
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = server.Url("/feed.xml");
    earlier.Tree().AddChild(earlier.Tree().RootNode(), "feed", store::NodeKind::kChannel, std::move(list));
    earlier.Store().SetModified();
    ASSERT_EQ(earlier.Save(false), store::SaveResult::kSaved);
    earlier.Close();
  }

  // Saved searches with these captions after the channel of MakeFolder. `crashed` leaves
  // the journal a run that did not end cleanly leaves.
  void AddSearchItems(const std::vector<std::string>& captions, bool crashed) {
    DataSession earlier(dir.Path(), loop, dialogs);
    ASSERT_TRUE(earlier.Open(DataAccess::kReadWrite));
    for (const std::string& caption : captions) {
      earlier.Tree().AddChild(earlier.Tree().RootNode(), caption, store::NodeKind::kSearch);
    }
    earlier.Store().SetModified();
    ASSERT_EQ(earlier.Save(false), store::SaveResult::kSaved);
    if (crashed) {
      earlier.Journal().WriteJournal("x", store::ItemState::kRead, true);
    } else {
      earlier.Close();
    }
  }

  // The program's start with the update of TrayRefreshMode 1, run to its end.
  void StartAndUpdate(MainController& controller) {
    controller.Start();
    loop.Advance(1);
    // The fetch may already be over when the clock has moved: the run is known to have
    // happened by the server's side.
    RunUntilIdle(controller);
    ASSERT_FALSE(server.Requests().empty());
  }

  // The unread count of a search item once the count has run: the debounce timer starts
  // it, and the loop then runs until the worker's result has reached the tree.
  int32_t CountedUnread(const store::TTreeNodeExt* search) {
    loop.Advance(search::SearchCount::kDebounceMs);
    loop.RunUntil([&] { return search->UnreadTotal() != 0; });
    return search->UnreadTotal();
  }

  // Runs the loop until the update run is over. The clock stands still meanwhile: the
  // run ends when its fetches' results arrive from the workers, never on a time-out of
  // the fake clock, however slow the machine.
  void RunUntilIdle(MainController& controller) {
    // A run waits for the synchronisation list's download (in the background) first.
    loop.RunUntil([&] { return !controller.Run().Running() && !controller.Run().WaitingForList(); });
  }

  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  testsupport::LoopbackServer server;
};

TEST_F(MainControllerTest, AStartUpdatesShowsTheHeadlinesAndTheEndSavesThem) {
  MakeFolder();
  StartupState startup;
  DataSession session(dir.Path(), loop, dialogs);
  MainController controller(loop, session, startup, Views());
  controller.Start();
  EXPECT_TRUE(window.shown);
  loop.Advance(1);  // the start-up timer: data, then the update of TrayRefreshMode 1
  ASSERT_TRUE(controller.Lifecycle().DataLoaded());
  // The start began a run. The loop runs what the workers post while it turns, so on a
  // busy machine the fetch may have come back and the run ended within that turn.
  ASSERT_TRUE(controller.Run().Running() || server.Requests().size() == 1u);
  RunUntilIdle(controller);
  EXPECT_EQ(server.Requests().size(), 1u);

  store::TTreeNodeExt* root = session.Tree().RootNode();
  EXPECT_EQ(root->UnreadTotal(), 2);
  controller.TreeSelectionChanged(root);
  EXPECT_EQ(controller.Parts().Headlines.List().RowCount(), 2u);
  EXPECT_EQ(headlines.rows, 2u);
  // The selected headline may have been read already (the read delay of the settings).
  const int32_t unread = root->UnreadTotal();

  EXPECT_TRUE(controller.CloseRequested());  // TrayRefreshMode 1 ends on close
  EXPECT_TRUE(window.ended);
  EXPECT_FALSE(testsupport::FileExists(dir / "system/recovery.dat"));
  DataSession next(dir.Path(), loop, dialogs);
  ASSERT_TRUE(next.Open(DataAccess::kReadOnly));
  EXPECT_EQ(next.Tree().RootNode()->ItemTotal(), 2);
  EXPECT_EQ(next.Tree().RootNode()->UnreadTotal(), unread);
  EXPECT_NE(next.Settings().RefreshTime, 0);  // the settings were saved with the run's time
}

TEST_F(MainControllerTest, TheStartDownloadsTheSharedListFirstAndTheEndUploadsWhatTheRunSaw) {
  MakeFolder();
  testsupport::TempDir ftpRoot;
  syncing::TSyncList list;
  syncing::TSyncRecord seen;
  seen.modified = store::LocalNow();
  seen.feedrss = server.Url("/feed.xml");
  seen.items[0] = {text::J("一"), "http://example.jp/1"};
  list.Add(seen);
  testsupport::WriteFile(ftpRoot / "plover.syn", syncing::WriteSyncFile(list, seen.modified));
  testsupport::FtpServer ftp(ftpRoot.Path());
  testsupport::WriteFile(
      dir / "plover.ini",
      "[Ev_Main]\r\nTrayRefreshMode=1\r\n[Ev_FTP]\r\nFTPSync=1\r\nFTPServerName=127.0.0.1\r\nFTPPort=" +
          std::to_string(ftp.Port()) + "\r\nFTPSecure=0\r\nFTPUserName=" +
          settings::StoreCredential({testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword}) + "\r\n");
  StartupState startup;
  DataSession session(dir.Path(), loop, dialogs);
  MainController controller(loop, session, startup, Views());
  StartAndUpdate(controller);
  // Another computer saw the feed's newest item: it and everything older arrive read.
  EXPECT_EQ(session.Tree().RootNode()->ItemTotal(), 2);
  EXPECT_EQ(session.Tree().RootNode()->UnreadTotal(), 0);
  EXPECT_TRUE(dialogs.shown.empty());

  EXPECT_TRUE(controller.CloseRequested());
  const std::string shared = testsupport::ReadFile(ftpRoot / "plover.syn");
  EXPECT_NE(shared.find("itemtitle0:" + text::J("一") + "\r\n"), std::string::npos) << shared;
  EXPECT_NE(shared.find("itemtitle1:" + text::J("二") + "\r\n"), std::string::npos) << shared;
  EXPECT_NE(shared.find("feedtitle:" + text::J("ニュース") + "\r\n"), std::string::npos) << shared;
}

TEST_F(MainControllerTest, AnUpdateRunReportsAlertsAndTheSearchItemsAreCounted) {
  MakeFolder();
  AddSearchItems({text::J("二 三"), text::J("!一")}, false);
  StartupState startup;
  DataSession session(dir.Path(), loop, dialogs);
  MainController controller(loop, session, startup, Views());
  StartAndUpdate(controller);
  EXPECT_NE(controller.Run().LastSummary().find(text::J("検索キーワードに一致する項目が 1 件ありました。")),
            std::string::npos);

  // The run changed items, so the saved searches are counted afresh on the worker.
  store::TTreeNodeExt* search = session.Tree().RootNode()->Child(1);
  ASSERT_TRUE(search->IsSearchItem());
  EXPECT_EQ(CountedUnread(search), 1);
  EXPECT_EQ(session.Tree().DisplayedCaption(search), text::J("二 三 (1)"));
  EXPECT_EQ(session.Tree().RootNode()->Child(2)->UnreadTotal(), 0);
  EXPECT_TRUE(controller.CloseRequested());
}

// A started controller on a folder holding two channels with an item each, no update at
// start.
class StartedControllerTest : public MainControllerTest {
 protected:
  StartedControllerTest() {
    controller.Start();
    loop.Advance(1);
    Channel("B channel", "older", 40000);
    Channel("A channel", "newer", 40001);
    controller.TreeSelectionChanged(session.Tree().RootNode());
  }

  void Channel(const std::string& caption, const std::string& title, double modified) {
    auto list = std::make_unique<store::TSiteList>();
    list->Site.title = caption;
    store::TTreeNodeExt* node =
        session.Tree().AddChild(session.Tree().RootNode(), caption, store::NodeKind::kChannel, std::move(list));
    store::TSiteRecord item;
    item.title = title;
    item.desc = "about " + title;
    item.link = "http://example.jp/" + title;
    item.modified = modified;
    session.Store().AddItemToChannel(*node->Data(), item);
  }

  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (size_t row = 0; row < controller.Parts().Headlines.List().RowCount(); ++row)
      titles.push_back(controller.Parts().Headlines.List().Item(row)->title);
    return titles;
  }

  // The settings file is read when the session is made.
  static bool WriteSettings(const testsupport::TempDir& folder) {
    testsupport::WriteFile(folder / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=0\r\nKidokuTime=-1\r\n");
    return true;
  }

  StartupState startup;
  bool settingsWritten = WriteSettings(dir);
  DataSession session{dir.Path(), loop, dialogs};
  MainController controller{loop, session, startup, Views()};
};

TEST_F(StartedControllerTest, AModeButtonSwitchesBetweenItsModeAndStandardAndReSortsTheList) {
  // Standard mode sorts by state, newest first; view mode groups by channel, oldest first.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"newer", "older"}));
  controller.SwitchViewMode(settings::ViewMode::kView);
  EXPECT_EQ(session.Settings().FormViewMode, settings::ViewMode::kView);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"newer", "older"}));  // "A channel" first
  session.Settings().EvwSortUpDown = false;
  controller.SwitchViewMode(settings::ViewMode::kList);
  controller.SwitchViewMode(settings::ViewMode::kList);
  EXPECT_EQ(session.Settings().FormViewMode, settings::ViewMode::kStandard);
  controller.SwitchViewMode(settings::ViewMode::kBrowser);
  controller.SwitchViewMode(settings::ViewMode::kView);
  EXPECT_EQ(modes.calls, (std::vector<std::pair<int, int>>{{1, 4}, {4, 2}, {2, 1}, {1, 3}, {3, 4}}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"older", "newer"}));  // view mode now descending
}

TEST_F(StartedControllerTest, ASelectedHeadlineIsServedAsTheSummaryOfTheActiveTab) {
  const size_t before = tabView.navigations.size();  // the first tab, the root's message
  controller.Parts().Headlines.List().SelectRow(0, true);
  EXPECT_NE(pageServer.page.find("about newer"), std::string::npos);
  ASSERT_EQ(tabView.navigations.size(), before + 1);
  EXPECT_EQ(tabView.navigations.back().address, shell::kSummaryAddress);
  EXPECT_EQ(tabView.navigations.back().view, controller.Parts().Tabs.ActiveView());
}

TEST_F(StartedControllerTest, ARenamedSearchItemIsShownUnderItsNewCaption) {
  store::TTreeNodeExt* search = controller.Parts().Editor.CreateGroupNode(session.Tree().RootNode(), true);
  ASSERT_NE(search, nullptr);
  controller.TreeSelectionChanged(search);
  const std::string fresh = text::J("新しい検索項目");
  EXPECT_NE(pageServer.page.find(fresh), std::string::npos);

  const std::string caption = text::J("ポ表ソ newer");
  ASSERT_TRUE(controller.Parts().Editor.RenameNode(search, caption));
  loop.Advance(search::SearchCount::kCaptionRefreshMs);
  EXPECT_EQ(Titles(), std::vector<std::string>{"newer"});
  EXPECT_NE(pageServer.page.find(caption), std::string::npos) << pageServer.page;
  EXPECT_EQ(pageServer.page.find(fresh), std::string::npos);
}

TEST_F(StartedControllerTest, ClosingWritesTheWindowLayoutAndAPendingResetPutsTheDefaultBack) {
  EXPECT_TRUE(controller.CloseRequested());
  settings::IniFile ini;
  ASSERT_TRUE(ini.Load(session.IniFileName()));
  EXPECT_EQ(ini.ReadInteger("Sz_RssMainForm", "szWidth", 0), 640);

  DataSession next(dir.Path(), loop, dialogs);
  ASSERT_TRUE(next.Open(DataAccess::kReadWrite));
  next.SettingsState().LayoutResetPending = true;
  shell::testing::FakeTabsView laterTabs;
  MainController again(loop, next, startup, Views(laterTabs));
  again.Start();
  loop.Advance(1);
  EXPECT_TRUE(again.CloseRequested());
  ASSERT_TRUE(ini.Load(next.IniFileName()));
  EXPECT_FALSE(ini.ValueExists("Sz_RssMainForm", "szWidth"));
  EXPECT_EQ(ini.ReadInteger("Sz_Evw_Toolbar_Mode", "Rev", 0), 2000);
}

TEST_F(StartedControllerTest, RepairReloadsTheNewestBackupAfterTwoConfirmations) {
  EXPECT_FALSE(controller.RepairAvailable());
  ASSERT_EQ(session.Save(false), store::SaveResult::kSaved);
  session.Store().SetModified();
  ASSERT_EQ(session.Save(true), store::SaveResult::kSaved);  // keeps the first file as today's backup
  ASSERT_TRUE(controller.RepairAvailable());
  Channel("C channel", "lost", 40002);

  dialogs.Answer(true);
  dialogs.Answer(false);
  controller.RepairFromBackups();
  EXPECT_EQ(session.Tree().RootNode()->ItemTotal(), 3);  // the second question said no

  dialogs.Answer(true);
  dialogs.Answer(true);
  const int shownBefore = window.rootShown;
  controller.RepairFromBackups();
  EXPECT_EQ(session.Tree().RootNode()->ItemTotal(), 2);
  EXPECT_GT(window.rootShown, shownBefore);
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
}

// The window's side of the registration dialog: each form records the address it was
// opened with and answers as the test says.
class RecordingRegistrationHost : public AddChannelHost {
 public:
  class Form : public InputFormView {
   public:
    Form(RecordingRegistrationHost& host) : host_(host) {}
    void SetTexts(const FormTexts&) override {}
    void SetTreeEntries(const std::vector<TreeEntry>&, int) override {}
    void SetAddressList(const std::vector<std::string>&) override {}
    void SetValues(const ChannelFormValues& values) override {
      values_ = values;
      host_.values.push_back(values);
    }
    void SetAutoDownloadVisible(bool) override {}
    void SetDetailShown(bool) override {}
    bool ShowModal() override {
      host_.opened.push_back(values_.address);
      if (host_.answer.empty()) return false;
      values_.address = host_.answer;
      host_.answer.clear();
      return true;
    }
    ChannelFormValues Values() const override { return values_; }
    int SelectedTreeEntry() const override { return 0; }
    bool DetailShown() const override { return false; }

   private:
    RecordingRegistrationHost& host_;
    ChannelFormValues values_;
  };

  store::TTreeNodeExt* SelectedNode() const override { return selected; }
  std::unique_ptr<InputFormView> CreateInputForm() override { return std::make_unique<Form>(*this); }

  store::TTreeNodeExt* selected = nullptr;
  std::vector<std::string> opened;        // the address of each showing
  std::vector<ChannelFormValues> values;  // what each form was filled with
  std::string answer;                     // the next showing registers this address; empty: Cancel
};

TEST_F(StartedControllerTest, DropsOnTheTreeAndTheAddCommandOpenTheRegistrationDialog) {
  RecordingRegistrationHost host;
  controller.Parts().Registration.SetHost(&host);
  store::TTreeNodeExt* root = session.Tree().RootNode();
  store::TTreeNodeExt* channel = root->FirstChild();
  host.selected = channel;
  testsupport::WriteFile(dir / "feed.url", "[InternetShortcut]\r\nURL=http://example.jp/rss.xml\r\n");

  EXPECT_FALSE(controller.Parts().Registration.DropOnTree(dir / "feed.url", true, channel));
  EXPECT_FALSE(
      controller.Parts().Registration.DropOnTree(std::string("http://example.jp/a.rdf\0junk", 28), false, channel));
  EXPECT_FALSE(
      controller.Parts().Registration.DropOnTree("http://example.jp/b.rdf", false, nullptr));  // not on the tree
  EXPECT_FALSE(controller.Parts().Registration.AddChannelCommand());  // no page offers a feed: an empty box
  EXPECT_EQ(host.opened, (std::vector<std::string>{"http://example.jp/rss.xml", "http://example.jp/a.rdf", ""}));

  // OK registers next to the selection, and the new channel is selected.
  host.answer = server.Url("/feed.xml");
  EXPECT_TRUE(controller.Parts().Registration.DropOnTree(server.Url("/feed.xml"), false, channel));
  store::TTreeNodeExt* added = root->FirstChild();
  ASSERT_NE(added, channel);
  ASSERT_NE(added->Data(), nullptr);
  EXPECT_EQ(added->Data()->Site.rdfurl, server.Url("/feed.xml"));
  EXPECT_EQ(headlines.treeSelection, added);
  EXPECT_EQ(added->ItemTotal(), 2);
}

// The panel as a window shows it: only the selection matters here.
class SelectingPanelView : public syncing::SyncPanelView {
 public:
  void ShowRows(const std::vector<syncing::SyncRow>&, const std::string&) override {}
  void SelectRow(int row) override { selected = row; }
  int SelectedRow() const override { return selected; }
  void ShowButtons(const syncing::SyncButtons&) override {}
  void FocusList() override {}
  void FocusMainView() override {}
  void SetBusy(bool) override {}
  int selected = -1;
};

TEST_F(StartedControllerTest, ARowOfTheSharedListRegistersWithItsPresetAndIsMarked) {
  testsupport::TempDir ftpRoot;
  const double now = store::LocalNow();
  syncing::TSyncList list;
  syncing::TSyncRecord page;
  page.modified = now;
  page.feedtitle = "page";
  page.feedurl = "http://example.jp/";
  page.feedrss = "http://example.jp/list.html";
  page.htmlrss = 1;
  page.regexpr = "<li>(?<title>.*?)</li>";
  list.Add(page);
  syncing::TSyncRecord feed;
  feed.modified = now;
  feed.feedtitle = "feed";
  feed.feedrss = server.Url("/feed.xml");
  list.Add(feed);
  testsupport::WriteFile(ftpRoot / "plover.syn", syncing::WriteSyncFile(list, now));
  testsupport::FtpServer ftp(ftpRoot.Path());
  settings::Settings& settings = session.Settings();
  settings.FTPSync = true;
  settings.FTPServerName = "127.0.0.1";
  settings.FTPPort = ftp.Port();
  settings.FTPSecure = settings::FtpTls::kOff;
  settings.FTPUserName = settings::StoreCredential({testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword});
  RecordingRegistrationHost host;
  controller.Parts().Registration.SetHost(&host);
  SelectingPanelView view;
  syncing::SyncPanel& panel = controller.Parts().Sync.Panel();
  panel.SetView(&view);

  panel.SB_SyncClick(true);
  ASSERT_EQ(panel.Rows().size(), 2u);
  // The HTML page: the dialog is filled with its address, the HTML switch and its pattern.
  ASSERT_EQ(view.selected, 0);
  panel.AddSelectedRow();
  ASSERT_EQ(host.values.size(), 1u);
  EXPECT_EQ(host.values[0].address, "http://example.jp/list.html");
  EXPECT_TRUE(host.values[0].htmlRss);
  EXPECT_EQ(host.values[0].regexpr, "<li>(?<title>.*?)</li>");

  // The feed, registered: its row gets the registered mark, and the feed's record is now
  // this computer's.
  view.selected = 1;
  host.answer = server.Url("/feed.xml");
  panel.AddSelectedRow();
  EXPECT_EQ(host.values.back().address, server.Url("/feed.xml"));
  EXPECT_EQ(panel.Rows()[1].picture, syncing::kPictureNew);
  EXPECT_TRUE(controller.Parts().Sync.Ftp().SyncLoaded());
  EXPECT_TRUE(controller.Parts().Sync.Ftp().SyncChanged());
  EXPECT_EQ(controller.Parts().Sync.Ftp().List().Record(0).items[0].title, text::J("一"));
  panel.SetView(nullptr);
}

TEST_F(StartedControllerTest, ADoubleClickOnAChannelOpensItsPageAtTheAccountServiceOrItsSite) {
  store::TTreeNodeExt* channel = session.Tree().RootNode()->FirstChild();
  channel->Data()->Site.link = "http://example.jp/site/";
  controller.Parts().Sync.TreeDoubleClick(channel);
  settings::Settings& settings = session.Settings();
  settings.BloglinesSync = true;
  channel->Data()->Site.rdfurl = settings.BloglinesServiceBase + "getitems?s=12";
  controller.Parts().Sync.TreeDoubleClick(channel);
  controller.Parts().Sync.TreeDoubleClick(session.Tree().RootNode());  // not a channel: nothing
  // The pages the tabs were sent to, leaving out the program's own.
  std::vector<std::string> opened;
  for (const auto& navigation : tabView.navigations) {
    if (navigation.address.starts_with("http:")) opened.push_back(navigation.address);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.jp/site/",
                                              settings.BloglinesWebBase + "myblogs_display?since=0&sub=12"}));
}

// What a process killed now would leave: the data folder as the disk holds it, loaded by
// the next start with its journal check.
std::vector<std::string> CaptionsAfterCrash(const testsupport::TempDir& dir, testsupport::ManualEventLoop& loop,
                                            testsupport::ScriptedDialogs& dialogs) {
  const size_t shownBefore = dialogs.shown.size();
  DataSession next(dir.Path(), loop, dialogs);
  EXPECT_TRUE(next.Open(DataAccess::kReadWrite));
  EXPECT_EQ(dialogs.shown.size(), shownBefore);  // no repair question: nothing was lost
  std::vector<std::string> captions;
  store::TTreeNodeExt* root = next.Tree().RootNode();
  for (store::TTreeNodeExt* node = root->FirstChild(); node != nullptr; node = node->NextSibling()) {
    captions.push_back(node->Caption() + (node->Expanded() ? " +" : ""));
  }
  return captions;
}

TEST_F(StartedControllerTest, ChangesOfTheTreeReachTheDiskShortlyAfterwardsWithoutAnySavePoint) {
  ASSERT_EQ(session.Save(false), store::SaveResult::kSaved);
  RecordingRegistrationHost host;
  controller.Parts().Registration.SetHost(&host);
  host.answer = server.Url("/feed.xml");
  ASSERT_TRUE(controller.Parts().Registration.DropOnTree(server.Url("/feed.xml"), false, session.Tree().RootNode()));
  // Not yet: a burst of changes is saved once, when it is over.
  loop.Advance(DataAutoSave::kDelayMs - 1);
  EXPECT_EQ(CaptionsAfterCrash(dir, loop, dialogs), (std::vector<std::string>{"B channel", "A channel"}));
  loop.Advance(1);
  EXPECT_EQ(CaptionsAfterCrash(dir, loop, dialogs),
            (std::vector<std::string>{text::J("ニュース"), "B channel", "A channel"}));

  // A deletion, a group and its opening, and a channel's settings from the property panel.
  store::TTreeNodeExt* root = session.Tree().RootNode();
  store::TTreeNodeExt* news = root->FirstChild();
  dialogs.Answer(true);
  ASSERT_TRUE(controller.Parts().Editor.DeleteNode(root->Child(2)));
  store::TTreeNodeExt* group = controller.Parts().Editor.CreateGroupNode(root, false);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(controller.Parts().Editor.RenameNode(group, std::string("group")));
  ASSERT_TRUE(controller.Parts().Editor.MoveNode(news, group, store::DropPosition::kInto));
  session.Tree().SetExpanded(group, true);
  loop.Advance(DataAutoSave::kDelayMs);
  EXPECT_EQ(CaptionsAfterCrash(dir, loop, dialogs), (std::vector<std::string>{"group +", "B channel"}));

  ChannelFormValues values = *controller.Parts().Properties.Fill(nullptr, news);
  values.filter = "keep";
  dialogs.Answer(true);  // the notice that the values were applied
  ASSERT_TRUE(controller.Parts().Properties.ApplyChannelProperties(nullptr, news, values));
  loop.Advance(DataAutoSave::kDelayMs);
  DataSession next(dir.Path(), loop, dialogs);
  ASSERT_TRUE(next.Open(DataAccess::kReadOnly));
  EXPECT_EQ(next.Tree().RootNode()->FirstChild()->FirstChild()->Data()->keyword, "keep");
}

TEST_F(StartedControllerTest, CopiesAreShownPurgedAtTheSaveAndTheQueuesEmptiedAtTheEnd) {
  // A copy of a headline's page, and one older than the settings keep.
  const std::string address = "http://example.jp/newer";
  const std::string copy = dir / ("system/mhtml/" + shell::OfflineCopyName(address) + ".mht");
  testsupport::WriteFile(copy, "Content-Type: text/html\r\n\r\n<p>newer</p>");
  const std::string old = dir / "system/mhtml/old.mht";
  testsupport::WriteFile(old, "old copy");
  const std::time_t monthAgo = std::time(nullptr) - 30 * 24 * 3600;
  const timespec times[2] = {{monthAgo, 0}, {monthAgo, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  session.Settings().MhtSaveRun = 0;

  // The browser goes to the copy instead of the site.
  shell::BrowserTabs& tabs = controller.Parts().Tabs;
  EXPECT_FALSE(tabs.BeforeNavigate(tabs.ActiveView(), address, shell::NavigationKind::kLinkClicked, true));
  EXPECT_EQ(tabView.navigations.back().address, "file://" + copy);

  // A page in the works when the program ends is given up; the save before purged.
  shell::testing::FakeComposer composer;
  controller.Parts().Offline.SetArchiveComposer(&composer);
  store::TSiteRecord* older = session.Tree().RootNode()->FirstChild()->Data()->ItemAt(0);
  ASSERT_TRUE(controller.Parts().Offline.Saver().QueueOfflineCopy(older));
  loop.RunPending();
  ASSERT_EQ(composer.requests.size(), 1u);
  EXPECT_TRUE(controller.CloseRequested());
  EXPECT_EQ(composer.abandoned, 1);
  EXPECT_FALSE(controller.Parts().Offline.Saver().Working());
  EXPECT_FALSE(testsupport::FileExists(old));
  EXPECT_TRUE(testsupport::FileExists(copy));
  EXPECT_NE(session.Settings().MhtSaveRun, 0);
}

TEST_F(MainControllerTest, TheItemsOfAnUpdateRunReachTheDiskAndTheSearchItemsAreCountedAfterARepairedStart) {
  MakeFolder();
  AddSearchItems({text::J("一")}, true);
  dialogs.Answer(true);  // repair: the run at start stops the count that was due
  StartupState startup;
  DataSession session(dir.Path(), loop, dialogs);
  MainController controller(loop, session, startup, Views());
  StartAndUpdate(controller);
  loop.Advance(DataAutoSave::kDelayMs);
  {
    DataSession disk(dir.Path(), loop, dialogs);
    ASSERT_TRUE(disk.Open(DataAccess::kReadOnly));
    EXPECT_EQ(disk.Tree().RootNode()->ItemTotal(), 2);
  }
  store::TTreeNodeExt* search = session.Tree().RootNode()->Child(1);
  ASSERT_TRUE(search->IsSearchItem());
  EXPECT_EQ(CountedUnread(search), 1);
  EXPECT_TRUE(controller.CloseRequested());
}

// A start after an update asks whether to take the latest search engines; Yes empties the
// engine list of the custom lists, so the built-in one is in force, and keeps the rest.
TEST_F(MainControllerTest, AStartAfterAnUpdateGoesBackToTheBuiltInSearchEngines) {
  const std::string lists = text::J(
      "[環境]\r\nインデックス=4\r\n[リンクボタン]\r\n*\r\nName=mine\r\n*\r\n\r\n"
      "[検索エンジン]\r\n*\r\nName=old\r\n*\r\n\r\n");
  for (bool yes : {false, true}) {
    testsupport::WriteFile(dir / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=0\r\n");
    testsupport::WriteFile(dir / "plover.cst", lists);
    dialogs.Answer(yes);
    StartupState startup;
    startup.Switches.Update = true;
    DataSession session(dir.Path(), loop, dialogs);
    shell::testing::FakeTabsView tabs;  // each controller has tabs of its own
    MainController controller(loop, session, startup, Views(tabs));
    controller.Start();
    ASSERT_EQ(dialogs.UnusedAnswers(), 0u);
    EXPECT_TRUE(dialogs.shown.back().text.starts_with("アップデートを行った場合に検索エンジンリストや翻訳が")) << yes;
    EXPECT_EQ(testsupport::ReadFile(dir / "plover.cst"),
              yes ? text::J("[環境]\r\nインデックス=0\r\n[リンクボタン]\r\n*\r\nName=mine\r\n*\r\n\r\n"
                            "[検索エンジン]\r\n*\r\n\r\n")
                  : lists);
    loop.Advance(1);
    EXPECT_TRUE(controller.CloseRequested());
    // The save at the end writes the lists as the program holds them: the old engine
    // stays gone after a yes, and the link buttons stay either way.
    const std::string saved = testsupport::ReadFile(dir / "plover.cst");
    EXPECT_EQ(saved.find("Name=old\r\n") == std::string::npos, yes) << saved;
    EXPECT_NE(saved.find("Name=mine\r\n"), std::string::npos) << saved;
  }
}

// The web tools' bars as the rules see them.
class RecordingWebTools : public WebToolsView {
 public:
  void ShowLinkButtons(const std::vector<LinkButtonLook>& shown) override {
    buttons = shown;
    enabled.assign(shown.size(), false);
  }
  void SetLinkButtonEnabled(size_t index, bool on) override { enabled.at(index) = on; }
  void ShowEngines(const std::vector<std::string>& names, settings::EngineBoxShape) override { engines = names; }
  void SelectEngine(int index) override { selected = index < static_cast<int>(engines.size()) ? index : -1; }
  int SelectedEngine() const override { return selected; }
  void ShowSearchHistory(const std::vector<std::string>& shown) override { history = shown; }
  std::string SearchText() const override { return search; }
  std::string AddressText() const override { return address; }
  std::optional<shell::PageClientSize> ActiveClientSize() const override { return std::nullopt; }
  void MarkWords(const std::vector<shell::MarkedWord>& words) override { marks.push_back(words.size()); }
  void UnmarkWords() override { marks.push_back(0); }
  void ShowMarking(bool) override {}

  std::vector<LinkButtonLook> buttons;
  std::vector<bool> enabled;
  std::vector<std::string> engines, history;
  int selected = -1;
  std::string search, address;
  std::vector<size_t> marks;
};

TEST_F(MainControllerTest, TheSearchHistoryAndTheChosenEngineSurviveARestart) {
  // A hand-written engine list: a separator and an engine on the test server.
  testsupport::WriteFile(dir / "plover.cst", text::J("[検索エンジン]\r\n*\r\nName=-\r\n*\r\nName=test\r\nParam=" +
                                                     server.Url("/s?q=$TOOL_KEYWORD$") + "\r\nEncode=UTF-8\r\n*\r\n"));
  StartupState startup;
  {
    DataSession session(dir.Path(), loop, dialogs);
    MainController controller(loop, session, startup, Views());
    RecordingWebTools bars;
    controller.Parts().Tools.Attach(&bars);
    controller.Start();
    ASSERT_EQ(bars.engines, (std::vector<std::string>{"-", "test"}));
    EXPECT_EQ(bars.buttons.size(), 2u);  // the built-in link buttons
    // A search with the separator only beeps and keeps no history.
    bars.selected = 0;
    bars.search = "plover";
    controller.Parts().Tools.Search();
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(bars.history.empty());
    bars.selected = 1;
    controller.Parts().Tools.Search();
    bars.search = text::J("千鳥 の 歌");
    controller.Parts().Tools.Search();
    EXPECT_EQ(bars.history, (std::vector<std::string>{text::J("千鳥 の 歌"), "plover"}));
    ASSERT_FALSE(tabView.navigations.empty());
    EXPECT_EQ(tabView.navigations.back().address,
              server.Url("/s?q=") + text::UrlEncode(text::SjisToUtf8(text::J("千鳥 の 歌"))));
    EXPECT_TRUE(controller.Parts().Tools.SaveLists());
  }
  DataSession session(dir.Path(), loop, dialogs);
  shell::testing::FakeTabsView otherTabs;
  MainController controller(loop, session, startup, Views(otherTabs));
  RecordingWebTools bars;
  controller.Parts().Tools.Attach(&bars);
  controller.Start();
  EXPECT_EQ(bars.history, (std::vector<std::string>{text::J("千鳥 の 歌"), "plover"}));
  EXPECT_EQ(bars.selected, 1);

  // The reset brings back the built-in lists, and the first engine.
  dialogs.Answer(true);
  controller.Parts().Tools.ResetLists();
  EXPECT_EQ(bars.engines.size(), 44u);
  EXPECT_EQ(bars.selected, 0);
  EXPECT_EQ(bars.history.size(), 2u);

  // "アドレス/検索バーの履歴のリセット" empties the web-search history too, in the box and
  // in the file, with the address box and the keyword history.
  session.Settings().Keyword[0] = "kept?";
  session.Settings().KeywordMax = 1;
  int addressCleared = 0;
  dialogs.Answer(true);
  EXPECT_TRUE(controller.ResetHistories([&] { ++addressCleared; }));
  EXPECT_EQ(addressCleared, 1);
  EXPECT_TRUE(bars.history.empty());
  EXPECT_TRUE(controller.Parts().Tools.History().empty());
  EXPECT_EQ(session.Settings().KeywordMax, 0);
  const std::string lists = testsupport::ReadFile(dir / "plover.cst");
  EXPECT_EQ(lists.find("ITEM="), std::string::npos) << lists;
}

TEST_F(MainControllerTest, TheMarkerFollowsItsToggleAndThePagesShown) {
  StartupState startup;
  DataSession session(dir.Path(), loop, dialogs);
  MainController controller(loop, session, startup, Views());
  RecordingWebTools bars;
  controller.Parts().Tools.Attach(&bars);
  controller.Start();
  bars.search = "a b";
  controller.Parts().Tools.PageShown();  // off: nothing
  controller.Parts().Tools.ToggleMarking();
  controller.Parts().Tools.PageShown();
  controller.Parts().Tools.ToggleMarking();
  EXPECT_EQ(bars.marks, (std::vector<size_t>{2, 2, 0}));
}

}  // namespace
}  // namespace app
