// SPDX-License-Identifier: MIT
#include "app/main/MainController.h"

#include <ctime>

#include "app/main/RepairWindow.h"
#include "app/session/private/DefaultListOffer.h"
#include "app/settings/SearchEngineReset.h"
#include "shell/navigation/BrowserSettings.h"

namespace app {

// Each part gets the session, the loop and the views it needs, plus references to parts listed
// before it; commands_ is handed to browser_ as a reference before it is built, as Parts::Commands
// allows. The lambdas given here capture this and reach scheduler_, update_, reading_ and
// settings_ only when called, after construction has finished. MakeUpdateFrontEnd and
// MakeCommandServices run while members are still being built, so they may only touch parts
// already made.
MainController::MainController(platform::EventLoop& loop, DataSession& session, const StartupState& startup,
                               MainViews views, const PartsMade& partsMade)
    : session_(session),
      views_(views),
      web_(session.Settings()),
      sync_(loop, session, web_),
      update_(loop, session, MakeUpdateFrontEnd(views)),
      browser_(BrowserAssembly::Parts{session.Settings(), loop, session.Dialogs(), session.Tree(), session.DataFolder(),
                                      views.Tabs, views.TabsHost, views.PageServer, commands_, update_.Launcher(),
                                      // Browsing in the tabs postpones the periodic update.
                                      [this] { scheduler_.NoteActivity(); }}),
      reading_(ReadingAssembly::Parts{loop, session, web_, views.Headlines, views.TreeHost, views.Lock, browser_.Tabs(),
                                      browser_.Display(), update_.HandOver(), startup.ProgramFolder}),
      commands_(MakeCommandServices()),
      scheduler_(loop, session.Settings(), MakeSchedulerHooks()),
      autoSave_(loop, session, [this] { return update_.Run().Running(); }),
      lifecycle_(loop, session, startup, views.Window, MakeLifecycleHooks(startup.StartedAtLogon)),
      registration_(RegistrationAssembly::Parts{loop, session, web_, views.Run, views.Headlines, views.Lock, update_,
                                                sync_, reading_.SearchCount(), reading_.List(), browser_.Tabs(),
                                                scheduler_, [this] { reading_.ReloadList(); }}),
      offline_(OfflineAssembly::Parts{loop, session, views.Run, views.Lock, reading_.Headlines(), commands_,
                                      browser_.Tabs(), browser_.Desktop(), update_,
                                      [this] { reading_.RenderSummaryAgain(); }}),
      webTools_(WebToolsServices{
          session.Settings(), session.Dialogs(), browser_.Tabs(), reading_.List(), browser_.OtherBrowser(),
          update_.Launcher(), views.Keys, session.DataFolder(), startup.ProgramFolder, ProgramSearchPath(),
          [this](const std::string& address) { return registration_.Run(address, nullptr, false, true); }}),
      settings_(SettingsAssembly::Parts{session, views.Lock, update_.Exceptions(), sync_, views.Layout, webTools_,
                                        startup.ProgramFolder},
                SettingsBridge::Parts{scheduler_, reading_.List(), reading_.Headlines().Commands(), views.Headlines,
                                      sync_, reading_.SearchCount(), [this] { settings_.SaveAll(); }}) {
  // Set only now because these hooks reach registration_, browser_, reading_ and autoSave_, which
  // are built after sync_.
  sync_.SetHooks(MakeSyncHooks());
  // The optional callback gets the controller and its parts once, after everything is wired.
  if (partsMade) partsMade(*this, Parts());
}

MainController::~MainController() = default;

// Built anew on each call by asking each assembly for its part.
MainParts MainController::Parts() {
  return MainParts{reading_.Headlines(),
                   browser_.Tabs(),
                   browser_.Display(),
                   reading_.Styles(),
                   reading_.Editor(),
                   reading_.Keywords(),
                   registration_.Properties(),
                   reading_.SearchCount(),
                   browser_.OtherBrowser(),
                   sync_,
                   webTools_,
                   browser_.History(),
                   browser_.SiteIcons(),
                   offline_,
                   registration_,
                   settings_};
}

// Called while commands_ is being built, so it uses only the session, reading_, browser_, update_
// and views_, all listed before it.
shell::PageCommandServices MainController::MakeCommandServices() {
  present::Styles& styles = reading_.Styles();
  shell::PageCommandServices services{session_.Settings(),  session_.Dialogs(), reading_.States(),
                                      reading_.Headlines(), reading_.Pages(),   browser_.Display(),
                                      update_.Media(),      update_.HandOver(), views_.Commands};
  // Captures the Styles object rather than this, so the call goes straight to reading_'s styles.
  services.installStyle = [&styles](const std::string& address, bool shiftHeld) {
    return styles.InstallStyleFromWeb(address, shiftHeld);
  };
  // systemUrl is the same SystemPath the shell commands receive.
  services.systemUrl = styles.Paths().SystemPath;
  return services;
}

// Called while update_ is being built; sync_ is listed before update_, so its Ftp object exists
// and serves as both the pre-run hook and the sync hook.
UpdateFrontEnd MainController::MakeUpdateFrontEnd(const MainViews& views) {
  UpdateFrontEnd frontEnd{views.Run, views.Keys, session_.Dialogs(), views.Lock, MakeRunHooks()};
  frontEnd.FtpPreRun = &sync_.Ftp();
  frontEnd.Sync = &sync_.Ftp();
  // offline_ is built after update_, so this works only for runs that start once construction is
  // over.
  frontEnd.ItemsArrived = [this](store::TSiteList& channel, size_t firstNew) {
    offline_.FullText().NoteNewItems(channel, firstNew);
  };
  return frontEnd;
}

SyncHooks MainController::MakeSyncHooks() {
  SyncHooks hooks;
  hooks.Register = [this](const std::string& address, bool accountListMode) {
    // In account-list mode the channel is registered with no node; otherwise it goes under the
    // node selected in the run view.
    return registration_.Run(address, accountListMode ? nullptr : views_.Run.SelectedNode(), accountListMode);
  };
  hooks.OpenAddress = [this](const std::string& address, bool newTab) {
    shell::BrowserTabs& tabs = browser_.Tabs();
    if (!newTab) {
      tabs.Open(address);
      return;
    }
    // A new tab is opened empty and then navigated, instead of the address being opened in the
    // current tab.
    tabs.Navigate(tabs.OpenTab(std::string()), address, 0);
  };
  hooks.DeleteChannel = [this](store::TTreeNodeExt* node) {
    // The search count is stopped before the node is deleted and restarted after, and autosave
    // notes the change.
    reading_.SearchCount().Stop();
    session_.Store().DeleteNode(node);
    reading_.SearchCount().Restart();
    autoSave_.NoteChange();
  };
  hooks.SiteAddress = [this](const store::TTreeNodeExt* node) {
    // The node must have data; its site link goes through the page translator together with that
    // data.
    return reading_.Pages().Translate(node->Data()->Site.link, node->Data());
  };
  return hooks;
}

// The returned commands take the parts by move; their callbacks capture this and route back to the
// controller's own methods.
std::unique_ptr<ShellCommands> MainController::MakeShellCommands(shell::Favourites& favourites,
                                                                 ShellCommandView& view) {
  ShellCommandParts parts{
      session_.Settings(),    session_.Dialogs(),   session_.DataFolder(), reading_.Styles().Paths().SystemPath,
      browser_.Tabs(),        reading_.Headlines(), reading_.Pages(),      reading_.Editor(),
      browser_.OtherBrowser()};
  parts.SwitchViewMode = [this](settings::ViewMode mode) { SwitchViewMode(mode); };
  parts.AddChannel = [this] { registration_.AddChannelCommand(); };
  parts.UpdateAll = [this](fetch::RunSender sender) { UpdateAll(sender); };
  parts.UpdateSelection = [this](fetch::SelectionMode mode) { UpdateSelection(mode); };
  parts.RenderSummaryAgain = [this] { RenderSummaryAgain(); };
  return std::make_unique<ShellCommands>(std::move(parts), favourites, view);
}

// Built during update_'s construction; every hook captures this and reaches lifecycle_, scheduler_
// and the assemblies only when a run calls it.
fetch::UpdateRunHooks MainController::MakeRunHooks() {
  fetch::UpdateRunHooks hooks;
  hooks.SaveEverything = [this] { lifecycle_.SaveEverything(SaveOccasion::kQuiet); };
  hooks.StopSearchCount = [this] { reading_.SearchCount().Stop(); };
  hooks.RestartSearchCount = [this] { reading_.SearchCount().Restart(); };
  hooks.PeriodicTimer = [this](bool enable) { scheduler_.SetPeriodicTimer(enable); };
  hooks.RunEnded = [this] {
    search::SearchCount& searchCount = reading_.SearchCount();
    // A count the run stopped is owed a fresh one even when the run changed nothing.
    if (searchCount.Interrupted()) searchCount.Restart();
    // Autosave, full-text fetching and site icons each hear of the run's end before the status is
    // redrawn, and the lifecycle is told last.
    autoSave_.RunEnded();
    offline_.FullText().RunEnded();
    browser_.SiteIcons().RunEnded();
    // The run put back the status text it found; the tree may have changed since.
    reading_.Headlines().Status().Show();
    lifecycle_.UpdateRunEnded();
  };
  hooks.ItemsChanged = [this] { reading_.ReloadList(); };
  return hooks;
}

fetch::SchedulerHooks MainController::MakeSchedulerHooks() {
  fetch::SchedulerHooks hooks;
  // A scheduled run starts through the same entry as the update button, carrying who asked for it.
  hooks.StartRun = [this](fetch::RunSender sender) { update_.Run().SB_NewClick(sender); };
  hooks.RestartSearchCount = [this] { reading_.SearchCount().Restart(); };
  hooks.SaveEverything = [this] { lifecycle_.SaveEverything(SaveOccasion::kQuiet); };
  hooks.Minimised = [this] { return views_.Run.Minimised(); };
  return hooks;
}

// startedAtLogon is copied into the startup-decision hook, because the hook is called after this
// function returns.
LifecycleHooks MainController::MakeLifecycleHooks(bool startedAtLogon) {
  LifecycleHooks hooks;
  hooks.LoadCustomLists = [this] { webTools_.ReadLists(); };
  // The lists in memory take the built-in engines (the next save writes them), and the
  // file has them at once.
  hooks.ReplaceSearchEngines = [this] {
    ResetSearchEngineList(session_.DataFolder());
    webTools_.ReplaceEngines();
  };
  hooks.LoadExceptionList = [this] { update_.LoadExceptionList(); };
  hooks.DataLoaded = [this] {
    reading_.Headlines().SetStoreLoaded(true);
    // Autosave is armed only once the data has loaded, and MarkListClosing disarms it again.
    autoSave_.Arm();
    // The saved searches are counted for the data just loaded (the start-up selection
    // may come before anything else restarts the count).
    reading_.SearchCount().Restart();
  };
  hooks.StartupFinished = [this] { reading_.Headlines().SetStartupFinished(true); };
  hooks.OfferDefaultList = [this] {
    if (OfferDefaultList(session_)) reading_.SearchCount().Restart();
  };
  hooks.StartupUpdateDecision = [this, startedAtLogon] {
    // The scheduler decides from the logon flag and from whether the journal has a repair update
    // pending; only whether a run started is returned.
    return scheduler_.DecideAtStartup(startedAtLogon, session_.Journal().RepairUpdatePending()).RunStarted;
  };
  hooks.SaveAllSettings = [this] { settings_.SaveAll(); };
  hooks.CancelFetches = [this] { update_.Run().Cancel(); };
  hooks.ApplyLeaveRule = [this] { reading_.Headlines().Commands().LeaveNode(nullptr); };
  hooks.RestoreTabs = [this] {
    const settings::Settings& values = session_.Settings();
    shell::BrowserTabs& tabs = browser_.Tabs();
    // When the settings give a start page for the current view mode, it is loaded into the active
    // tab first, and then the saved tabs are restored.
    if (const auto page = shell::StartPage(values, values.FormViewMode)) {
      tabs.Navigate(tabs.ActiveView(), *page, 0);
    }
    tabs.RestoreTabs();
  };
  hooks.SaveTabs = [this] {
    // The tabs are saved before the browsing history is flushed.
    browser_.Tabs().SaveTabs();
    browser_.History().Flush();
  };
  hooks.FtpSyncSave = [this] { sync_.Ftp().FtpSyncSave(); };
  hooks.EndSyncTransfers = [this] { sync_.Ftp().EndTransfers(); };
  hooks.MarkListClosing = [this] {
    // Autosave is disarmed first, then the headlines and the search count learn that the program
    // is closing.
    autoSave_.Disarm();
    reading_.Headlines().SetShuttingDown(true);
    reading_.SearchCount().SetShuttingDown(true);
  };
  hooks.StopSearchCount = [this] { reading_.SearchCount().Stop(); };
  hooks.Minimised = [this] { return views_.Run.Minimised(); };
  hooks.PurgeOfflineCopies = [this] {
    // Offline copies are purged against the current time.
    shell::PurgeOfflineCopies(session_.Settings(), session_.Store(), session_.DataFolder(), std::time(nullptr));
  };
  hooks.EmptyOfflineQueues = [this] { offline_.EmptyQueues(); };
  return hooks;
}

void MainController::Start() {
  present::HeadlineList& list = reading_.List();
  // The pages are linked to the headlines before the window's life begins.
  reading_.Pages().SetHeadlines(&reading_.Headlines());
  ChannelProperties& properties = registration_.Properties();
  // Applied channel properties count as a change for autosave; the media check asks the hand-over
  // whether the program is installed.
  properties.SetAppliedHook([this] { autoSave_.NoteChange(); });
  properties.SetMediaProgramCheck([this] { return update_.HandOver().PodhallInstalled(); });
  // A search item with a new caption is listed again when it is the one shown.
  reading_.SearchCount().SetCaptionRefresh([this, &list](store::TTreeNodeExt* node) {
    // A caption change on any node other than the selected one is ignored.
    if (list.SelectedNode() != node) return;
    // The list of the new query, and the headline page under the new caption.
    list.ShowNode(node, false);
    RenderSummaryAgain();
  });
  // The first tab, on the summary, exists before the window's life begins.
  browser_.Tabs().Start();
  lifecycle_.FormCreate();
  // The keyword history is read from the settings after FormCreate.
  reading_.Keywords().LoadHistory();
  // The settings are loaded now: the tab row and the views follow them.
  browser_.Tabs().ApplySettings();
  // The headlines are marked ready last, once the tabs, the lifecycle and the keyword history are
  // set up.
  reading_.Headlines().SetWindowReady(true);
}

bool MainController::ResetHistories(const std::function<void()>& clearAddressBox) {
  // The web tools' search history is cleared as the web-search part of the reset; the address box
  // callback comes from the caller.
  return reading_.Keywords().ResetHistories(session_.Dialogs(), clearAddressBox,
                                            [this] { webTools_.ClearSearchHistory(); });
}

void MainController::UpdateSelection(fetch::SelectionMode mode) {
  // The run acts on the node selected in the headline list.
  update_.Run().UpdateSelection(mode, reading_.List().SelectedNode());
}

void MainController::TreeSelectionChanged(store::TTreeNodeExt* node) {
  reading_.List().SelectNode(node);
}

void MainController::SwitchViewMode(settings::ViewMode requested) {
  settings::ViewMode& mode = session_.Settings().FormViewMode;
  const settings::ViewMode oldMode = mode;
  // ToggledViewMode picks the mode from the current and requested ones; an unchanged result leaves
  // everything as it is.
  const settings::ViewMode newMode = ToggledViewMode(oldMode, requested);
  if (newMode == oldMode) return;
  mode = newMode;
  // The views change before the list is shown again, so the node appears in the new mode, and the
  // link buttons follow.
  views_.Modes.ApplyViewMode(oldMode, newMode);
  present::HeadlineList& list = reading_.List();
  list.ShowNode(list.SelectedNode(), true);
  webTools_.UpdateLinkButtons();
}

bool MainController::RepairAvailable() const {
  // Repair is offered only when no update run is going and RepairMenuOpened holds for the data
  // folder.
  return !update_.Run().Running() && store::RepairMenuOpened(session_.DataFolder());
}

void MainController::RepairWith(bool (*repair)(store::RepairContext&)) {
  // The window lives only for this one repair call, and the context holds the session's folder,
  // dialogs, store, data file and journal.
  RepairWindow window(session_, views_.Window, reading_.SearchCount());
  store::RepairContext context{session_.DataFolder(), session_.Dialogs(), session_.Store(),
                               session_.DataFile(),   session_.Journal(), window};
  // The repair's own result is not passed on.
  repair(context);
}

void MainController::RepairFromBackups() {
  RepairWith(store::RepairFromBackups);
}

void MainController::RepairFromChosenBackup() {
  RepairWith(store::RepairFromChosenBackup);
}

bool MainController::CloseRequested() {
  // FormCloseQuery runs first; whether the window closes is FormClose's answer.
  lifecycle_.FormCloseQuery();
  return lifecycle_.FormClose();
}

}  // namespace app
