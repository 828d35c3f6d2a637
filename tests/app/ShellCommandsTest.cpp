// SPDX-License-Identifier: MIT
// The commands that keys and mouse buttons run, on a controller without a window: the
// side pane commands, the focus keys that go back on a second press, the text sizes, the
// headlines opened in new tabs, and the up-one-folder address. Then the commands over
// their own parts alone, without a controller: what goes to the controller's rules, the
// filter shortcuts, the tabs, the other browser and the deletion of the selected node.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ControllerFakes.h"
#include "app/main/HelpCommands.h"
#include "app/main/MainController.h"
#include "app/main/ShellCommands.h"
#include "formats/feeds/DocumentSource.h"
#include "present/HeadlineAssembly.h"
#include "present/HeadlineFakes.h"
#include "shell/TabsFakes.h"
#include "shell/favourites/Favourites.h"
#include "shell/navigation/SummaryDisplay.h"
#include "support/ManualEventLoop.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {
namespace {

using C = shell::ShellCommand;

// Each row pairs an address with the folder above it, or with nullopt when there is none; a
// trailing slash is skipped, so /a/b/ goes up to /a/.
TEST(UpFolderAddressTest, CutsAfterTheLastSlashBeforeTheEndButNeverInsideTheScheme) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"http://example.jp/a/b/c.html", "http://example.jp/a/b/"},
      {"http://example.jp/a/b/", "http://example.jp/a/"},
      {"http://example.jp/a", "http://example.jp/"},
      {"http://example.jp/", std::nullopt},  // the only slash after the scheme is the last character
      {"http://a/b", std::nullopt},          // the slash at position 9 does not count
      {"http://ab/c", "http://ab/"},         // position 10 does
      {"", std::nullopt},
  };
  // The address is streamed into the failure message, so a failing row names itself.
  for (const auto& [address, expected] : cases) EXPECT_EQ(UpFolderAddress(address), expected) << address;
}

// The favourites need a view, but these tests never look at it, so each notification is ignored.
class NoFavouritesView : public shell::FavouritesView {
 public:
  void TreeRebuilt() override {}
  void ChildrenChanged(shell::FavouriteNode*) override {}
  void SelectNode(shell::FavouriteNode*) override {}
  void StartCaptionEdit(shell::FavouriteNode*) override {}
  void WatchFolders(const std::vector<std::string>&) override {}
};

