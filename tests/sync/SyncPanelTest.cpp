// SPDX-License-Identifier: MIT
// The panel beside the tree: its two buttons, its rows, its menu and its commands, with a
// recording view and host, the shared list on pyftpdlib and the account on the stand-in
// service.
#include <gtest/gtest.h>

#include <memory>

#include "fetch/HttpDocumentSource.h"
#include "settings/Credentials.h"
#include "store/ChannelStore.h"
#include "store/TSiteList.h"
#include "store/TreeObserver.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "sync/SyncFile.h"
#include "sync/SyncPanel.h"
#include "text/Convert.h"

namespace syncing {
namespace {

using store::TTreeNodeExt;
using testsupport::ScriptedDialogs;
using testsupport::TempDir;
using testsupport::WriteFile;

// Fixed clock value, handed both to WriteSyncFile and to the FtpSync clock, so the list file is
// written and read against the same time.
constexpr double kNow = 45005.5;

// Expected texts are written in UTF-8 here and converted with text::Utf8ToSjis, because the
// panel's captions, titles and column texts are compared in Shift_JIS.
std::string Sjis(const std::string& utf8) {
  return text::Utf8ToSjis(utf8);
}

// Keeps whatever the panel last pushed, so tests assert on state instead of on calls. SelectedRow
// returns `selected`, which tests overwrite directly to act as a user's choice of row. busyCalls
// keeps every SetBusy in order, so {true, false} means exactly one busy period.
class RecordingView : public SyncPanelView {
 public:
  void ShowRows(const std::vector<SyncRow>& shown, const std::string& title) override {
    rows = shown;
    column2Title = title;
  }
  void SelectRow(int row) override { selected = row; }
  int SelectedRow() const override { return selected; }
  void ShowButtons(const SyncButtons& shown) override { buttons = shown; }
  void FocusList() override { focus = "list"; }
  void FocusMainView() override { focus = "main"; }
  void SetBusy(bool busy) override { busyCalls.push_back(busy); }

  std::vector<SyncRow> rows;
  std::string column2Title;
  int selected = -1;
  SyncButtons buttons;
  std::string focus;
  std::vector<bool> busyCalls;
};

// Records each request the panel makes of its host and reports success for all of them. Opened
// addresses get a "new:" or "current:" prefix so the tab choice is checked together with the
// address.
class RecordingHost : public SyncPanelHost {
 public:
  explicit RecordingHost(store::ChannelStore& store) : store_(store) {}
  bool RegisterRow(const RowRegistration& registration) override {
    registrations.push_back(registration);
    return true;
  }
  bool ImportAccountList(const std::string& listAddress) override {
    imported.push_back(listAddress);
    return true;
  }
  void OpenAddress(const std::string& address, bool newTab) override {
    opened.push_back((newTab ? "new:" : "current:") + address);
  }
  bool CreateDesktopShortcut(const std::string& name, const std::string& address) override {
    shortcuts.push_back(name + "=" + address);
    return true;
  }
  // Deletion is forwarded to the real store, so a test can see the tree shrink after the panel
  // deletes a row.
  void DeleteChannel(TTreeNodeExt* node) override { store_.DeleteNode(node); }
  void RefreshChannelIcons() override { ++iconRefreshes; }

  std::vector<RowRegistration> registrations;
  std::vector<std::string> imported;
  std::vector<std::string> opened;
  std::vector<std::string> shortcuts;
  int iconRefreshes = 0;

 private:
  store::ChannelStore& store_;
};

TSyncRecord Record(const std::string& title, const std::string& feed, uint8_t htmlrss = 0) {
  TSyncRecord record;
  record.modified = 45000.5;
  record.feedtitle = title;
  record.feedurl = "http://site/" + title;
  record.feedrss = feed;
  record.htmlrss = htmlrss;
  if (htmlrss != 0) record.regexpr = "(?<title>.*)";
  return record;
}

class SyncPanelTest : public ::testing::Test {
 protected:
  // Turns TLS off and stores the test FTP server's user and password. Tests that want the shared
  // list still have to call ConfigureFtp, which is what sets FTPSync.
  SyncPanelTest() {
    settings.FTPSecure = settings::FtpTls::kOff;
    settings.FTPUserName =
        settings::StoreCredential({testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword});
  }

  void ConfigureFtp(int port) {
    settings.FTPSync = true;
    settings.FTPServerName = "127.0.0.1";
    settings.FTPPort = port;
  }

