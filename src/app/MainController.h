// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "app/AddChannelDialog.h"
#include "app/ChannelProperties.h"
#include "app/ChannelRegistrar.h"
#include "app/CurrentSettingsWeb.h"
#include "app/DataAutoSave.h"
#include "app/DataSession.h"
#include "app/FullTextWindow.h"
#include "app/KeywordBox.h"
#include "app/MainLifecycle.h"
#include "app/MainWindowView.h"
#include "app/OfflineWindow.h"
#include "app/PatternPreview.h"
#include "app/RegistrationWindow.h"
#include "app/RepairWindow.h"
#include "app/SettingsAssembly.h"
#include "app/SettingsDialog.h"
#include "app/ShellCommands.h"
#include "app/SiteIconUpkeep.h"
#include "app/Startup.h"
#include "app/SyncCommands.h"
#include "app/UpdateAssembly.h"
#include "app/ViewModes.h"
#include "app/WebTools.h"
#include "fetch/ModifierKeys.h"
#include "fetch/UpdateRun.h"
#include "fetch/UpdateRunView.h"
#include "fetch/UpdateScheduler.h"
#include "platform/EventLoop.h"
#include "platform/UiLock.h"
#include "present/HeadlineAssembly.h"
#include "present/KeywordListQuery.h"
#include "present/Styles.h"
#include "present/SummaryPages.h"
#include "search/SearchCount.h"
#include "settings/SaveAllHost.h"
#include "shell/navigation/SummaryDisplay.h"
#include "shell/offline/ArchiveComposer.h"
#include "shell/offline/OfflineCommands.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/offline/OfflineSaver.h"
#include "shell/pages/HeadlinePageCommands.h"
#include "shell/reading/FullTextFetch.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tabs/BrowsingHistory.h"
#include "shell/tools/DesktopOpener.h"
#include "shell/tools/MediaCommands.h"
#include "shell/tools/OtherBrowser.h"
#include "store/ItemStates.h"
#include "store/LocalClock.h"
#include "store/SearchCountControl.h"
#include "store/TreeEditor.h"
#include "store/journal/DataRepair.h"

namespace app {

// The window's parts as the controllers see them. The desktop program implements them
// with its widgets; tests record what they are asked.
struct MainViews {
  MainWindowView& Window;
  fetch::UpdateRunView& Run;
  present::HeadlineView& Headlines;
  shell::BrowserTabsView& Tabs;
  shell::BrowserTabsHost& TabsHost;
  shell::SummaryPageServer& PageServer;
  shell::PageCommandsHost& Commands;
  store::TreeEditHost& TreeHost;
  fetch::ModifierKeys& Keys;
  ViewModeView& Modes;
  settings::SaveAllHost& Layout;
  // Held while an update run or a dialog has the window: the tree editor, the headline
  // list, the update run and the registration dialog all ask this one lock.
  const platform::UiLock& Lock;
};

// The rules the window's widgets work with. The controller hands them to the window once,
// when it has made them: each widget keeps the references it uses for as long as the
// controller lives, instead of reaching through the controller for them.
struct MainParts {
  present::HeadlineAssembly& Headlines;
  shell::BrowserTabs& Tabs;
  present::PageDisplay& Display;
  present::Styles& Styles;
  store::TreeEditor& Editor;
  KeywordBox& Keywords;
  ChannelProperties& Properties;
  store::SearchCountControl& SearchCount;
  shell::OtherBrowser& OtherBrowser;
  SyncCommands& Sync;
  WebTools& Tools;
};

// The rules behind the main window, wired together: the data session, the main window's
// lifecycle, the update run and its scheduling, the headline list, the item states and
// the tree editor. The window only forwards the user's actions here and shows what the
// parts tell it through its views.
class MainController {
 public:
  // `partsMade` is called at the end of the construction with the controller and its
  // parts, so that the window can give its widgets what they work with.
  using PartsMade = std::function<void(MainController& controller, const MainParts& parts)>;
  MainController(platform::EventLoop& loop, DataSession& session, const StartupState& startup, MainViews views,
                 const PartsMade& partsMade = {});
  MainController(const MainController&) = delete;
  MainController& operator=(const MainController&) = delete;
  ~MainController();

  // The window was created: the lifecycle takes over (first show, start-up timer, data).
  void Start();

  // The update button and the menus ("更新", "全て更新"): a full run, or the cancel of the
  // one in progress.
  void UpdateAll(fetch::RunSender sender) { update_.Run().SB_NewClick(sender); }
  // The selected update, stop and resume of the channels under the selected node.
  void UpdateSelection(fetch::SelectionMode mode);