// The window as the commands see it: what has the focus, which box, which panel, and
// every call recorded.
class RecordingView : public ShellCommandView {
 public:
  std::string ActiveAddress() const override { return address; }
  std::string ActiveTitle() const override { return "title"; }
  bool ActiveBusy() const override { return false; }
  // Navigation, find, reader, save, print, the keyword filter and desktop opens each append a
  // fixed word to calls, so a test can compare the whole order of what reached the window.
  void GoBack() override { calls.push_back("back"); }
  void GoForward() override { calls.push_back("forward"); }
  void Reload(bool bypass) override { calls.push_back(bypass ? "reload all" : "reload"); }
  void StopLoading() override { calls.push_back("stop"); }
  // The zoom is a plain number that the commands read, step and write back, so any clamping seen
  // in the tests is done by the commands themselves.
  int ZoomLevel() const override { return zoom; }
  void SetZoomLevel(int level) override { zoom = level; }
  void ShowFindBar() override { calls.push_back("find"); }
  void OpenReadingMode() override { calls.push_back("reader"); }
  void SavePage() override { calls.push_back("save"); }
  void PrintPage() override { calls.push_back("print"); }
  void CopyToClipboard(const std::string& text) override { clipboard = text; }
  shell::FocusControl Focus() const override { return focus; }
  // The target is mapped to the control that gets the focus; any target other than the list or the
  // view lands on the channel tree, which the favourites test checks as the side pane's control.
  void FocusPane(shell::FocusTarget target) override {
    focus = target == shell::FocusTarget::kList   ? shell::FocusControl::kList
            : target == shell::FocusTarget::kView ? shell::FocusControl::kView
                                                  : shell::FocusControl::kChannelTree;
    calls.push_back("focus pane");
  }
  bool ListCanTakeFocus() const override { return true; }
  // The search box is refused, so the tests have a box the window does not take; each other box
  // remembers the focus it took over, so FocusPrevious can return there.
  bool FocusBoxControl(FocusBox which) override {
    if (which == FocusBox::kSearch) return false;
    previous = focus;
    focusedBox = which;
    focus = shell::FocusControl::kEditBox;
    return true;
  }
  // True only while an edit box has the focus and it is the box asked about.
  bool BoxHasFocus(FocusBox which) const override {
    return focus == shell::FocusControl::kEditBox && focusedBox == which;
  }
  // After SetPreviousFocusToView has been called, going back lands on the view whatever focus was
  // remembered.
  void FocusPrevious() override { focus = previousIsView ? shell::FocusControl::kView : previous; }
  void SetPreviousFocusToView() override { previousIsView = true; }
  void SelectAllInBox() override {}
  void CopyBoxText() override {}
  void SelectFirstRowIfNone() override {}
  bool SidePaneShown() const override { return sideShown; }
  SidePanel ShownPanel() const override { return panel; }
  // Showing a panel also shows the pane, so a test can tell a show from a mere switch by
  // sideShown.
  void ShowPanel(SidePanel shown) override {
    sideShown = true;
    panel = shown;
  }
  void HideSidePane() override { sideShown = false; }
  void ToggleKeywordFilter() override { calls.push_back("keyword"); }
  void ToggleMarker() override {}
  shell::FavouriteNode* SelectedFavourite() const override { return nullptr; }
  // The suggested title is accepted unchanged, so no favourite prompt holds up a command.
  std::optional<std::string> AskFavouriteName(const std::string& title) override { return title; }
  void OpenWithDesktop(const std::string& path) override { calls.push_back("desktop " + path); }

  std::string address;
  int zoom = shell::kDefaultZoom;
  // The focus starts on the list, which is where the first focus test expects a second press to
  // return.
  shell::FocusControl focus = shell::FocusControl::kList;
  shell::FocusControl previous = shell::FocusControl::kNone;
  bool previousIsView = false;
  FocusBox focusedBox = FocusBox::kAddress;
  // The pane starts shown with the channel tree, so the first favourites press is a switch and not
  // a show.
  bool sideShown = true;
  SidePanel panel = SidePanel::kChannelTree;
  std::string clipboard;
  std::vector<std::string> calls;
};