  // Adds a channel directly under the root. The panel marks or filters list rows by comparing
  // their feed addresses against these rdfurl values.
  TTreeNodeExt* Channel(const std::string& caption, const std::string& rdfurl) {
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = rdfurl;
    list->Site.link = "http://link/" + caption;
    return store.Tree().AddChild(store.Tree().RootNode(), caption, store::NodeKind::kChannel, std::move(list));
  }

  // One "picture:caption" string per shown row, for example "1:page", so the marks and the order
  // are checked in one comparison.
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const SyncRow& row : view.rows) captions.push_back(std::to_string(row.picture) + ":" + row.caption);
    return captions;
  }

  // Members are initialised in declaration order, and each later member holds references to
  // earlier ones, so panel has to stay last.
  settings::Settings settings;
  store::ChannelStore store{settings};
  formats::XmlContext xml;
  ScriptedDialogs dialogs;
  fetch::HttpDocumentSource web{fetch::HttpSettings::FromSettings(settings, fetch::AgentKind::kMain)};
  // The clock lambda always returns kNow, so ages computed from the file do not depend on the real
  // time.
  FtpSync ftp{FtpSyncServices{settings, dialogs, {}, [] { return kNow; }}};
  RecordingView view;
  RecordingHost host{store};
  SyncPanel panel{SyncPanel::Services{settings, store, dialogs, web, xml, ftp, host}, view};
};

TEST_F(SyncPanelTest, TheSharedListShowsTheFeedsThisComputerDoesNotRead) {
  TempDir root;
  TSyncList list;
  list.Add(Record("read here", "http://a/RSS"));
  list.Add(Record("page", "http://b/page.html", 1));
  list.Add(Record("feed", "http://c/rss"));
  // The list file is put into the FTP server's root before the server starts, so the first click
  // downloads it.
  WriteFile(root.Path() + "plover.syn", WriteSyncFile(list, kNow));
  testsupport::FtpServer server(root.Path());
  ConfigureFtp(server.Port());
  Channel("mine", "http://a/rss");

  // Before any click, only the FTP button shows. The account is not set up in this fixture, and
  // the list stays hidden until a button is pressed.
  panel.UpdateSyncButtons();
  EXPECT_TRUE(view.buttons.ftpVisible);
  EXPECT_FALSE(view.buttons.accountVisible);
  EXPECT_FALSE(view.buttons.listVisible);

  // Pressing the button downloads the list, shows it, selects the first row and moves focus to the
  // list, all within a single busy period.
  panel.SB_SyncClick(true);
  EXPECT_TRUE(ftp.SyncLoaded());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"1:page", "0:feed"}));
  EXPECT_EQ(view.column2Title, Sjis("更新日"));
  // The second column shows the record's modified value 45000.5 in the form the panel formats,
  // under the title checked just above.
  EXPECT_EQ(view.rows[0].column2, "2023-03-15 12:00");
  EXPECT_EQ(view.rows[0].other, "(?<title>.*)");
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(view.focus, "list");
  EXPECT_TRUE(view.buttons.ftpChecked);
  EXPECT_TRUE(view.buttons.listVisible);
  EXPECT_EQ(view.busyCalls, (std::vector<bool>{true, false}));

  // Registering the HTML page: its address, its flag and its pattern go to the dialog.
  panel.AddSelectedRow();
  // A row from the shared list gives an empty title. Its address, HTML flag and pattern come
  // straight from the record.
  ASSERT_EQ(host.registrations.size(), 1u);
  EXPECT_EQ(host.registrations[0].address, "http://b/page.html");
  EXPECT_TRUE(host.registrations[0].htmlRss);
  EXPECT_EQ(host.registrations[0].other, "(?<title>.*)");
  EXPECT_EQ(host.registrations[0].title, "");
  // The address is given in a different case and still matches. The row's picture changes from 1
  // to 2 in place, without a new download.
  panel.ChannelRegistered("HTTP://B/page.html");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"2:page", "0:feed"}));

  // Releasing the button empties and hides the list.
  panel.SB_SyncClick(false);
  // Releasing the button clears the rows and returns focus to the main view.
  EXPECT_TRUE(view.rows.empty());
  EXPECT_FALSE(view.buttons.listVisible);
  EXPECT_EQ(view.focus, "main");
}

