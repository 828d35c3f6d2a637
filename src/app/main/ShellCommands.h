// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "fetch/ChannelVisits.h"
#include "fetch/UpdateRun.h"
#include "platform/Dialogs.h"
#include "present/HeadlineAssembly.h"
#include "present/SummaryPages.h"
#include "settings/Settings.h"
#include "shell/keys/FocusCycle.h"
#include "shell/keys/ShellCommand.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tools/OtherBrowser.h"
#include "store/TreeEditor.h"

namespace shell {
class Favourites;
class FavouriteNode;
}  // namespace shell

namespace app {

// The toolbar boxes that the focus keys go to.
enum class FocusBox { kAddress, kSearch, kEngine, kReadFilter, kDateFilter, kKeyword };

// What the side pane shows.
enum class SidePanel { kChannelTree, kFavourites, kHistory };

// Where a command came from: a key, a mouse button or gesture, or a menu.
enum class CommandSource { kKey, kViewKey, kMouse, kMenu };

// What the shell's commands ask of the window.
class ShellCommandView {
 public:
  virtual ~ShellCommandView() = default;

  // The active browser view.
  virtual std::string ActiveAddress() const = 0;
  virtual std::string ActiveTitle() const = 0;
  virtual bool ActiveBusy() const = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload(bool bypassCache) = 0;
  virtual void StopLoading() = 0;
  virtual int ZoomLevel() const = 0;
  virtual void SetZoomLevel(int level) = 0;
  virtual void ShowFindBar() = 0;
  // The page in front in the reading mode.
  virtual void OpenReadingMode() = 0;
  virtual void SavePage() = 0;
  virtual void PrintPage() = 0;
  virtual void CopyToClipboard(const std::string& text) = 0;

  // The focus. FocusPane gives the side pane's control (or the focus holder, which the
  // view decides by NoTreeFocus), the headline list or the active view the focus.
  virtual shell::FocusControl Focus() const = 0;
  virtual void FocusPane(shell::FocusTarget target) = 0;
  virtual bool ListCanTakeFocus() const = 0;
  // False when the window has no such box.
  virtual bool FocusBoxControl(FocusBox box) = 0;
  virtual bool BoxHasFocus(FocusBox box) const = 0;
  // The control that most recently lost the focus (PreviousFocus): back to it, and
  // setting it to the active view.
  virtual void FocusPrevious() = 0;
  virtual void SetPreviousFocusToView() = 0;
  // The focused edit box's text: all selected, or copied.
  virtual void SelectAllInBox() = 0;
  virtual void CopyBoxText() = 0;
  // The focus holder's arrows in standard and list mode: the first row selected when
  // none is, and the focus to the list.
  virtual void SelectFirstRowIfNone() = 0;

  // The side pane.
  virtual bool SidePaneShown() const = 0;
  virtual SidePanel ShownPanel() const = 0;
  virtual void ShowPanel(SidePanel panel) = 0;
  virtual void HideSidePane() = 0;
  // The keyword filter's button, as if it was pressed.
  virtual void ToggleKeywordFilter() = 0;
  virtual void ToggleMarker() = 0;
  // The favourites: the one selected in the favourites tree, and the name for a new one
  // (nothing: cancelled).
  virtual shell::FavouriteNode* SelectedFavourite() const = 0;
  virtual std::optional<std::string> AskFavouriteName(const std::string& title) = 0;
  // Hands a folder or file to the desktop (the favourites folder to organise it).
  virtual void OpenWithDesktop(const std::string& path) = 0;
};

// The up-one-folder address: the address cut after the last "/" that stands before its
// last character and at or after its tenth; nothing when there is none.
std::optional<std::string> UpFolderAddress(const std::string& address);

// The parts the window's commands work with, and the rules of the controller that some of
// them start.
struct ShellCommandParts {
  settings::Settings& Settings;
  platform::Dialogs& Dialogs;
  std::string DataFolder;
  // Where the pages reach the files of system/ (the keyboard reference among them).
  std::string SystemPath;
  shell::BrowserTabs& Tabs;
  present::HeadlineAssembly& Headlines;
  present::SummaryPages& Pages;
  store::TreeEditor& Editor;
  shell::OtherBrowser& OtherBrowser;
  // The mode buttons' switch (list, browser or view mode on, or back to standard mode).
  std::function<void(settings::ViewMode mode)> SwitchViewMode;
  // The add command: the registration dialog with the first feed the active tab found.
  std::function<void()> AddChannel;
  // The full update run (or the cancel of the one in progress), and the selected update.
  std::function<void(fetch::RunSender sender)> UpdateAll;
  std::function<void(fetch::SelectionMode mode)> UpdateSelection;
  // The summary page drawn once more.
  std::function<void()> RenderSummaryAgain;
};

// The window's commands that keys and mouse buttons run, whichever way they came. The
// rules of each command live here; the view carries out what concerns its widgets.
class ShellCommands {
 public:
  // At most this many headline rows open in new tabs at once.
  static constexpr size_t kMaxRowTabs = 30;

  ShellCommands(ShellCommandParts parts, shell::Favourites& favourites, ShellCommandView& view)
      : parts_(std::move(parts)), favourites_(favourites), view_(view) {}

  void Run(shell::ShellCommand command, CommandSource source);

  // The side pane commands of Ctrl+I and Ctrl+H (and their menu commands and mouse
  // commands).
  void FavouritesPanelCommand() { PanelCommand(SidePanel::kFavourites); }
  void HistoryPanelCommand() { PanelCommand(SidePanel::kHistory); }
  // "&URL": the address of the focused headline while the list has the focus, otherwise
  // the selected channel's feed address, to the clipboard.
  void CopySelectedAddress();

 private:
  bool ViewModeSummary() const;
  bool RunTabCommand(shell::ShellCommand command);
  bool RunPageCommand(shell::ShellCommand command, CommandSource source);
  bool RunFocusCommand(shell::ShellCommand command, CommandSource source);
  bool RunWindowCommand(shell::ShellCommand command, CommandSource source);
  void Reload(bool bypassCache);
  // The program's manual is its keyboard reference, a page of the data folder.
  void ShowManual();
  void NewTab();
  void OpenChannelSite(bool newTab);
  void OpenRowsInNewTabs();
  void AddFavourite();
  void NextUnread(CommandSource source);
  void FocusBoxOrBack(FocusBox box, CommandSource source);
  void CycleFocus(bool backwards);
  void PanelCommand(SidePanel panel);
  void Zoom(int step);
  // The filter shortcuts: the read-state and date filters move to their next choice,
  // from the last back to the first.
  void CycleReadFilter();
  void CycleDateFilter();

  ShellCommandParts parts_;
  shell::Favourites& favourites_;
  ShellCommandView& view_;
};

}  // namespace app