// A full controller over the fake views of ControllerViews; the tabView the tests read comes from
// that base.
class ShellCommandsTest : public testing::Test, protected ControllerViews {
 protected:
  ShellCommandsTest() {
    // The settings file is written into the data folder before the controller is made and started.
    testsupport::WriteFile(dir / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=0\r\nKidokuTime=-1\r\n");
    controller = std::make_unique<MainController>(loop, session, startup, Views());
    controller->Start();
    // The manual loop is advanced by one, so the work Start queued for then has run before any
    // command.
    loop.Advance(1);
    // The favourites share the controller's tabs, so favourite commands act on the same tab set
    // that the tests count.
    favourites = std::make_unique<shell::Favourites>(
        shell::FavouritesServices{dir.Path(), dialogs, controller->Parts().Tabs, favouritesView, {}, {}});
    // The commands come from the controller, bound to its parts, the favourites and the recording
    // view.
    commands = controller->MakeShellCommands(*favourites, view);
  }

  // The controller is told to close in the destructor body, before any member it uses is
  // destroyed.
  ~ShellCommandsTest() override { controller->CloseRequested(); }

  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  DataSession session{dir.Path(), loop, dialogs};
  StartupState startup;
  std::unique_ptr<MainController> controller;
  NoFavouritesView favouritesView;
  std::unique_ptr<shell::Favourites> favourites;
  RecordingView view;
  std::unique_ptr<ShellCommands> commands;
};

TEST_F(ShellCommandsTest, TheFavouritesKeySwitchesPanelsAndInBrowserModeShowsAndHidesThePane) {
  // Two key presses switch to the favourites and back again.
  commands->Run(C::kFavouritesPanel, CommandSource::kKey);
  EXPECT_EQ(view.panel, SidePanel::kFavourites);
  commands->Run(C::kFavouritesPanel, CommandSource::kKey);
  EXPECT_EQ(view.panel, SidePanel::kChannelTree);
  EXPECT_TRUE(view.calls.empty());  // outside browser mode the focus stays

  // In browser mode the same command shows the hidden pane with the favourites and focuses it; a
  // second press hides the pane and sends the focus to the page view.
  session.Settings().FormViewMode = settings::ViewMode::kBrowser;
  view.sideShown = false;
  commands->Run(C::kFavouritesPanel, CommandSource::kMenu);
  EXPECT_TRUE(view.sideShown);
  EXPECT_EQ(view.panel, SidePanel::kFavourites);
  EXPECT_EQ(view.focus, shell::FocusControl::kChannelTree);  // the side pane's control
  commands->Run(C::kFavouritesPanel, CommandSource::kMenu);
  EXPECT_FALSE(view.sideShown);
  EXPECT_EQ(view.focus, shell::FocusControl::kView);
}

TEST_F(ShellCommandsTest, AFocusKeyGoesToItsBoxAndASecondPressReturns) {
  // A second press of the same focus key returns to where the focus was before the first press,
  // here the list.
  commands->Run(C::kFocusAddress, CommandSource::kKey);
  EXPECT_TRUE(view.BoxHasFocus(FocusBox::kAddress));
  commands->Run(C::kFocusAddress, CommandSource::kKey);
  EXPECT_EQ(view.focus, shell::FocusControl::kList);

  view.focus = shell::FocusControl::kView;
  // Pressed from the view, the command marks the view as the place to return to, so the second
  // press, from a plain key, lands back on the view.
  commands->Run(C::kFocusKeyword, CommandSource::kViewKey);
  EXPECT_TRUE(view.BoxHasFocus(FocusBox::kKeyword));
  EXPECT_TRUE(view.previousIsView);
  commands->Run(C::kFocusKeyword, CommandSource::kKey);
  EXPECT_EQ(view.focus, shell::FocusControl::kView);

  // A box the window does not have leaves the focus where it is.
  commands->Run(C::kFocusSearch, CommandSource::kKey);
  EXPECT_EQ(view.focus, shell::FocusControl::kView);
}

TEST_F(ShellCommandsTest, TheTextSizeStopsAtTheSmallestAndTheLargest) {
  view.zoom = shell::kSmallestZoom;
  // From the smallest size, a zoom-out leaves the level where it is instead of going below.
  commands->Run(C::kZoomOut, CommandSource::kKey);
  EXPECT_EQ(view.zoom, shell::kSmallestZoom);
  // Six zoom-ins from the smallest end at the largest; the test checks only where they end.
  for (int step = 0; step < 6; ++step) commands->Run(C::kZoomIn, CommandSource::kKey);
  EXPECT_EQ(view.zoom, shell::kLargestZoom);
}

TEST_F(ShellCommandsTest, ThirtyFiveSelectedHeadlinesOpenThirtyTabsAndTheMessageOnce) {
  // Thirty-five items, each with its own link, so the open-in-tabs command has more selected rows
  // than it will open.
  store::TTreeNodeExt* channel = session.Tree().AddChild(session.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                                         std::make_unique<store::TSiteList>());
  for (int i = 0; i < 35; ++i) {
    store::TSiteRecord item;
    item.title = "item" + std::to_string(i);
    item.link = "http://example.jp/" + std::to_string(i);
    session.Store().AddItemToChannel(*channel->Data(), item);
  }
  present::HeadlineList& list = controller->Parts().Headlines.List();
  list.SelectNode(channel);
  ASSERT_EQ(list.RowCount(), 35u);
  std::vector<size_t> rows(35);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  list.SelectRows(rows, 0);
  const size_t before = controller->Parts().Tabs.TabCount();
  commands->Run(C::kOpenRowsInNewTabs, CommandSource::kKey);
  // Thirty new tabs open for the thirty-five rows, and the message appears once rather than once
  // for each row past that number.
  EXPECT_EQ(controller->Parts().Tabs.TabCount(), before + 30);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "これ以上のタブを一度に開くことは推奨できません。");
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
}