TEST_F(SyncPanelTest, ADownloadThatFailsWhenThePanelOpensIsSaid) {
  // The server is a temporary object, so it is destroyed at the end of this statement and nothing
  // listens on the port when the click comes.
  ConfigureFtp(testsupport::FtpServer(TempDir().Path()).Port());  // a server that is gone again
  panel.SB_SyncClick(true);
  // The failure produces exactly one message. The list area stays visible but empty, and no list
  // counts as loaded.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "FTPSyncリストの取得に失敗しました。");
  EXPECT_FALSE(ftp.SyncLoaded());
  EXPECT_TRUE(view.rows.empty());
  EXPECT_TRUE(view.buttons.listVisible);
}

// Subscribe is enabled only when both flags are false and at least one feed address is passed.
// Setting either flag, or passing an empty list, disables it.
TEST_F(SyncPanelTest, SubscribeNeedsAPageWithFeedsOutsideListMode) {
  settings.BloglinesSync = true;
  EXPECT_TRUE(panel.Menu(false, false, {"http://f/"}).subscribeEnabled);
  EXPECT_FALSE(panel.Menu(true, false, {"http://f/"}).subscribeEnabled);
  EXPECT_FALSE(panel.Menu(false, true, {"http://f/"}).subscribeEnabled);
  EXPECT_FALSE(panel.Menu(false, false, {}).subscribeEnabled);
  // Nothing pressed: no row commands.
  EXPECT_FALSE(panel.Menu(false, false, {}).rowCommandsVisible);
  settings.BloglinesSync = false;
  // With account synchronisation off, the account commands are hidden.
  EXPECT_FALSE(panel.Menu(false, false, {"http://f/"}).accountCommandsVisible);
}

// Serves a two-subscription account, with ids 1 and 2 and the second in a folder, from a local
// server. The service and web bases point at its port, and the stored credentials match the file.
class AccountPanelTest : public SyncPanelTest {
 protected:
  AccountPanelTest() {
    WriteFile(data, R"({"user": "me", "password": "pw", "subscriptions": [
      {"id": "1", "title": "ニュース", "htmlUrl": "http://news/", "xmlUrl": "http://news/rss", "folder": "", "items": []},
      {"id": "2", "title": "日記", "htmlUrl": "http://diary/", "xmlUrl": "http://diary/rss", "folder": "趣味",
       "items": []}]})");
    server = std::make_unique<testsupport::AccountServer>(data, dir.Path() + "state.json");
    // Item addresses are built as base + "getitems?s=<id>". That is how channels in the tree are
    // matched to subscriptions.
    base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/api/";
    settings.BloglinesSync = true;
    settings.BloglinesServiceBase = base;
    settings.BloglinesWebBase = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
    settings.BloglinesUser = settings::StoreCredential({"me", "pw"});
  }

  // dir is declared before data because data's initialiser calls dir.Path().
  TempDir dir;
  std::string data = dir.Path() + "account.json";
  std::unique_ptr<testsupport::AccountServer> server;
  std::string base;
};

struct MenuCase {
  const char* name;
  bool ftpShown;  // the shared list shows (else the account's)
  int row;        // the selected row; -1: none
  SyncMenu expected;
};

// shortcutEnabled always follows addEnabled. Row commands, account commands and subscribe are set
// true in every case, because the fixture turns the account on and each test passes one feed.
SyncMenu Expect(bool add, bool remove, bool addEnabled, bool openEnabled, bool reset) {
  SyncMenu menu;
  menu.rowCommandsVisible = true;
  menu.addVisible = add;
  menu.deleteVisible = remove;
  menu.addEnabled = addEnabled;
  menu.shortcutEnabled = addEnabled;
  menu.openEnabled = openEnabled;
  menu.resetVisible = reset;
  menu.accountCommandsVisible = true;
  menu.subscribeEnabled = true;
  return menu;
}

class SyncMenuTest : public AccountPanelTest, public ::testing::WithParamInterface<MenuCase> {};

