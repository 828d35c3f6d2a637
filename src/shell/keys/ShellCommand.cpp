// SPDX-License-Identifier: MIT
#include "shell/keys/ShellCommand.h"

#include <cstddef>
#include <iterator>

#include "settings/MouseCommands.h"

namespace shell {

// A mouse-table index is the ShellCommand's own value, so the table's entries are the enum's first
// kMouseCommandCount commands; an index outside 0 to kMouseCommandCount - 1 gives none.
std::optional<ShellCommand> MouseCommand(int index) {
  if (index < 0 || index >= kMouseCommandCount) return std::nullopt;
  return static_cast<ShellCommand>(index);
}

// Does the reverse of MouseCommand: a command whose value lies inside the mouse table gets the
// name stored at that same index in settings::MouseCommandNames(), and a command past the table
// gets an empty string.
std::string MouseCommandName(ShellCommand command) {
  const int index = static_cast<int>(command);
  if (index < 0 || index >= kMouseCommandCount) return {};
  return settings::MouseCommandNames()[static_cast<size_t>(index)];
}

namespace {

using C = ShellCommand;

// One line of the keyboard reference: a command and the text printed for it. The table is searched
// by position, not by the command field.
struct CommandRow {
  ShellCommand command;
  const char* summary;  // for the keyboard reference
};

// One row for each command, in the order of ShellCommand.
constexpr CommandRow kCommands[] = {
    {C::kBack, "back (view mode on the summary: the previous page)"},
    {C::kForward, "forward (view mode on the summary: the next unread)"},
    {C::kReload, "reloads the active view"},
    {C::kReloadAll, "reloads the active view, bypassing the cache"},
    {C::kStop, "stops the active view"},
    {C::kUpFolder, "goes up one folder of the address"},
    {C::kCloseTab, "closes the active tab"},
    {C::kCloseOtherTabs, "closes every other tab"},
    {C::kCloseRightTabs, "closes the tabs on the right"},
    {C::kCloseLeftTabs, "closes the tabs on the left"},
    {C::kNextTab, "the next tab, the focus stays"},
    {C::kPreviousTab, "the previous tab, the focus stays"},
    {C::kNewTab, "a new tab with the active page"},
    {C::kToggleTabLock, "locks or unlocks the active tab"},
    {C::kHomePage, "the home page"},
    {C::kSearchPage, "the search page"},
    {C::kFindInPage, "finds text in the page"},
    {C::kSaveAs, "saves the page"},
    {C::kViewSource, "the page's source in a new tab"},
    {C::kToggleSecureMode, "secure mode on or off"},
    {C::kToggleBrowserMode, "browser mode on or off"},
    {C::kToggleMarker, "highlighting of search keywords on or off"},
    {C::kAddFavourite, "adds the active page to the favourites"},
    {C::kOtherBrowser, "opens the page in the desktop's browser"},
    {C::kCopyAddress, "copies the page's address"},
    {C::kCopyTitleAndAddress, "copies the page's title and address"},
    {C::kAddChannelDialog, "the registration dialog"},
    {C::kFavouritesPanel, "the favourites panel"},
    {C::kHistoryPanel, "the history panel"},
    {C::kNextUnread, "the next unread headline"},
    {C::kReadingMode, "the page's article in the reading mode"},
    {C::kPagePrevious, "the previous page of the view"},
    {C::kPageNext, "the next page of the view, or the next unread channel"},
    {C::kNextTabFocusView, "the next tab, the focus to its page"},
    {C::kPreviousTabFocusView, "the previous tab, the focus to its page"},
    {C::kZoomOut, "the text one size smaller"},
    {C::kZoomIn, "the text one size larger"},
    {C::kOrganiseFavourites, "organises the favourites (the favourites folder)"},
    {C::kFocusAddress, "to the address box and back"},
    {C::kFocusSearch, "to the web-search box and back"},
    {C::kFocusEngine, "to the search-engine box and back"},
    {C::kFocusReadFilter, "to the read-state filter and back"},
    {C::kFocusDateFilter, "to the date filter and back"},
    {C::kFocusKeyword, "to the keyword box and back"},
    {C::kToggleListMode, "list mode on or off"},
    {C::kToggleViewMode, "view mode on or off"},
    {C::kNextReadFilter, "the next read-state filter"},
    {C::kNextDateFilter, "the next date filter"},
    {C::kToggleKeywordFilter, "the keyword filter on or off"},
    {C::kOpenChannelSite, "the selected channel's site in the active view"},
    {C::kOpenChannelSiteNewTab, "the selected channel's site in a new tab"},
    {C::kOpenRowsInNewTabs, "the selected headlines, each in a new tab (at most 30)"},
    {C::kManual, "the keyboard reference (the program's manual)"},
    {C::kUpdateAll, "a full update run"},
    {C::kSelectedUpdate, "the update below the selected node"},
    {C::kCycleFocus, "the focus to the next pane"},
    {C::kCycleFocusBackward, "the focus to the previous pane"},
    {C::kFocusPrevious, "back to the control the focus came from"},
    {C::kFocusView, "the focus to the active view"},
    {C::kFocusList, "the focus to the headline list"},
    {C::kFocusSidePaneOrList, "the focus to the side pane (the list with NoTreeFocus)"},
    {C::kFocusHolderArrow, "the first headline, or the view"},
    {C::kSelectAllText, "selects the box's text"},
    {C::kCopyBoxText, "copies the box's text"},
    {C::kPrint, "prints the page"},
    {C::kDeleteNode, "deletes the selected node"},
    {C::kOpenFavourite, "opens the favourite"},
    {C::kDeleteFavourite, "deletes the favourite"},
    {C::kNothing, "nothing (the key is taken)"},
};

// Checked at compile time: each row's command must equal its position. CommandSummary relies on
// this to index the array by the enum's value; if a row is moved or left out, the build fails
// instead of the wrong text being printed.
constexpr bool RowsInCommandOrder() {
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    if (static_cast<size_t>(kCommands[i].command) != i) return false;
  }
  return true;
}
static_assert(RowsInCommandOrder(), "kCommands lists each ShellCommand once, in the enum's order");
// Together with the order check, this requires one row for every value from the first command up
// to kNothing, so kNothing must remain the last row of the table.
static_assert(std::size(kCommands) == static_cast<size_t>(ShellCommand::kNothing) + 1);

}  // namespace

// Indexes the table directly by the command's value. A value past the table's end gives an empty
// string instead of reading beyond the array; the value is converted to size_t before the
// comparison.
const char* CommandSummary(ShellCommand command) {
  const auto index = static_cast<size_t>(command);
  return index < std::size(kCommands) ? kCommands[index].summary : "";
}

}  // namespace shell