TEST_F(ShellCommandsTest, PageCommandsGoToTheViewAndCopyWhatItShows) {
  // Up-folder works on the address the window reports as active and navigates to the folder above
  // it.
  view.address = "http://example.jp/a/b.html";
  commands->Run(C::kUpFolder, CommandSource::kMouse);
  ASSERT_FALSE(tabView.navigations.empty());
  EXPECT_EQ(tabView.navigations.back().address, "http://example.jp/a/");
  commands->Run(C::kCopyTitleAndAddress, CommandSource::kMouse);
  // The title and the address are joined by a CRLF.
  EXPECT_EQ(view.clipboard, "title\r\nhttp://example.jp/a/b.html");
  commands->Run(C::kBack, CommandSource::kMouse);  // not in view mode: the browser's back
  commands->Run(C::kFindInPage, CommandSource::kMenu);
  commands->Run(C::kToggleKeywordFilter, CommandSource::kKey);
  commands->Run(C::kOrganiseFavourites, CommandSource::kKey);
  // Organising the favourites opens the favorites folder inside the data folder through the
  // desktop.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"back", "find", "keyword", "desktop " + dir / "favorites"}));
  // Locked tabs are not reloaded.
  controller->Parts().Tabs.ToggleTabLock(controller->Parts().Tabs.ActiveIndex());
  // With the active tab locked, the reload adds nothing to calls, which stays at four.
  commands->Run(C::kReload, CommandSource::kKey);
  EXPECT_EQ(view.calls.size(), 4u);
}

// Ctrl+E and mouse command 15 go where the toolbar's "検索" goes: the SearchEngine
// setting, or the default search page while it is empty (as it is unless set).
TEST_F(ShellCommandsTest, TheSearchPageCommandOpensTheSearchPageWithOrWithoutASetting) {
  // Runs once with the empty setting and once with an address.
  for (const std::string& setting : {std::string(), std::string("http://search.example.jp/")}) {
    session.Settings().SearchEngine = setting;
    // Counting navigations before each run checks that the command navigates exactly once, not
    // merely that the last address matches.
    const size_t before = tabView.navigations.size();
    commands->Run(C::kSearchPage, CommandSource::kKey);
    ASSERT_EQ(tabView.navigations.size(), before + 1) << setting;
    EXPECT_EQ(tabView.navigations.back().address, setting.empty() ? std::string("https://www.google.co.jp/") : setting);
  }
}

TEST_F(ShellCommandsTest, TheManualKeyShowsTheKeyboardReferenceOrSaysItIsMissing) {
  // WriteKeyboardReference puts keyboard.html into the system folder of the data folder, which is
  // where SystemPath points.
  ASSERT_TRUE(WriteKeyboardReference(dir.Path()));
  commands->Run(C::kManual, CommandSource::kKey);
  ASSERT_FALSE(tabView.navigations.empty());
  EXPECT_EQ(tabView.navigations.back().address, controller->Parts().Styles.Paths().SystemPath + "keyboard.html");
  EXPECT_TRUE(dialogs.shown.empty());

  // Once the page is removed, the command navigates nowhere and shows one message that names the
  // full path it looked for.
  std::filesystem::remove(dir / "system/keyboard.html");
  const size_t navigations = tabView.navigations.size();
  commands->Run(C::kManual, CommandSource::kKey);
  EXPECT_EQ(tabView.navigations.size(), navigations);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "キーボードの操作一覧が見つかりません。\r\n" + dir.Path() + "system/keyboard.html");
}

