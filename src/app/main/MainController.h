// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>

#include "app/main/BrowserAssembly.h"
#include "app/main/MainParts.h"
#include "app/main/OfflineAssembly.h"
#include "app/main/ReadingAssembly.h"
#include "app/main/ShellCommands.h"
#include "app/registration/CurrentSettingsWeb.h"
#include "app/registration/RegistrationAssembly.h"
#include "app/session/DataAutoSave.h"
#include "app/settings/SettingsAssembly.h"
#include "app/startup/MainLifecycle.h"
#include "app/startup/Startup.h"
#include "fetch/UpdateScheduler.h"
#include "shell/pages/HeadlinePageCommands.h"
#include "store/journal/DataRepair.h"

namespace app {

// The rules behind the main window, wired together: the data session and the window's
// lifecycle, the update run and its scheduling, and the assemblies of the reading, browser,
// registration, offline and settings sides. The window only forwards the user's actions
// here and shows what the parts tell it through its views.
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
  bool StartupRunning() const { return lifecycle_.StartupRunning(); }
  // The window's close button: true when the program ends, false when the window only went
  // into the notification area. EndProgram: "終了(&X)" or the end of the desktop session.
  bool CloseRequested();
  void EndProgram() { lifecycle_.Mn_TrayEndClick(); }

  // "更新", "全て更新": a full run, or the cancel of the one in progress; the selected
  // update, stop and resume of the channels under the selected node.
  void UpdateAll(fetch::RunSender sender) { update_.Run().SB_NewClick(sender); }
  void UpdateSelection(fetch::SelectionMode mode);
  void PowerSuspend() { scheduler_.PowerSuspend(); }
  void PowerResume() { scheduler_.PowerResume(); }

  // The tree's selection moved: the leave rule, then the new node's headlines.
  void TreeSelectionChanged(store::TTreeNodeExt* node);
  // The mode buttons: list, browser or view mode on, or back to standard mode.
  void SwitchViewMode(settings::ViewMode requested);
  // The summary page once more, e.g. with another style.
  void RenderSummaryAgain() { reading_.RenderSummaryAgain(); }

  // The submenu "データの修復(&B)": whether its commands may run, and the two commands.
  bool RepairAvailable() const;
  void RepairFromBackups();
  void RepairFromChosenBackup();

  // "アドレス/検索バーの履歴のリセット(&D)...": after its question, the address history (the
  // window's box through `clearAddressBox`), the web-search history and the keyword
  // history are emptied. True when they were.
  bool ResetHistories(const std::function<void()>& clearAddressBox);

  // The commands of keys, mouse buttons and menus over the controller's parts, for the
  // window's favourites and its view of the commands.
  std::unique_ptr<ShellCommands> MakeShellCommands(shell::Favourites& favourites, ShellCommandView& view);

  // For tests: the parts as the window is handed them, the update run, the lifecycle and
  // the scheduler. The window itself keeps what it is handed at construction.
  MainParts Parts();
  fetch::UpdateRun& Run() { return update_.Run(); }
  MainLifecycle& Lifecycle() { return lifecycle_; }
  fetch::UpdateScheduler& Scheduler() { return scheduler_; }

 private:
  LifecycleHooks MakeLifecycleHooks(bool startedAtLogon);
  fetch::UpdateRunHooks MakeRunHooks();
  fetch::SchedulerHooks MakeSchedulerHooks();
  shell::PageCommandServices MakeCommandServices();
  UpdateFrontEnd MakeUpdateFrontEnd(const MainViews& views);
  SyncHooks MakeSyncHooks();
  void RepairWith(bool (*repair)(store::RepairContext&));

  DataSession& session_;
  MainViews views_;
  CurrentSettingsWeb web_;
  // The synchronisation list of this run and the panel beside the tree.
  SyncCommands sync_;
  // The update run and the parts it shares with the page commands and registration.
  UpdateAssembly update_;
  BrowserAssembly browser_;
  ReadingAssembly reading_;
  shell::HeadlinePageCommands commands_;
  fetch::UpdateScheduler scheduler_;
  DataAutoSave autoSave_;
  MainLifecycle lifecycle_;
  RegistrationAssembly registration_;
  OfflineAssembly offline_;
  WebTools webTools_;
  SettingsAssembly settings_;
};

}  // namespace app