// The page record's site address is cleared, so its row cannot be opened. The channel with id 77
// is not in the account's list, so it shows first and offers delete instead of add.
TEST_P(SyncMenuTest, EntriesFollowTheOwnerAndTheSelectedRow) {
  const MenuCase& test = GetParam();
  // The shared list: a feed with its site, and an HTML page whose site is not known.
  TempDir root;
  TSyncList list;
  list.Add(Record("feed", "http://c/rss"));
  TSyncRecord page = Record("page", "http://b/page.html", 1);
  page.feedurl.clear();
  list.Add(page);
  WriteFile(root.Path() + "plover.syn", WriteSyncFile(list, kNow));
  testsupport::FtpServer ftpServer(root.Path());
  ConfigureFtp(ftpServer.Port());
  // The account's list: a channel it does not list first, then its two subscriptions.
  Channel("stale", base + "getitems?s=77");
  // Only one list is opened per case, so the menu reflects that list alone.
  if (test.ftpShown) {
    panel.SB_SyncClick(true);
  } else {
    panel.SB_BloglinesClick(true);
  }
  // The selection is set after the click, which overrides the first-row selection the panel made.
  view.selected = test.row;
  EXPECT_EQ(panel.Menu(false, false, {"http://found/rss"}), test.expected);
}

// Reset shows only for the shared list. With no row selected (-1), add, shortcut and open are all
// disabled.
INSTANTIATE_TEST_SUITE_P(
    Rows, SyncMenuTest,
    ::testing::Values(MenuCase{"FtpNoRow", true, -1, Expect(true, false, false, false, true)},
                      MenuCase{"FtpFeed", true, 0, Expect(true, false, true, true, true)},
                      MenuCase{"FtpPageWithoutSite", true, 1, Expect(true, false, true, false, true)},
                      MenuCase{"AccountSubscription", false, 1, Expect(true, false, true, true, false)},
                      MenuCase{"AccountUnlistedChannel", false, 0, Expect(false, true, true, true, false)}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture's account data is served, and the channel for id 77 is listed before the
// subscriptions (picture 5, then 2 for each). rows[2] shows the second subscription's folder.
TEST_F(AccountPanelTest, TheAccountsListBesideTheTreeAndItsCommands) {
  Channel("stale", base + "getitems?s=77");
  panel.UpdateSyncButtons();
  EXPECT_TRUE(view.buttons.accountVisible);
  EXPECT_FALSE(view.buttons.ftpVisible);
  panel.SB_BloglinesClick(true);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"5:stale", "2:" + Sjis("ニュース"), "2:" + Sjis("日記")}));
  EXPECT_EQ(view.column2Title, Sjis("グループ"));
  EXPECT_EQ(view.rows[2].column2, Sjis("趣味"));

  // Registering a subscription: its name, site, item address and own feed as the preset.
  view.selected = 1;
  // Row 1 is the subscription with id 1.
  panel.AddSelectedRow();
  ASSERT_EQ(host.registrations.size(), 1u);
  // The address is built from its id, the title from its name, the site from htmlUrl, and the
  // preset from xmlUrl.
  EXPECT_EQ(host.registrations[0].address, base + "getitems?s=1");
  EXPECT_EQ(host.registrations[0].title, Sjis("ニュース"));
  EXPECT_EQ(host.registrations[0].site, "http://news/");
  EXPECT_EQ(host.registrations[0].other, "http://news/rss");
  EXPECT_FALSE(host.registrations[0].htmlRss);
  // The dialog registered it: the list is marked again in place.
  Channel(Sjis("ニュース"), base + "getitems?s=1");
  panel.ChannelRegistered(base + "getitems?s=1");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"5:stale", "4:" + Sjis("ニュース"), "2:" + Sjis("日記")}));

  // Deleting the channel the account no longer lists, after the question.
  view.selected = 0;
  // Answering no leaves all three rows. Answering yes deletes the channel through the host,
  // removes its row and selects row 0.
  dialogs.Answer(false);
  panel.DeleteSelectedRow();
  EXPECT_EQ(view.rows.size(), 3u);
  dialogs.Answer(true);
  panel.DeleteSelectedRow();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"4:" + Sjis("ニュース"), "2:" + Sjis("日記")}));
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(dialogs.shown.back().text, "チャンネルリストから削除してもよろしいですか？");
  // Only the channel added for id 1 is left in the tree.
  EXPECT_EQ(store.Tree().RootNode()->ChildCount(), 1u);

  // Open, open in a new tab, a desktop shortcut to the site.
  panel.OpenSelectedRow(false);
  // Row 0 is now the subscription with id 1, so both opens use its htmlUrl. The shortcut asks a
  // question first, which is why an answer is queued before it.
  panel.OpenSelectedRow(true);
  dialogs.Answer(true);
  panel.ShortcutSelectedRow();
  EXPECT_EQ(host.opened, (std::vector<std::string>{"current:http://news/", "new:http://news/"}));
  EXPECT_EQ(host.shortcuts, (std::vector<std::string>{Sjis("ニュース") + "=http://news/"}));

  // The buttons exclude each other.
  settings.FTPSync = true;
  // Whatever the download on this port returns, pressing the FTP button unchecks the account
  // button.
  settings.FTPServerName = "127.0.0.1";
  settings.FTPPort = 1;
  panel.SB_SyncClick(true);
  EXPECT_TRUE(view.buttons.ftpChecked);
  EXPECT_FALSE(view.buttons.accountChecked);
}