  // The tree's selection moved: the leave rule, then the new node's headlines.
  void TreeSelectionChanged(store::TTreeNodeExt* node);

  // The window's close button: true when the program ends, false when the window only went
  // into the notification area.
  bool CloseRequested();
  // "終了(&X)" of the notification area's menu, or the end of the desktop session.
  void EndProgram() { lifecycle_.Mn_TrayEndClick(); }

  // The mode buttons: list, browser or view mode on, or back to standard mode.
  void SwitchViewMode(int requested);

  // The summary page once more, e.g. with another style: the current view-mode page, the
  // selected headline, or the selected node's message.
  void RenderSummaryAgain();

  // The submenu "データの修復(&B)": whether its commands may run, and the two commands.
  bool RepairAvailable() const;
  void RepairFromBackups();
  void RepairFromChosenBackup();

  void PowerSuspend() { scheduler_.PowerSuspend(); }
  void PowerResume() { scheduler_.PowerResume(); }
  // Browsing in the embedded browser postpones the periodic update.
  void BrowsingActivity() { scheduler_.NoteActivity(); }

  // Offline copies and scraps: the composer that makes the archives (the window's
  // off-screen page), the commands of the menus and the enclosure commands.
  void SetArchiveComposer(shell::ArchiveComposer* composer) { saver_.SetComposer(composer); }
  shell::OfflineCommands& Offline() { return offlineCommands_; }
  shell::OfflineSaver& Saver() { return saver_; }
  shell::MediaCommands& Media() { return mediaCommands_; }

  // The full text of the channels that fetch it: the extractor that reads the articles
  // (the window's off-screen page).
  void SetArticleExtractor(shell::ArticleExtractor* extractor) { fullText_.SetExtractor(extractor); }
  shell::FullTextFetch& FullText() { return fullText_; }
  // The site icons of the tree and the tabs.
  SiteIconUpkeep& SiteIcons() { return siteIcons_; }

  // A preview of an HTML-to-feed pattern for the registration dialog or the property
  // panel: it reads pages with the current network settings and the data folder's list
  // of sites whose pages are cleaned first.
  std::unique_ptr<PatternPreview> MakePatternPreview();
  // The commands of keys, mouse buttons and menus over the controller's parts, for the
  // window's favourites and its view of the commands.
  std::unique_ptr<ShellCommands> MakeShellCommands(shell::Favourites& favourites, ShellCommandView& view);

  // The parts as tests look at them; the window is handed what it needs at construction.
  MainLifecycle& Lifecycle() { return lifecycle_; }
  fetch::UpdateRun& Run() { return update_.Run(); }
  present::HeadlineAssembly& Headlines() { return headlines_; }
  shell::BrowserTabs& Tabs() { return tabs_; }
  // The pages the tabs showed (history.txt), read when the controller is made.
  shell::BrowsingHistory& History() { return history_; }
  store::TreeEditor& Editor() { return editor_; }
  ChannelProperties& Properties() { return properties_; }
  WebTools& Tools() { return webTools_; }
  DataSession& Session() { return session_; }
  present::SummaryPages& Pages() { return pages_; }
  present::Styles& Styles() { return styles_; }
  // The address in the other browser (the desktop's).
  bool OpenInOtherBrowser(const std::string& address) { return otherBrowser_.Open(address); }
  SyncCommands& Sync() { return sync_; }

  // Registering channels. The window supplies the registration form and the rest of what
  // the dialog needs of it; without it no dialog opens.
  void SetAddChannelHost(AddChannelHost* host) { addChannelHost_ = host; }
  // The dialog for an address (a "feed:" link, a feed the page announced): registered
  // under the root. True when a channel was registered.
  bool AddChannel(const std::string& address);
  // The add command: the dialog with the first feed the active tab found, registering
  // next to the selected node.
  bool AddChannelCommand();
  // Text or a file dropped on the tree over `node`: the dialog with that address. Only
  // drops on the user's tree count. `file` is a file name; an Internet shortcut gives the
  // address it points to.
  bool DropOnTree(const std::string& dropped, bool file, store::TTreeNodeExt* node);

