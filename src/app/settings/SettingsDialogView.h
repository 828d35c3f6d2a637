// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsEffects.h"
#include "store/TTreeNodeExt.h"

namespace app {

class SettingsDialog;

// The settings dialog TSetForm as its controller sees it. The desktop program shows it
// as a modal dialog built from the table of SettingsControls; while it is open the view
// hands the user's buttons to the controller (OK, the data compaction, the proxy and
// browse buttons, the gesture editor) and runs ControlEnabling after every change. Texts
// are code page 932.
class SettingsDialogView {
 public:
  virtual ~SettingsDialogView() = default;

  // Every control's value, in the order of SettingsControls().
  virtual void SetValues(const SettingsFormValues& values) = 0;
  // Whether "インターネットオプション" can be used: the active browser view shows a page.
  virtual void SetInternetOptionsAvailable(bool available) = 0;

  // Shows the dialog modally: true when it closed with OK (the controller's OkClicked
  // accepted), false for Cancel or closing. The values are read back afterwards.
  virtual bool ShowModal() = 0;
  virtual SettingsFormValues Values() const = 0;
};

// What the settings dialog asks of the window: its caption edit, the dialog itself and
// the views' part of applying the settings. The desktop program implements it with its
// widgets.
class SettingsWindow {
 public:
  virtual ~SettingsWindow() = default;

  // Ends a caption edit of the channel tree (or the favourites) in progress, accepting it.
  virtual void EndLabelEdit() = 0;
  // A new dialog for `dialog`; the dialog keeps it until it ends.
  virtual std::unique_ptr<SettingsDialogView> CreateSettingsView(SettingsDialog& dialog) = 0;
  // Whether the active browser view shows a page (its address is not empty).
  virtual bool ActiveViewShowsPage() const = 0;
  // The window takes the settings in memory, as SettingsEffects::ApplySettings applies
  // them: `listLayout` kApply sets the headline list's font and column widths too, and
  // `refreshBold` kRefresh runs RefreshTreeBold over the whole tree.
  virtual void ApplySettings(ListStartLayout listLayout, TreeBoldRefresh refreshBold) = 0;
  // The engine's options changed in "インターネットオプション": the engine and every view
  // take them at once.
  virtual void ApplyInternetOptions() = 0;
};

// What the settings dialog asks of the rest of the program: the timers, the save, the
// headline list and the search count. The application implements it with its parts.
//
// The dialog uses the window and the program in this order. Opening: EndLabelEdit,
// SetPeriodicTimer(false) and StopReadTimer, CreateSettingsView. OK: ApplySettings,
// SaveAllSettings, CloseSessions (only after a change of the connection), ShowNode or
// RepaintList, ShowSyncButtons, RestartSearchCount. At the end, OK or not: NoteActivity
// and SetPeriodicTimer(true).
class SettingsApply {
 public:
  virtual ~SettingsApply() = default;

  // Timer_Koushin: stopped, or enabled again (the scheduler enables it only in
  // TrayRefreshMode 3).
  virtual void SetPeriodicTimer(bool enable) = 0;
  // Timer_Kidoku stops; the next selection starts it again.
  virtual void StopReadTimer() = 0;
  // The idle time of the periodic update starts again.
  virtual void NoteActivity() = 0;
  // The save of all settings, plover.ini written.
  virtual void SaveAllSettings() = 0;
  // The connection changed: open HTTP and FTP sessions are given up, so that the next
  // request is made with the new settings.
  virtual void CloseSessions() = 0;
  // The node the headline list shows; nullptr for none.
  virtual store::TTreeNodeExt* SelectedNode() const = 0;
  // The headline list built again for the node, or only drawn again.
  virtual void ShowNode(store::TTreeNodeExt* node) = 0;
  virtual void RepaintList() = 0;
  // The toolbar buttons of FTP synchronisation and of Bloglines follow FTPSync and
  // BloglinesSync (a hidden one is released, and the synchronisation list hidden).
  virtual void ShowSyncButtons() = 0;
  // The saved searches' count stops before the items change, and starts again after.
  virtual void StopSearchCount() = 0;
  virtual void RestartSearchCount() = 0;
};

}  // namespace app