// When the server rejects the password, the list stays empty, no dialog is shown and one busy
// period still runs.
TEST_F(AccountPanelTest, WrongCredentialsLeaveTheListEmptyWithoutAMessage) {
  Channel("mine", base + "getitems?s=1");
  settings.BloglinesUser = settings::StoreCredential({"me", "wrong"});
  panel.SB_BloglinesClick(true);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(view.busyCalls, (std::vector<bool>{true, false}));
}

// A channel read through the service starts with image 11. Its account page is the web base plus
// "myblogs_display?since=0&sub=" and the id from its address. A channel with any other address has
// no account page.
TEST_F(AccountPanelTest, TheBypassSwitchChangesIconsAndTheDoubleClick) {
  store.Tree().AddChild(store.Tree().RootNode(), "G", store::NodeKind::kGroup);
  TTreeNodeExt* channel = Channel("through", base + "getitems?s=1");
  TTreeNodeExt* plain = Channel("plain", "http://plain/rss");
  // The views repaint a node when they are told its kind changed.
  struct Repaints : store::TreeObserver {
    void KindChanged(TTreeNodeExt* node) override { nodes.push_back(node->Caption()); }
    std::vector<std::string> nodes;
  } repaints;
  store.Tree().AddObserver(&repaints);
  EXPECT_EQ(channel->ImageIndex(), 11);
  EXPECT_EQ(panel.AccountPageOf(channel), settings.BloglinesWebBase + "myblogs_display?since=0&sub=1");
  EXPECT_EQ(panel.AccountPageOf(plain), "");

  // Turning bypass on changes only the service channel's kind. Only that node is reported to
  // observers, the group and the plain channel are not, and the icons are refreshed once.
  panel.Mn_BloglinesCloneClick();
  EXPECT_TRUE(settings.BloglinesClone);
  EXPECT_EQ(channel->ImageIndex(), 15);
  // Only the channel read through the service changed its picture.
  EXPECT_EQ(repaints.nodes, (std::vector<std::string>{"through"}));
  EXPECT_EQ(host.iconRefreshes, 1);
  EXPECT_TRUE(view.buttons.bypassPicture);
  EXPECT_TRUE(panel.Menu(false, false, {}).bypassChecked);
  // Bypassing the service, a double click opens the channel's own site.
  EXPECT_EQ(panel.AccountPageOf(channel), "");

  // After turning bypass off again with BloglinesDbl off, the account page is still empty. So the
  // double-click page needs both settings.
  panel.Mn_BloglinesCloneClick();
  settings.BloglinesDbl = false;
  EXPECT_EQ(panel.AccountPageOf(channel), "");
  // repaints is a local that is destroyed at the end of the body while the store lives on, so it
  // has to be unregistered here.
  store.Tree().RemoveObserver(&repaints);
}

// Setup opens the management page in the current tab. Subscribe opens a new tab. Read opens
// nothing and imports the list address instead.
TEST_F(AccountPanelTest, TheSubmenusPagesAndImport) {
  panel.Mn_BloglinesSetupClick();
  panel.Mn_BloglinesSubscribeClick({Sjis("http://例え.jp/rss?a=1&b=2")});
  panel.Mn_BloglinesReadClick();
  const std::string web = settings.BloglinesWebBase;
  EXPECT_EQ(host.opened, (std::vector<std::string>{
                             "current:" + web + "manage_subs",
                             "new:" + web + "sub?url=http%3A%2F%2F%E4%BE%8B%E3%81%88.jp%2Frss%3Fa%3D1%26b%3D2"}));
  // In the expected escape, the Shift_JIS input appears as UTF-8 bytes, and "&" and "=" are
  // escaped so they stay inside the url parameter.
  EXPECT_EQ(host.imported, (std::vector<std::string>{base + "listsubs"}));
}

}  // namespace
}  // namespace syncing
