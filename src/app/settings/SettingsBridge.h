// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

#include "app/settings/SettingsDialogView.h"
#include "app/sync/SyncCommands.h"
#include "fetch/UpdateScheduler.h"
#include "present/HeadlineList.h"
#include "present/HeadlineRowCommands.h"
#include "present/HeadlineView.h"
#include "store/SearchCountControl.h"

namespace app {

// What the settings dialog applies to the rest of the program, done by the program's own
// parts: the periodic update's timers, the save of all settings, the headline list, the
// synchronisation panel and the search count.
class SettingsBridge : public SettingsApply {
 public:
  struct Parts {
    fetch::UpdateScheduler& Scheduler;
    present::HeadlineList& List;
    present::HeadlineRowCommands& RowCommands;
    present::HeadlineView& ListView;
    SyncCommands& Sync;
    store::SearchCountControl& SearchCount;
    std::function<void()> SaveAllSettings;
  };

  explicit SettingsBridge(Parts parts) : parts_(std::move(parts)) {}

  void SetPeriodicTimer(bool enable) override { parts_.Scheduler.SetPeriodicTimer(enable); }
  void StopReadTimer() override { parts_.RowCommands.StopReadTimer(); }
  void NoteActivity() override { parts_.Scheduler.NoteActivity(); }
  void SaveAllSettings() override { parts_.SaveAllSettings(); }
  // Every fetch makes its session from the settings as they are when it starts, so no
  // session outlives a change of the connection.
  void CloseSessions() override {}
  store::TTreeNodeExt* SelectedNode() const override { return parts_.List.SelectedNode(); }
  void ShowNode(store::TTreeNodeExt* node) override { parts_.List.ShowNode(node, false); }
  void RepaintList() override { parts_.ListView.RowsReset(parts_.List.RowCount()); }
  // The synchronisation panel shows and hides its buttons, its menu and its list by the
  // settings as they are now.
  void ShowSyncButtons() override { parts_.Sync.Panel().UpdateSyncButtons(); }
  void StopSearchCount() override { parts_.SearchCount.Stop(); }
  void RestartSearchCount() override { parts_.SearchCount.Restart(); }

 private:
  Parts parts_;
};

}  // namespace app