// The commands over their parts alone: real tabs, headline list, pages and tree editor
// over the fake views, and the controller's rules recorded.
// The rule a switch to `mode` leaves in the record of the parts' calls.
std::string ModeRule(settings::ViewMode mode) {
  // The number is the enum's underlying value, so the test cases and the recorded rules build the
  // same string for the same mode.
  return "mode " + std::to_string(static_cast<int>(mode));
}

class ShellCommandPartsTest : public testing::Test {
 protected:
  // Every part is built by hand here, and each rule lambda below takes the controller's place by
  // recording a string.
  ShellCommandPartsTest() {
    // The same KidokuTime as the controller fixture's settings file.
    settings.KidokuTime = -1;
    // An executable xdg-open goes into dir/bin, the folder the other browser is given below, so
    // that browser has a program to start.
    testsupport::WriteFile(dir / "bin/xdg-open", "#!/bin/sh\n");
    std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    // The tabs are started, and the headlines are told the window is ready and the start is over,
    // before any command runs.
    tabs.Start();
    headlines.SetWindowReady(true);
    headlines.SetStartupFinished(true);
    ShellCommandParts parts{settings, dialogs, dir.Path(), dir.Path() + "system/", tabs, headlines,
                            pages,    editor,  other};
    // The view-mode rule records ModeRule's string, so each case can name its expected mode in the
    // same form.
    parts.SwitchViewMode = [this](settings::ViewMode mode) { rules.push_back(ModeRule(mode)); };
    parts.AddChannel = [this] { rules.push_back("add channel"); };
    // A menu update and one from a key or the mouse are told apart only by the sender, which the
    // rule records.
    parts.UpdateAll = [this](fetch::RunSender sender) {
      rules.push_back(sender == fetch::RunSender::kMenu ? "update from menu" : "update from button");
    };
    parts.UpdateSelection = [this](fetch::SelectionMode mode) {
      rules.push_back(mode == fetch::SelectionMode::kUpdate ? "selected update" : "other selection");
    };
    parts.RenderSummaryAgain = [this] { rules.push_back("render"); };
    // The parts are moved into the commands, so every lambda must be set before this line.
    commands = std::make_unique<ShellCommands>(std::move(parts), *favourites, view);
  }

  // Adds a channel under the root with count items, each with a distinct title and link built from
  // the caption and the index.
  store::TTreeNodeExt* ChannelWithItems(const std::string& caption, int count) {
    store::TTreeNodeExt* channel = store.Tree().AddChild(store.Tree().RootNode(), caption, store::NodeKind::kChannel,
                                                         std::make_unique<store::TSiteList>());
    for (int i = 0; i < count; ++i) {
      store::TSiteRecord item;
      item.title = caption + std::to_string(i);
      item.link = "http://example.jp/" + caption + "/" + std::to_string(i);
      store.AddItemToChannel(*channel->Data(), item);
    }
    return channel;
  }

