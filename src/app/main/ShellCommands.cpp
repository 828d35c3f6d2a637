// SPDX-License-Identifier: MIT
#include "app/main/ShellCommands.h"

#include "app/main/HelpCommands.h"
#include "app/settings/ViewModes.h"
#include "present/HeadlineColumns.h"
#include "present/ItemAddress.h"
#include "shell/favourites/Favourites.h"
#include "shell/keys/KeyTables.h"
#include "shell/navigation/BrowserSettings.h"
#include "shell/navigation/PageAddress.h"
#include "shell/tabs/TabCommands.h"
#include "store/TTreeNodeExt.h"
#include "text/Literal.h"

namespace app {
namespace {

using C = shell::ShellCommand;

// The character position (from 1) below which the up-one-folder search stops: the "/"
// of "http://" must not count.
constexpr size_t kUpFolderLowestPosition = 10;

}  // namespace

std::optional<std::string> UpFolderAddress(const std::string& address) {
  // Fewer than two characters have no parent, and size() - 2 would wrap around below.
  if (address.size() < 2) return std::nullopt;
  for (size_t i = address.size() - 2; i + 1 >= kUpFolderLowestPosition; --i) {
    if (address[i] == '/') return address.substr(0, i + 1);
    if (i == 0) break;
  }
  return std::nullopt;
}

// Only in view mode with the active tab on the summary page do Back and Forward move through
// headlines instead of the tab's history.
bool ShellCommands::ViewModeSummary() const {
  shell::BrowserTabs& tabs = parts_.Tabs;
  return parts_.Settings.FormViewMode == settings::ViewMode::kView && tabs.ShowsSummary(tabs.ActiveView());
}

void ShellCommands::Run(shell::ShellCommand command, CommandSource source) {
  // The groups are tried in this order and the first that claims the command ends the call, so a
  // command known to two groups runs in the earlier one. A command no group claims does nothing.
  if (RunTabCommand(command) || RunPageCommand(command, source) || RunFocusCommand(command, source)) return;
  RunWindowCommand(command, source);
}

bool ShellCommands::RunTabCommand(shell::ShellCommand command) {
  shell::BrowserTabs& tabs = parts_.Tabs;
  // The shared tab commands get first pick; only the commands they decline reach the switch.
  if (shell::RunTabCommand(tabs, command)) return true;
  switch (command) {
    case C::kNextTabFocusView:
    case C::kPreviousTabFocusView:
      // CycleTab gets 0 for the next tab and 1 for the previous; the focus then moves to the view.
      tabs.CycleTab(command == C::kNextTabFocusView ? 0 : 1);
      view_.FocusPane(shell::FocusTarget::kView);
      return true;
    case C::kNewTab:
      NewTab();
      return true;
    default:
      return false;
  }
}

bool ShellCommands::RunPageCommand(shell::ShellCommand command, CommandSource source) {
  present::HeadlineAssembly& headlines = parts_.Headlines;
  switch (command) {
    case C::kBack:
      // In view mode's summary, Back pages back and Forward seeks the next unread headline, the
      // same as kPagePrevious and kPageNext below.
      if (ViewModeSummary()) {
        parts_.Pages.PagePrevious(headlines.List().Page());
      } else {
        view_.GoBack();
      }
      return true;
    case C::kForward:
      if (ViewModeSummary()) {
        headlines.Navigator().SeekNextUnread(true);
      } else {
        view_.GoForward();
      }
      return true;
    case C::kPagePrevious:
      parts_.Pages.PagePrevious(headlines.List().Page());
      return true;
    case C::kPageNext:
      headlines.Navigator().SeekNextUnread(true);
      return true;
    case C::kReload:
    case C::kReloadAll:
      Reload(command == C::kReloadAll);
      return true;
    case C::kStop:
      // Stop is only sent while the active view is loading.
      if (view_.ActiveBusy()) view_.StopLoading();
      return true;
    case C::kUpFolder:
      // When no parent folder is found, nothing opens.
      if (const std::optional<std::string> up = UpFolderAddress(view_.ActiveAddress())) parts_.Tabs.Open(*up);
      return true;
    case C::kHomePage:
      parts_.Tabs.Navigate(parts_.Tabs.ActiveView(), std::string(), 0);
      return true;
    case C::kSearchPage:
      // The same page as the toolbar's "検索": the setting's, or the default search page.
      parts_.Tabs.Open(shell::SearchPageAddress(parts_.Settings));
      return true;
    case C::kManual:
      ShowManual();
      return true;
    case C::kFindInPage:
      view_.ShowFindBar();
      return true;
    case C::kReadingMode:
      view_.OpenReadingMode();
      return true;
    case C::kSaveAs:
      view_.SavePage();
      return true;
    case C::kPrint:
      view_.PrintPage();
      return true;
    case C::kViewSource: {
      const std::string address = view_.ActiveAddress();
      // An empty address or the summary page has no source to show; the source opens in a new view
      // (kNoView).
      if (!address.empty() && !shell::IsSummaryAddress(address)) {
        parts_.Tabs.OpenPage(shell::kNoView, "view-source:" + address, 0, true);
      }
      return true;
    }
    case C::kZoomOut:
    case C::kZoomIn:
      Zoom(command == C::kZoomIn ? 1 : -1);
      return true;
    case C::kCopyAddress:
      view_.CopyToClipboard(view_.ActiveAddress());
      return true;
    case C::kCopyTitleAndAddress:
      // Title and address are joined by "\r\n", so the clipboard gets them as two lines.
      view_.CopyToClipboard(view_.ActiveTitle() + "\r\n" + view_.ActiveAddress());
      return true;
    case C::kOtherBrowser:
      // Without an address, the other browser is not asked.
      if (!view_.ActiveAddress().empty()) parts_.OtherBrowser.Open(view_.ActiveAddress());
      return true;
    case C::kNextUnread:
      NextUnread(source);
      return true;
    default:
      return false;
  }
}

bool ShellCommands::RunFocusCommand(shell::ShellCommand command, CommandSource source) {
  switch (command) {
    case C::kFocusAddress:
      // Each focus command toggles: a second press on a box that already has the focus sends the
      // focus back.
      FocusBoxOrBack(FocusBox::kAddress, source);
      return true;
    case C::kFocusSearch:
      FocusBoxOrBack(FocusBox::kSearch, source);
      return true;
    case C::kFocusEngine:
      FocusBoxOrBack(FocusBox::kEngine, source);
      return true;
    case C::kFocusReadFilter:
      FocusBoxOrBack(FocusBox::kReadFilter, source);
      return true;
    case C::kFocusDateFilter:
      FocusBoxOrBack(FocusBox::kDateFilter, source);
      return true;
    case C::kFocusKeyword:
      FocusBoxOrBack(FocusBox::kKeyword, source);
      return true;
    case C::kCycleFocus:
    case C::kCycleFocusBackward:
      CycleFocus(command == C::kCycleFocusBackward);
      return true;
    case C::kFocusPrevious:
      view_.FocusPrevious();
      // Returns the focus to the control before, then records the view as the previous focus.
      view_.SetPreviousFocusToView();
      return true;
    case C::kFocusView:
      view_.FocusPane(shell::FocusTarget::kView);
      return true;
    case C::kFocusList:
      view_.FocusPane(shell::FocusTarget::kList);
      return true;
    case C::kFocusSidePaneOrList:
      // With NoTreeFocus set, the side pane is skipped and the list takes the focus.
      view_.FocusPane(parts_.Settings.NoTreeFocus ? shell::FocusTarget::kList : shell::FocusTarget::kSidePane);
      return true;
    case C::kFocusHolderArrow: {
      const settings::ViewMode mode = parts_.Settings.FormViewMode;
      // Standard and list modes show the list, so it gets the focus with a row selected if none
      // was; browser and view modes focus the view.
      if (mode == settings::ViewMode::kStandard || mode == settings::ViewMode::kList) {
        view_.SelectFirstRowIfNone();
        view_.FocusPane(shell::FocusTarget::kList);
      } else {
        view_.FocusPane(shell::FocusTarget::kView);
      }
      return true;
    }
    case C::kSelectAllText:
      view_.SelectAllInBox();
      return true;
    case C::kCopyBoxText:
      view_.CopyBoxText();
      return true;
    default:
      return false;
  }
}

bool ShellCommands::RunWindowCommand(shell::ShellCommand command, CommandSource source) {
  settings::Settings& settings = parts_.Settings;
  switch (command) {
    case C::kToggleSecureMode:
      settings.SecureMode = !settings.SecureMode;
      // The tabs re-apply the settings, so the flipped SecureMode reaches the open tabs.
      parts_.Tabs.ApplySettings();
      return true;
    case C::kToggleBrowserMode:
      parts_.SwitchViewMode(settings::ViewMode::kBrowser);
      return true;
    case C::kToggleListMode:
      parts_.SwitchViewMode(settings::ViewMode::kList);
      return true;
    case C::kToggleViewMode:
      parts_.SwitchViewMode(settings::ViewMode::kView);
      return true;
    case C::kToggleMarker:
      view_.ToggleMarker();
      return true;
    case C::kAddFavourite:
      AddFavourite();
      return true;
    case C::kOrganiseFavourites:
      view_.OpenWithDesktop(favourites_.Folder());
      return true;
    case C::kAddChannelDialog:
      parts_.AddChannel();
      return true;
    case C::kFavouritesPanel:
      FavouritesPanelCommand();
      return true;
    case C::kHistoryPanel:
      HistoryPanelCommand();
      return true;
    case C::kNextReadFilter:
      CycleReadFilter();
      return true;
    case C::kNextDateFilter:
      CycleDateFilter();
      return true;
    case C::kToggleKeywordFilter:
      view_.ToggleKeywordFilter();
      return true;
    case C::kOpenChannelSite:
    case C::kOpenChannelSiteNewTab:
      OpenChannelSite(command == C::kOpenChannelSiteNewTab);
      return true;
    case C::kOpenRowsInNewTabs:
      OpenRowsInNewTabs();
      return true;
    case C::kUpdateAll:
      // A menu command tells the run it came from the menu; any other source counts as the update
      // button.
      parts_.UpdateAll(source == CommandSource::kMenu ? fetch::RunSender::kMenu : fetch::RunSender::kUpdateButton);
      return true;
    case C::kSelectedUpdate:
      parts_.UpdateSelection(fetch::SelectionMode::kUpdate);
      return true;
    case C::kDeleteNode:
      // The node may be null when nothing is selected; DeleteNode receives it as it is.
      parts_.Editor.DeleteNode(parts_.Headlines.List().SelectedNode());
      return true;
    case C::kOpenFavourite:
      favourites_.Open(view_.SelectedFavourite());
      return true;
    case C::kDeleteFavourite:
      favourites_.Delete(view_.SelectedFavourite());
      return true;
    default:
      return false;
  }
}

void ShellCommands::ShowManual() {
  // Without a keyboard reference address, the user is told where it was looked for instead.
  const std::optional<std::string> address = KeyboardReferenceAddress(parts_.DataFolder, parts_.SystemPath);
  if (address) {
    parts_.Tabs.Open(*address);
  } else {
    parts_.Dialogs.ShowMessageBox(KeyboardReferenceMissingText(parts_.DataFolder), platform::MessageType::kInformation);
  }
}

void ShellCommands::Reload(bool bypassCache) {
  shell::BrowserTabs& tabs = parts_.Tabs;
  const int index = tabs.ActiveIndex();
  // No active tab (index -1) or a locked tab means nothing reloads.
  if (index < 0 || tabs.TabAt(static_cast<size_t>(index)).Locked) return;
  tabs.UserReloads();
  present::HeadlineList& list = parts_.Headlines.List();
  // A summary tab with a focused row is not reloaded from the network: the tab is reset to blank,
  // and the summary is drawn again only once the blank page has been shown. Every other page
  // reloads in the view, bypassing the cache for kReloadAll.
  if (tabs.ShowsSummary(tabs.ActiveView()) && list.Selection().Focused() >= 0) {
    tabs.ResetToBlank(tabs.ActiveView(), true, [this](bool shown) {
      if (shown) parts_.RenderSummaryAgain();
    });
    return;
  }
  view_.Reload(bypassCache);
}

void ShellCommands::NewTab() {
  shell::BrowserTabs& tabs = parts_.Tabs;
  // The new tab copies the active page unless that is the summary page or has no address; then it
  // opens blank.
  const bool summary = tabs.ShowsSummary(tabs.ActiveView());
  const std::string address = summary ? std::string() : view_.ActiveAddress();
  const shell::ViewId view = tabs.OpenTab(shell::TabList::LoadingCaption());
  tabs.Navigate(view, address.empty() ? std::string(shell::kBlankAddress) : address, 0);
}

void ShellCommands::OpenChannelSite(bool newTab) {
  std::string address;
  // From the favourites tree the selected favourite's address is used (a favourite with none gives
  // an empty one); otherwise only a channel node with data gives its site link, translated by the
  // pages.
  if (view_.Focus() == shell::FocusControl::kFavouritesTree) {
    address = favourites_.Address(view_.SelectedFavourite()).value_or(std::string());
  } else if (store::TTreeNodeExt* node = parts_.Headlines.List().SelectedNode();
             node != nullptr && store::IsChannelKind(node->Kind()) && node->Data() != nullptr) {
    address = parts_.Pages.Translate(node->Data()->Site.link, node->Data());
  }
  // With no address found, nothing opens; otherwise a new view (kNoView) or the active view opens
  // it.
  if (address.empty()) return;
  shell::BrowserTabs& tabs = parts_.Tabs;
  tabs.OpenPage(newTab ? shell::kNoView : tabs.ActiveView(), address, 0, true);
}

void ShellCommands::OpenRowsInNewTabs() {
  present::HeadlineList& list = parts_.Headlines.List();
  size_t opened = 0;
  for (size_t row = 0; row < list.RowCount(); ++row) {
    if (!list.Selection().IsSelected(row)) continue;
    // The check comes before the address check, so the message appears once kMaxRowTabs tabs are
    // open and one more selected row is reached, even if that row has no address. Rows without an
    // openable address do not count toward the limit.
    if (opened == kMaxRowTabs) {
      parts_.Dialogs.ShowMessageBox(text::J("これ以上のタブを一度に開くことは推奨できません。"),
                                    platform::MessageType::kInformation);
      return;
    }
    const std::string address = present::OpenableItemAddress(*list.Item(row));
    if (address.empty()) continue;
    parts_.Tabs.OpenPage(shell::kNoView, address, 0, false);
    ++opened;
  }
}

void ShellCommands::AddFavourite() {
  const std::string address = view_.ActiveAddress();
  // An empty or summary address is added at once under its title, without a folder and without
  // asking for a name.
  if (address.empty() || shell::IsSummaryAddress(address)) {
    favourites_.AddPage(address, view_.ActiveTitle(), nullptr);
    return;
  }
  const std::optional<std::string> name = view_.AskFavouriteName(view_.ActiveTitle());
  // Cancelling the name question adds nothing; otherwise the page goes under the selected
  // favourite node, which may be null.
  if (!name) return;
  shell::FavouriteNode* folder = view_.SelectedFavourite();
  favourites_.AddPage(address, *name, folder);
}

void ShellCommands::CopySelectedAddress() {
  present::HeadlineList& list = parts_.Headlines.List();
  // With the list focused on a row, that headline's address is copied; otherwise the selected
  // channel's feed address (rdfurl), and for any other node nothing.
  if (view_.Focus() == shell::FocusControl::kList && list.Selection().Focused() >= 0) {
    view_.CopyToClipboard(present::ItemAddress(*list.Item(static_cast<size_t>(list.Selection().Focused()))));
    return;
  }
  const store::TTreeNodeExt* node = list.SelectedNode();
  if (node != nullptr && store::IsChannelKind(node->Kind()) && node->Data() != nullptr) {
    view_.CopyToClipboard(node->Data()->Site.rdfurl);
  }
}

void ShellCommands::NextUnread(CommandSource source) {
  present::HeadlineAssembly& headlines = parts_.Headlines;
  const bool found = headlines.Navigator().SeekNextUnread(true);
  // A gesture reads the headline at once unless the list has the focus, where its own
  // read timer takes over.
  if (source == CommandSource::kMouse && found && view_.Focus() != shell::FocusControl::kList &&
      headlines.Commands().ReadTimerActive()) {
    headlines.Commands().ReadTimerFired();
  }
}

void ShellCommands::FocusBoxOrBack(FocusBox box, CommandSource source) {
  if (view_.BoxHasFocus(box)) {
    view_.FocusPrevious();
    return;
  }
  // Whether the command came from the view is read before FocusBoxControl moves the focus. The
  // view is recorded as the previous focus only when the box did take the focus.
  const bool fromView = source == CommandSource::kViewKey || view_.Focus() == shell::FocusControl::kView;
  if (view_.FocusBoxControl(box) && fromView) view_.SetPreviousFocusToView();
}

void ShellCommands::CycleFocus(bool backwards) {
  const settings::Settings& settings = parts_.Settings;
  shell::FocusCycleState state;
  state.listMode = settings.FormViewMode == settings::ViewMode::kList;
  state.noTreeFocus = settings.NoTreeFocus;
  // The history panel counts only while the side pane is shown; the channel tree counts whenever
  // it is the chosen panel.
  state.historyShown = view_.SidePaneShown() && view_.ShownPanel() == SidePanel::kHistory;
  state.channelTreeShown = view_.ShownPanel() == SidePanel::kChannelTree;
  state.listCanTakeFocus = view_.ListCanTakeFocus();
  view_.FocusPane(shell::CycleFocus(view_.Focus(), backwards, state));
}

void ShellCommands::PanelCommand(SidePanel panel) {
  const bool browserMode = parts_.Settings.FormViewMode == settings::ViewMode::kBrowser;
  // Outside browser mode the command only switches panels, leaving the focus where it is. History
  // toggles between history and the channel tree; favourites shows the favourites unless they are
  // already shown, then the channel tree. Example: history shown, favourites pressed, gives
  // favourites.
  if (!browserMode) {
    const bool historyShown = view_.ShownPanel() == SidePanel::kHistory;
    if (panel == SidePanel::kHistory) {
      view_.ShowPanel(historyShown ? SidePanel::kChannelTree : SidePanel::kHistory);
    } else {
      const bool hidden = view_.ShownPanel() != SidePanel::kFavourites;
      view_.ShowPanel(hidden || historyShown ? SidePanel::kFavourites : SidePanel::kChannelTree);
    }
    return;
  }
  // In browser mode the command toggles the pane: hidden shows the panel, the same panel hides it,
  // another panel replaces it. The focus then goes to the pane if it is shown, else to the view.
  if (!view_.SidePaneShown()) {
    view_.ShowPanel(panel);
  } else if (view_.ShownPanel() == panel) {
    view_.HideSidePane();
  } else {
    view_.ShowPanel(panel);
  }
  view_.FocusPane(view_.SidePaneShown() ? shell::FocusTarget::kSidePane : shell::FocusTarget::kView);
}

void ShellCommands::CycleReadFilter() {
  present::HeadlineAssembly& headlines = parts_.Headlines;
  // Steps through 0 to kReadFilterProtected and wraps, so the last filter returns to 0.
  headlines.SetReadFilter((headlines.Filters().ReadFilter() + 1) % (present::kReadFilterProtected + 1));
}

void ShellCommands::CycleDateFilter() {
  present::HeadlineAssembly& headlines = parts_.Headlines;
  const int choices = static_cast<int>(present::kDateFilterDays.size());
  // The date filter's position in kDateFilterDays moves on by one, and the last choice wraps to
  // the first.
  headlines.SetDateFilterIndex((present::DateFilterIndex(headlines.Filters().DateFilter()) + 1) % choices);
}

void ShellCommands::Zoom(int step) {
  const int level = view_.ZoomLevel() + step;
  // A step beyond either limit is ignored, not clamped: at kLargestZoom, zoom in leaves the level
  // as it is.
  if (level < shell::kSmallestZoom || level > shell::kLargestZoom) return;
  view_.SetZoomLevel(level);
}

}  // namespace app