  // The settings dialog. The window supplies its dialog and its own part of what the
  // dialog's OK applies; without it no dialog opens.
  void SetSettingsWindow(SettingsWindow* window) { settings_.SetWindow(window); }
  // Mn_EnvClick: true when the dialog closed with OK.
  bool OpenSettings();
  // "スタートアップに登録/解除".
  void ToggleStartup();
  // "アドレス/検索バーの履歴のリセット(&D)...": after its question, the address history (the
  // window's box through `clearAddressBox`), the web-search history and the keyword
  // history are emptied. True when they were.
  bool ResetHistories(const std::function<void()>& clearAddressBox);
  fetch::UpdateScheduler& Scheduler() { return scheduler_; }

 private:
  LifecycleHooks MakeLifecycleHooks();
  fetch::UpdateRunHooks MakeRunHooks();
  fetch::SchedulerHooks MakeSchedulerHooks();
  store::RepairContext MakeRepairContext();
  present::PageServices MakePageServices();
  shell::PageCommandServices MakeCommandServices();
  bool RunAddChannelDialog(const std::string& address, store::TTreeNodeExt* node, bool bloglinesMode = false,
                           bool keywordMode = false);
  UpdateFrontEnd MakeUpdateFrontEnd(const MainViews& views);
  SyncHooks MakeSyncHooks();

  platform::EventLoop& loop_;
  DataSession& session_;
  const StartupState& startup_;
  MainViews views_;
  store::ItemStateContext states_;
  search::SearchCount searchCount_;
  store::TreeEditor editor_;
  present::KeywordListQuery query_;
  CurrentSettingsWeb web_{session_.Settings()};
  // The synchronisation list of this run and the panel beside the tree.
  SyncCommands sync_{loop_, session_, web_};
  present::Styles styles_;
  shell::SummaryDisplay display_;
  present::SummaryPages pages_;
  present::HeadlineAssembly headlines_;
  KeywordBox keywordBox_{session_.Settings(), headlines_};
  // The update run and the parts it shares with the page commands and registration.
  UpdateAssembly update_;
  shell::HeadlinePageCommands commands_;
  shell::OtherBrowser otherBrowser_;
  shell::OfflineCopies offlineCopies_{session_.DataFolder()};
  // Before the tabs, which report to it, so that it outlives them.
  shell::BrowsingHistory history_{shell::BrowsingHistoryServices{
      loop_, session_.Dialogs(), tabs_, session_.DataFolder(), [] { return std::time(nullptr); }}};
  shell::BrowserTabs tabs_;
  fetch::UpdateScheduler scheduler_;
  DataAutoSave autoSave_;
  MainLifecycle lifecycle_;
  RepairWindow repairWindow_{session_, views_.Window, searchCount_};
  RegistrationWindow registrationWindow_{views_.Run, views_.Headlines};
  ChannelRegistrar registrar_{
      session_, RegistrarParts{session_.Dialogs(), web_, registrationWindow_, &update_.Html(), &update_.Media(),
                               &update_.HandOver(), &sync_.Ftp(), &sync_.Ftp()}};
  ChannelProperties properties_{session_.Settings(), session_.Store(), session_.Dialogs(), session_.Xml(), web_};
  AddChannelHost* addChannelHost_ = nullptr;
  OfflineWindow offlineWindow_{views_.Run, views_.Lock, headlines_.List(), headlines_.Status(), commands_};
  shell::OfflineSaver saver_{shell::OfflineServices{session_.Settings(), session_.Store(), loop_, offlineWindow_,
                                                    session_.DataFolder(), [] { return std::time(nullptr); },
                                                    shell::ProcessEnvironment()}};
  SiteIconUpkeep siteIcons_{loop_, session_.Store().Tree(), session_.Settings(), session_.DataFolder()};
  FullTextWindow fullTextWindow_{views_.Run,          views_.Lock,         headlines_.List(),
                                 headlines_.Status(), session_.Settings(), [this] { RenderSummaryAgain(); }};
  shell::FullTextFetch fullText_{shell::FullTextServices{session_.Settings(), session_.Store(), loop_, fullTextWindow_,
                                                         [] { return store::LocalDayNumber(std::time(nullptr)); }}};
  shell::DesktopOpener desktop_;
  shell::OfflineCommands offlineCommands_{
      shell::OfflineCommandServices{session_.Settings(), session_.Dialogs(), session_.Store(), headlines_.List(), tabs_,
                                    saver_, desktop_, session_.DataFolder(), shell::ProcessEnvironment()}};
  shell::MediaCommands mediaCommands_{
      shell::MediaServices{session_.Settings(), update_.Media(), update_.HandOver(), desktop_}};
  WebTools webTools_;
  SettingsAssembly settings_;
};

}  // namespace app