  testsupport::TempDir dir;
  settings::Settings settings;
  store::ChannelStore store{settings};
  store::ItemStateContext states{store};
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  store::SearchCountControl searchCount;
  store::TreeEditHost editHost;
  testsupport::ManualUiLock lock;
  store::TreeEditor editor{states, dialogs, searchCount, editHost, lock};
  shell::testing::FakeTabsView tabView;
  // Declared before tabsHost, which is built from it, so it is initialised first.
  settings::ViewMode tabsViewMode = settings::ViewMode::kStandard;
  shell::testing::FakeHost tabsHost{tabsViewMode};
  shell::testing::FakePageCommands pageCommands;
  shell::testing::FakeOfflineCopies copies;
  shell::testing::RecordingLauncher launcher;
  shell::OtherBrowser other{launcher, dir.Path() + "bin"};
  // The tabs' last service records "browsing", the note the reload test expects for each reload
  // the user asks for.
  shell::BrowserTabs tabs{shell::BrowserTabsServices{settings, loop, dialogs, tabView, tabsHost, pageCommands, copies,
                                                     other, dir.Path(), [this] { rules.push_back("browsing"); }}};
  KeptPage pageServer;
  shell::SummaryDisplay display{tabs, pageServer};
  formats::LocalFileSource files;
  present::Styles styles{settings, dialogs, files, "/opt/plover/", dir.Path()};
  present::SummaryPages pages{present::PageServices{settings,
                                                    styles,
                                                    display,
                                                    tabs,
                                                    states,
                                                    searchCount,
                                                    dialogs,
                                                    present::FileLocations("/opt/plover/", dir.Path()),
                                                    {}}};
  present::testing::FakeView listView;
  present::KeywordListQuery query{settings};
  present::HeadlineAssembly headlines{present::HeadlineServices{states, editor, settings, loop, dialogs, searchCount,
                                                                listView, pages, tabs, query, lock,
                                                                [] { return 45000.5; }}};
  // A reference into headlines, declared after it so it binds to an object that has already been
  // constructed.
  present::HeadlineList& list = headlines.List();
  NoFavouritesView favouritesView;
  // Built after the tabs it holds, and before the constructor body hands it to the commands.
  std::unique_ptr<shell::Favourites> favourites =
      std::make_unique<shell::Favourites>(shell::FavouritesServices{dir.Path(), dialogs, tabs, favouritesView, {}, {}});
  RecordingView view;
  std::vector<std::string> rules;
  std::unique_ptr<ShellCommands> commands;
};

struct RuleCase {
  C command;
  CommandSource source;
  std::string rule;
};

// The parts fixture, with one RuleCase for each instance.
class ShellCommandRulesTest : public ShellCommandPartsTest, public testing::WithParamInterface<RuleCase> {};

