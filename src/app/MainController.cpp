// SPDX-License-Identifier: MIT
#include "app/MainController.h"

#include <algorithm>
#include <vector>

#include "app/SearchEngineReset.h"
#include "app/private/DefaultListOffer.h"
#include "platform/Ascii.h"
#include "present/HeadlineColumns.h"
#include "shell/navigation/BrowserSettings.h"
#include "store/LocalClock.h"
#include "store/journal/DataRepair.h"

namespace app {
namespace {

// Where the desktop serves the program's own pages and the files of system/.
const std::string kPageAddress = "plover://page/";

// The folders where a program named without a folder is looked for.
std::string SearchPath() {
  // The folders come from the process environment at each call; only when PATH is not set at all
  // do the three standard folders stand in.
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

// The current time as a local day number. The headline services get this function itself, so every
// call reads the clock afresh.
double LocalNow() {
  return store::LocalDayNumber(std::time(nullptr));
}

}  // namespace

// The members are built in their declaration order in the header, not in the order of this list.
// Several parts here (display_, pages_, headlines_) receive tabs_, which is declared later and not
// built yet at that point. Moving a member in the header changes what exists when each of these
// initialisers runs.
MainController::MainController(platform::EventLoop& loop, DataSession& session, const StartupState& startup,
                               MainViews views, const PartsMade& partsMade)
    : loop_(loop),
      session_(session),
      startup_(startup),
      views_(views),
      states_(session.Store(), &session.Journal()),
      searchCount_(loop, session.Store().Tree(), session.Settings()),
      editor_(states_, session.Dialogs(), searchCount_, views.TreeHost, views.Lock),
      query_(session.Settings()),
      styles_(session.Settings(), session.Dialogs(), web_, startup.ProgramFolder, session.DataFolder(),
              [this] { RenderSummaryAgain(); }),
      display_(tabs_, views.PageServer),
      pages_(MakePageServices()),
      headlines_(present::HeadlineServices{states_, editor_, session.Settings(), loop, session.Dialogs(), searchCount_,
                                           views.Headlines, pages_, tabs_, query_, views.Lock, LocalNow}),
      update_(loop, session, MakeUpdateFrontEnd(views)),
      commands_(MakeCommandServices()),
      otherBrowser_(update_.Launcher(), SearchPath()),
      tabs_(shell::BrowserTabsServices{session.Settings(), loop, session.Dialogs(), views.Tabs, views.TabsHost,
                                       commands_, offlineCopies_, otherBrowser_, session.DataFolder()}),
      scheduler_(loop, session.Settings(), MakeSchedulerHooks()),
      autoSave_(loop, session, [this] { return update_.Run().Running(); }),
      lifecycle_(loop, session, startup, views.Window, MakeLifecycleHooks()),
      desktop_(update_.Launcher(), SearchPath()),
      webTools_(WebToolsServices{
          session.Settings(), session.Dialogs(), tabs_, headlines_.List(), otherBrowser_, update_.Launcher(),
          views.Keys, session.DataFolder(), startup.ProgramFolder, SearchPath(),
          [this](const std::string& address) { return RunAddChannelDialog(address, nullptr, false, true); }}),
      settings_(SettingsAssembly::Parts{session, views.Lock, update_.Exceptions(), sync_, views.Layout, webTools_,
                                        startup.ProgramFolder},
                SettingsBridge::Parts{scheduler_, headlines_.List(), headlines_.Commands(), views.Headlines, sync_,
                                      searchCount_, [this] { settings_.SaveAll(); }}) {
  // The sync hooks are set only now, after every member is built. sync_ itself is built early, and
  // these lambdas reach registrar_, tabs_, pages_ and autoSave_.
  sync_.SetHooks(MakeSyncHooks());
  // The history file is read before the tabs are handed the history, so the tabs never see an
  // unloaded one.
  history_.Load();
  tabs_.SetHistory(&history_);
  // The default argument is an empty function, and then no parts are handed out.
  if (partsMade)
    partsMade(*this, MainParts{headlines_, tabs_, display_, styles_, editor_, keywordBox_, properties_, searchCount_,
                               otherBrowser_, sync_, webTools_});
}

// Members are destroyed in reverse declaration order: settings_ and webTools_ go first, and loop_,
// session_ and the other references are last.
MainController::~MainController() = default;

// Runs while pages_ is being initialised. styles_ is already built at that point, so its paths can
// be set here.
present::PageServices MainController::MakePageServices() {
  // The pages reach the program's images and styles through the desktop's page scheme.
  styles_.SetPaths(
      present::StylePaths{kPageAddress + "program/", kPageAddress + "system/", kPageAddress + "system/styles/"});
  const present::StylePaths& paths = styles_.Paths();
  present::PageServices services{session_.Settings(),
                                 styles_,
                                 display_,
                                 tabs_,
                                 states_,
                                 searchCount_,
                                 session_.Dialogs(),
                                 present::PageLocations{paths.ProgramPath, paths.SystemPath, paths.StylesPath}};
  // update_ is declared after pages_ and is not built while this runs. The lambda only reaches it
  // when it is called later.
  services.podhallInstalled = [this] { return update_.HandOver().PodhallInstalled(); };
  return services;
}

// Runs while commands_ is being initialised. At that point headlines_, pages_, display_ and
// update_ are already built, so their parts can be taken directly.
shell::PageCommandServices MainController::MakeCommandServices() {
  shell::PageCommandServices services{
      session_.Settings(), session_.Dialogs(), states_,        headlines_, pages_, display_,
      update_.Media(),     update_.HandOver(), views_.Commands};
  services.installStyle = [this](const std::string& address, bool shiftHeld) {
    return styles_.InstallStyleFromWeb(address, shiftHeld);
  };
  services.systemUrl = styles_.Paths().SystemPath;
  return services;
}

std::unique_ptr<PatternPreview> MainController::MakePatternPreview() {
  return std::make_unique<PatternPreview>(loop_, HttpPageFetch(session_.Settings()), update_.Exceptions());
}

// Runs while update_ is being initialised. sync_ is built by then, so its FTP part can be given by
// address.
UpdateFrontEnd MainController::MakeUpdateFrontEnd(const MainViews& views) {
  UpdateFrontEnd frontEnd{views.Run, views.Keys, session_.Dialogs(), views.Lock, MakeRunHooks()};
  // The same FTP object serves both as the pre-run step and as the sync target.
  frontEnd.FtpPreRun = &sync_.Ftp();
  frontEnd.Sync = &sync_.Ftp();
  // `firstNew` is the index of the first new item in the channel. fullText_ is built after
  // update_, which the lambda tolerates because it runs only when items arrive.
  frontEnd.ItemsArrived = [this](store::TSiteList& channel, size_t firstNew) {
    fullText_.NoteNewItems(channel, firstNew);
  };
  return frontEnd;
}

SyncHooks MainController::MakeSyncHooks() {
  SyncHooks hooks;
  // In account-list mode no node is passed, so the channel is registered under the root rather
  // than next to the run view's selection.
  hooks.Register = [this](const std::string& address, bool accountListMode) {
    return RunAddChannelDialog(address, accountListMode ? nullptr : views_.Run.SelectedNode(), accountListMode);
  };
  hooks.OpenAddress = [this](const std::string& address, bool newTab) {
    if (!newTab) {
      tabs_.Open(address);
      return;
    }
    // A new empty tab is opened first, and the address is then navigated in the view that call
    // returns.
    tabs_.Navigate(tabs_.OpenTab(std::string(), true, false), address, 0);
  };
  // The saved-search count is stopped before the node leaves the store and is restarted
  // afterwards. The auto-save is then told that the data changed.
  hooks.DeleteChannel = [this](store::TTreeNodeExt* node) {
    searchCount_.Stop();
    session_.Store().DeleteNode(node);
    searchCount_.Restart();
    autoSave_.NoteChange();
  };
  hooks.SiteAddress = [this](const store::TTreeNodeExt* node) {
    return pages_.Translate(node->Data()->Site.link, node->Data());
  };
  return hooks;
}

bool MainController::RunAddChannelDialog(const std::string& address, store::TTreeNodeExt* node, bool bloglinesMode,
                                         bool keywordMode) {
  // Without a host this returns false, the same answer a cancelled dialog gives.
  if (addChannelHost_ == nullptr) return false;
  AddChannelServices services{session_.Settings(), session_.Store(), session_.Dialogs(), registrar_.Registration(),
                              searchCount_,        *addChannelHost_, views_.Lock};
  services.CheckOffline = [this](bool ask) { return update_.Run().CheckOffline(ask); };
  services.PeriodicTimer = [this](bool enable) { scheduler_.SetPeriodicTimer(enable); };
  services.FoundFeeds = [this] { return tabs_.ActiveFoundFeeds(); };
  services.PodhallInstalled = [this] { return update_.HandOver().PodhallInstalled(); };
  services.Presets = &sync_;
  const bool registered = AddChannelDialog(services).Run(address, node, bloglinesMode, keywordMode);
  // Sync is told only of a successful registration, and receives the first channel the registrar
  // recorded.
  if (registered) sync_.Registered(registrar_.Registration().FirstChannel());
  return registered;
}

bool MainController::AddChannel(const std::string& address) {
  return RunAddChannelDialog(address, nullptr);
}

bool MainController::AddChannelCommand() {
  // Stays empty when the active tab found no feed or only separator entries; the dialog then opens
  // with an empty address.
  std::string first;
  for (const std::string& feed : tabs_.ActiveFoundFeeds()) {
    if (feed != shell::kFoundFeedSeparator) {
      first = feed;
      break;
    }
  }
  return RunAddChannelDialog(first, views_.Run.SelectedNode());
}

bool MainController::DropOnTree(const std::string& dropped, bool file, store::TTreeNodeExt* node) {
  store::TTreeNodeExt* root = session_.Tree().RootNode();
  // The drop target only decides whether the drop counts. Where the channel is registered comes
  // from the run view's selected node below.
  if (node == nullptr || !node->IsSameOrBelow(root)) return false;
  // Text is cut at the first NUL character; "a\0b" gives "a". Without one, find returns npos and
  // the whole text is kept.
  std::string address = dropped.substr(0, dropped.find('\0'));
  if (file && platform::EndsWithAsciiNoCase(address, ".url")) {
    // The ".url" suffix is matched case-insensitively. When the shortcut yields no target, its
    // file name stays the address.
    if (std::optional<std::string> target = ReadInternetShortcut(address)) address = *target;
  }
  if (!RunAddChannelDialog(address, views_.Run.SelectedNode())) return false;
  // After a registration, the selected node's list is built again so that the new channel's rows
  // appear.
  headlines_.List().ShowNode(headlines_.List().SelectedNode(), true);
  return true;
}

// Three cases. In view mode the whole view page is rendered. Otherwise, the summary page needs a
// focused row and exactly one selected row; two selected rows give the node's message page
// instead.
void MainController::RenderSummaryAgain() {
  if (session_.Settings().FormViewMode == kViewMode) {
    pages_.RenderViewPage(headlines_.List().Page());
    return;
  }
  const int row = headlines_.List().Selection().Focused();
  if (row >= 0 && headlines_.List().Selection().Count() == 1) {
    pages_.RenderSummaryPage(*headlines_.List().Item(static_cast<size_t>(row)));
  } else {
    pages_.RenderMessagePage(headlines_.List().SelectedNode());
  }
}

fetch::UpdateRunHooks MainController::MakeRunHooks() {
  fetch::UpdateRunHooks hooks;
  // Both the update run and the scheduler (MakeSchedulerHooks) save through the lifecycle with the
  // same three false flags.
  hooks.SaveEverything = [this] { lifecycle_.SaveEverything(false, false, false); };
  hooks.StopSearchCount = [this] { searchCount_.Stop(); };
  hooks.RestartSearchCount = [this] { searchCount_.Restart(); };
  hooks.PeriodicTimer = [this](bool enable) { scheduler_.SetPeriodicTimer(enable); };
  hooks.RunEnded = [this] {
    // A count the run stopped is owed a fresh one even when the run changed nothing.
    if (searchCount_.Interrupted()) searchCount_.Restart();
    autoSave_.RunEnded();
    fullText_.RunEnded();
    siteIcons_.RunEnded();
    // The run put back the status text it found; the tree may have changed since.
    headlines_.Status().Show();
    lifecycle_.UpdateRunEnded();
  };
  return hooks;
}

fetch::SchedulerHooks MainController::MakeSchedulerHooks() {
  fetch::SchedulerHooks hooks;
  hooks.StartRun = [this](fetch::RunSender sender) { update_.Run().SB_NewClick(sender); };
  hooks.RestartSearchCount = [this] { searchCount_.Restart(); };
  hooks.SaveEverything = [this] { lifecycle_.SaveEverything(false, false, false); };
  hooks.Minimised = [this] { return views_.Run.Minimised(); };
  return hooks;
}

// Each hook defers to a member through `this`. The lifecycle is built before webTools_, settings_
// and others these lambdas use, so none may run during construction.
LifecycleHooks MainController::MakeLifecycleHooks() {
  LifecycleHooks hooks;
  hooks.LoadCustomLists = [this] { webTools_.ReadLists(); };
  // The lists in memory take the built-in engines (the next save writes them), and the
  // file has them at once.
  hooks.ReplaceSearchEngines = [this] {
    ResetSearchEngineList(session_.DataFolder());
    webTools_.ReplaceEngines();
  };
  hooks.LoadExceptionList = [this] { update_.LoadExceptionList(); };
  // Store loaded, auto-save armed and count restarted, in that order; headlines learn of the data
  // before anything else reacts.
  hooks.DataLoaded = [this] {
    headlines_.SetStoreLoaded(true);
    autoSave_.Arm();
    // The saved searches are counted for the data just loaded (the start-up selection
    // may come before anything else restarts the count).
    searchCount_.Restart();
  };
  hooks.StartupFinished = [this] { headlines_.SetStartupFinished(true); };
  hooks.OfferDefaultList = [this] {
    if (OfferDefaultList(session_)) searchCount_.Restart();
  };
  hooks.StartupUpdateDecision = [this] {
    // The scheduler decides from whether the program started at logon and whether the journal left
    // a repair update pending. Only its RunStarted flag reaches the lifecycle.
    return scheduler_.DecideAtStartup(startup_.StartedAtLogon, session_.Journal().RepairUpdatePending()).RunStarted;
  };
  hooks.SaveAllSettings = [this] { settings_.SaveAll(); };
  hooks.CancelFetches = [this] { update_.Run().Cancel(); };
  hooks.ApplyLeaveRule = [this] { headlines_.Commands().LeaveNode(nullptr); };
  hooks.RestoreTabs = [this] {
    const settings::Settings& values = session_.Settings();
    // A start page, when the settings give one for the current view mode, is navigated in the
    // active view before the saved tabs come back.
    if (const auto page = shell::StartPage(values, settings::ViewModeOf(values.FormViewMode))) {
      tabs_.Navigate(tabs_.ActiveView(), *page, 0);
    }
    tabs_.RestoreTabs();
  };
  hooks.SaveTabs = [this] {
    tabs_.SaveTabs();
    // The history is flushed together with the tabs, so the two files are written at the same
    // time.
    history_.Flush();
  };
  hooks.FtpSyncSave = [this] { sync_.Ftp().FtpSyncSave(); };
  hooks.EndSyncTransfers = [this] { sync_.Ftp().EndTransfers(); };
  // Auto-save is disarmed first, so no save starts while the list and the count are being marked
  // as shutting down.
  hooks.MarkListClosing = [this] {
    autoSave_.Disarm();
    headlines_.SetShuttingDown(true);
    searchCount_.SetShuttingDown(true);
  };
  hooks.StopSearchCount = [this] { searchCount_.Stop(); };
  hooks.Minimised = [this] { return views_.Run.Minimised(); };
  hooks.PurgeOfflineCopies = [this] {
    shell::PurgeOfflineCopies(session_.Settings(), session_.Store(), session_.DataFolder(), std::time(nullptr));
  };
  hooks.EmptyOfflineQueues = [this] {
    saver_.Close();
    fullText_.Close();
  };
  return hooks;
}

void MainController::Start() {
  // The pages get the headline assembly here rather than at construction, because pages_ is built
  // before headlines_.
  pages_.SetHeadlines(&headlines_);
  properties_.SetAppliedHook([this] { autoSave_.NoteChange(); });
  properties_.SetMediaProgramCheck([this] { return update_.HandOver().PodhallInstalled(); });
  // A search item with a new caption is listed again when it is the one shown.
  searchCount_.SetCaptionRefresh([this](store::TTreeNodeExt* node) {
    if (headlines_.List().SelectedNode() != node) return;
    // The list of the new query, and the headline page under the new caption.
    headlines_.List().ShowNode(node, false);
    RenderSummaryAgain();
  });
  // The first tab, on the summary, exists before the window's life begins.
  tabs_.Start();
  lifecycle_.FormCreate();
  keywordBox_.LoadHistory();
  // The settings are loaded now: the tab row and the views follow them.
  tabs_.ApplySettings();
  // Marking the window ready comes last, after the settings are applied to the tabs and views.
  headlines_.SetWindowReady(true);
}

bool MainController::OpenSettings() {
  return settings_.Open();
}

void MainController::ToggleStartup() {
  settings_.ToggleStartup();
}

std::unique_ptr<ShellCommands> MainController::MakeShellCommands(shell::Favourites& favourites,
                                                                 ShellCommandView& view) {
  ShellCommandParts parts{session_.Settings(),
                          session_.Dialogs(),
                          session_.DataFolder(),
                          styles_.Paths().SystemPath,
                          tabs_,
                          headlines_,
                          pages_,
                          editor_,
                          otherBrowser_};
  // Each command reaches back into this controller, so the ShellCommands object must not outlive
  // it.
  parts.SwitchViewMode = [this](int mode) { SwitchViewMode(mode); };
  parts.AddChannel = [this] { AddChannelCommand(); };
  parts.UpdateAll = [this](fetch::RunSender sender) { UpdateAll(sender); };
  parts.UpdateSelection = [this](fetch::SelectionMode mode) { UpdateSelection(mode); };
  parts.RenderSummaryAgain = [this] { RenderSummaryAgain(); };
  return std::make_unique<ShellCommands>(std::move(parts), favourites, view);
}

bool MainController::ResetHistories(const std::function<void()>& clearAddressBox) {
  return keywordBox_.ResetHistories(session_.Dialogs(), clearAddressBox, [this] { webTools_.ClearSearchHistory(); });
}

void MainController::UpdateSelection(fetch::SelectionMode mode) {
  update_.Run().UpdateSelection(mode, headlines_.List().SelectedNode());
}

void MainController::TreeSelectionChanged(store::TTreeNodeExt* node) {
  headlines_.List().SelectNode(node);
}

void MainController::SwitchViewMode(int requested) {
  // The mode lives in the settings and is changed there in place, so it is saved with them.
  int& mode = session_.Settings().FormViewMode;
  const int oldMode = mode;
  const int newMode = static_cast<int>(ToggledViewMode(settings::ViewModeOf(oldMode), settings::ViewModeOf(requested)));
  // When the toggle resolves to the mode already set, nothing is applied, the list is not rebuilt
  // and the link buttons stay as they are.
  if (newMode == oldMode) return;
  mode = newMode;
  // The views switch using both the old and the new mode. The list is then shown again for the
  // selected node under the new mode.
  views_.Modes.ApplyViewMode(oldMode, newMode);
  headlines_.List().ShowNode(headlines_.List().SelectedNode(), true);
  webTools_.UpdateLinkButtons();
}

store::RepairContext MainController::MakeRepairContext() {
  // The context holds references to the session's parts and the repair window, so a fresh one is
  // built for each command.
  return store::RepairContext{session_.DataFolder(), session_.Dialogs(), session_.Store(),
                              session_.DataFile(),   session_.Journal(), repairWindow_};
}

bool MainController::RepairAvailable() const {
  // Repair is refused while an update run is in progress, whatever the data folder says.
  return !update_.Run().Running() && store::RepairMenuOpened(session_.DataFolder());
}

void MainController::RepairFromBackups() {
  store::RepairContext context = MakeRepairContext();
  store::RepairFromBackups(context);
}

void MainController::RepairFromChosenBackup() {
  store::RepairContext context = MakeRepairContext();
  store::RepairFromChosenBackup(context);
}

bool MainController::CloseRequested() {
  // The close query runs first. Only FormClose decides the answer: true when the program ends,
  // false when the window only goes to the notification area.
  lifecycle_.FormCloseQuery();
  return lifecycle_.FormClose();
}

}  // namespace app
