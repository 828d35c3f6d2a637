// SPDX-License-Identifier: MIT
#include "shell/keys/ShellCommand.h"

#include "settings/MouseCommands.h"

namespace shell {

std::optional<ShellCommand> MouseCommand(int index) {
  if (index < 0 || index >= kMouseCommandCount) return std::nullopt;
  return static_cast<ShellCommand>(index);
}

std::string MouseCommandName(ShellCommand command) {
  const int index = static_cast<int>(command);
  if (index < 0 || index >= kMouseCommandCount) return {};
  return settings::MouseCommandNames()[static_cast<size_t>(index)];
}

const char* CommandSummary(ShellCommand command) {
  using C = ShellCommand;
  switch (command) {
    case C::kBack:
      return "back (view mode on the summary: the previous page)";
    case C::kForward:
      return "forward (view mode on the summary: the next unread)";
    case C::kReload:
      return "reloads the active view";
    case C::kReloadAll:
      return "reloads the active view, bypassing the cache";
    case C::kStop:
      return "stops the active view";
    case C::kUpFolder:
      return "goes up one folder of the address";
    case C::kCloseTab:
      return "closes the active tab";
    case C::kCloseOtherTabs:
      return "closes every other tab";
    case C::kCloseRightTabs:
      return "closes the tabs on the right";
    case C::kCloseLeftTabs:
      return "closes the tabs on the left";
    case C::kNextTab:
      return "the next tab, the focus stays";
    case C::kPreviousTab:
      return "the previous tab, the focus stays";
    case C::kNewTab:
      return "a new tab with the active page";
    case C::kToggleTabLock:
      return "locks or unlocks the active tab";
    case C::kHomePage:
      return "the home page";
    case C::kSearchPage:
      return "the search page";
    case C::kFindInPage:
      return "finds text in the page";
    case C::kSaveAs:
      return "saves the page";
    case C::kViewSource:
      return "the page's source in a new tab";
    case C::kToggleSecureMode:
      return "secure mode on or off";
    case C::kToggleBrowserMode:
      return "browser mode on or off";
    case C::kToggleMarker:
      return "highlighting of search keywords on or off";
    case C::kAddFavourite:
      return "adds the active page to the favourites";
    case C::kOtherBrowser:
      return "opens the page in the desktop's browser";
    case C::kCopyAddress:
      return "copies the page's address";
    case C::kCopyTitleAndAddress:
      return "copies the page's title and address";
    case C::kAddChannelDialog:
      return "the registration dialog";
    case C::kFavouritesPanel:
      return "the favourites panel";
    case C::kHistoryPanel:
      return "the history panel";
    case C::kNextUnread:
      return "the next unread headline";
    case C::kReadingMode:
      return "the page's article in the reading mode";
    case C::kPagePrevious:
      return "the previous page of the view";
    case C::kPageNext:
      return "the next page of the view, or the next unread channel";
    case C::kNextTabFocusView:
      return "the next tab, the focus to its page";
    case C::kPreviousTabFocusView:
      return "the previous tab, the focus to its page";
    case C::kZoomOut:
      return "the text one size smaller";
    case C::kZoomIn:
      return "the text one size larger";
    case C::kOrganiseFavourites:
      return "organises the favourites (the favourites folder)";
    case C::kFocusAddress:
      return "to the address box and back";
    case C::kFocusSearch:
      return "to the web-search box and back";
    case C::kFocusEngine:
      return "to the search-engine box and back";
    case C::kFocusReadFilter:
      return "to the read-state filter and back";
    case C::kFocusDateFilter:
      return "to the date filter and back";
    case C::kFocusKeyword:
      return "to the keyword box and back";
    case C::kToggleListMode:
      return "list mode on or off";
    case C::kToggleViewMode:
      return "view mode on or off";
    case C::kNextReadFilter:
      return "the next read-state filter";
    case C::kNextDateFilter:
      return "the next date filter";
    case C::kToggleKeywordFilter:
      return "the keyword filter on or off";
    case C::kOpenChannelSite:
      return "the selected channel's site in the active view";
    case C::kOpenChannelSiteNewTab:
      return "the selected channel's site in a new tab";
    case C::kOpenRowsInNewTabs:
      return "the selected headlines, each in a new tab (at most 30)";
    case C::kManual:
      return "the keyboard reference (the program's manual)";
    case C::kUpdateAll:
      return "a full update run";
    case C::kSelectedUpdate:
      return "the update below the selected node";
    case C::kCycleFocus:
      return "the focus to the next pane";
    case C::kCycleFocusBackward:
      return "the focus to the previous pane";
    case C::kFocusPrevious:
      return "back to the control the focus came from";
    case C::kFocusView:
      return "the focus to the active view";
    case C::kFocusList:
      return "the focus to the headline list";
    case C::kFocusSidePaneOrList:
      return "the focus to the side pane (the list with NoTreeFocus)";
    case C::kFocusHolderArrow:
      return "the first headline, or the view";
    case C::kSelectAllText:
      return "selects the box's text";
    case C::kCopyBoxText:
      return "copies the box's text";
    case C::kPrint:
      return "prints the page";
    case C::kDeleteNode:
      return "deletes the selected node";
    case C::kOpenFavourite:
      return "opens the favourite";
    case C::kDeleteFavourite:
      return "deletes the favourite";
    case C::kNothing:
      return "nothing (the key is taken)";
  }
  return "";
}

}  // namespace shell