// The commands that belong to the controller's rules reach them with what the command
// says, and nothing else.
TEST_P(ShellCommandRulesTest, GoesToTheControllersRule) {
  commands->Run(GetParam().command, GetParam().source);
  // Exactly one rule, so a command that also reached another rule, or a view call, makes the test
  // fail.
  EXPECT_EQ(rules, std::vector<std::string>{GetParam().rule});
  EXPECT_TRUE(view.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShellCommandRulesTest,
    testing::Values(RuleCase{C::kUpdateAll, CommandSource::kMenu, "update from menu"},
                    RuleCase{C::kUpdateAll, CommandSource::kKey, "update from button"},
                    RuleCase{C::kUpdateAll, CommandSource::kMouse, "update from button"},
                    RuleCase{C::kSelectedUpdate, CommandSource::kKey, "selected update"},
                    RuleCase{C::kToggleBrowserMode, CommandSource::kKey, ModeRule(settings::ViewMode::kBrowser)},
                    RuleCase{C::kToggleListMode, CommandSource::kMouse, ModeRule(settings::ViewMode::kList)},
                    RuleCase{C::kToggleViewMode, CommandSource::kMenu, ModeRule(settings::ViewMode::kView)},
                    RuleCase{C::kAddChannelDialog, CommandSource::kKey, "add channel"}));

TEST_F(ShellCommandPartsTest, TheFilterShortcutsCycleThroughTheChoicesOfTheCurrentMode) {
  // Two items, so the list has rows before the filters rebuild it.
  list.SelectNode(ChannelWithItems("feed", 2));
  ASSERT_EQ(list.RowCount(), 2u);
  std::vector<int> reads;
  std::vector<int> dates;
  settings.DateMode = 2;  // shown as "３日以内"
  // Each round steps the read filter once and the date filter once, recording each value just
  // after its step.
  for (int i = 0; i < 4; ++i) {
    commands->Run(C::kNextReadFilter, CommandSource::kKey);
    reads.push_back(settings.MidokuOnly);
    commands->Run(C::kNextDateFilter, CommandSource::kKey);
    dates.push_back(settings.DateMode);
  }
  // The read filter counts from 0 to 3 and wraps; the date filter, starting from 2, goes 7, 0, 1,
  // 3, following the order of its choices rather than the numbers.
  EXPECT_EQ(reads, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(dates, (std::vector<int>{7, 0, 1, 3}));
  EXPECT_EQ(list.RowCount(), 0u);  // built again: the items have no date, so none is within three days

  // In view mode the read key steps EvwMidokuOnly instead, and MidokuOnly, which the loop wrapped
  // back to 0, stays there.
  settings.FormViewMode = settings::ViewMode::kView;
  const int viewModeFilter = settings.EvwMidokuOnly;
  commands->Run(C::kNextReadFilter, CommandSource::kKey);
  EXPECT_EQ(settings.EvwMidokuOnly, (viewModeFilter + 1) % 4);
  EXPECT_EQ(settings.MidokuOnly, 0);
}

TEST_F(ShellCommandPartsTest, TabCommandsOpenAndCloseTabsAndTheOtherBrowserGetsTheActiveAddress) {
  const size_t before = tabs.TabCount();
  // The address is built with text::J and holds non-ASCII characters, so the hand-over to the
  // other browser shows the conversion.
  view.address = text::J("http://example.jp/ポ表ソ.html");
  commands->Run(C::kNewTab, CommandSource::kKey);
  ASSERT_EQ(tabs.TabCount(), before + 1);
  EXPECT_EQ(tabView.navigations.back().address, view.address);  // a page's tab opens that page once more
  // Closing the active tab brings the count back to where it started.
  commands->Run(C::kCloseTab, CommandSource::kMouse);
  EXPECT_EQ(tabs.TabCount(), before);

  commands->Run(C::kOtherBrowser, CommandSource::kKey);
  ASSERT_EQ(launcher.started.size(), 1u);
  // The program is the xdg-open the fixture wrote into dir/bin.
  EXPECT_EQ(launcher.started[0].program, dir.Path() + "bin/xdg-open");
  // The one argument is the address passed through SjisToUtf8.
  EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{text::SjisToUtf8(view.address)});
  view.address.clear();
  commands->Run(C::kOtherBrowser, CommandSource::kKey);
  EXPECT_EQ(launcher.started.size(), 1u);  // nothing shown, nothing handed over
}

// A reload the user asks for is browsing, so the periodic update waits; a locked tab is
// not reloaded, and nothing is noted for it.
TEST_F(ShellCommandPartsTest, AReloadOfAWebPageIsBrowsingUnlessTheTabIsLocked) {
  view.address = text::J("http://example.jp/ポ表ソ.html");
  // The active tab is navigated to the page first, so both reloads apply to a web page.
  tabs.Navigate(tabs.ActiveView(), view.address, 0);
  commands->Run(C::kReload, CommandSource::kKey);
  commands->Run(C::kReloadAll, CommandSource::kMenu);
  // Each reload kind notes browsing once and reaches the view with its own word.
  EXPECT_EQ(rules, (std::vector<std::string>{"browsing", "browsing"}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"reload", "reload all"}));
  tabs.ToggleTabLock(tabs.ActiveIndex());
  commands->Run(C::kReload, CommandSource::kKey);
  // After the lock, neither record grows.
  EXPECT_EQ(rules.size(), 2u);
  EXPECT_EQ(view.calls.size(), 2u);
}

TEST_F(ShellCommandPartsTest, TheDeleteKeyDeletesTheSelectedNodeOnlyWhenTheQuestionIsAnswered) {
  // With DialogQues on, delete asks a question before acting, and each queued answer is used by
  // one press.
  settings.DialogQues = true;
  store::TTreeNodeExt* channel = ChannelWithItems("feed", 1);
  list.SelectNode(channel);
  dialogs.Answer(false);
  commands->Run(C::kDeleteNode, CommandSource::kKey);
  // A no leaves the channel in place.
  EXPECT_EQ(store.Tree().RootNode()->ChildCount(), 1u);
  dialogs.Answer(true);
  commands->Run(C::kDeleteNode, CommandSource::kKey);
  EXPECT_EQ(store.Tree().RootNode()->ChildCount(), 0u);
  // Both queued answers were taken, so each press asked exactly one question.
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
}

}  // namespace
}  // namespace app
