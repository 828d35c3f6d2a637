// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "settings/Settings.h"
#include "shell/keys/KeyStroke.h"
#include "shell/keys/ShellCommand.h"

// The main window's keys as data. A key press passes up to four layers and the first that
// takes it consumes it: the keys of the browser view in front (when it has the focus),
// the window's own keys, the menus' shortcut keys, and the keys of single controls (the
// channel tree, the favourites tree, the focus holder). The desktop program turns its key
// events into KeyStrokes and asks these tables; the keyboard reference in docs/ is
// printed from them.
namespace shell {

// Which control of the main window has the keyboard focus.
enum class FocusControl {
  kNone,            // nothing in the window holds the focus
  kView,            // the active browser view
  kChannelTree,     //
  kFavouritesTree,  //
  kHistoryList,     //
  kList,            // the headline list
  kFocusHolder,     // the invisible control that holds the focus instead of the tree
  kEditBox,         // a text box: the address, search and keyword boxes, the property panel
  kOther,           // anything else (a toolbar box that is not edited, a button)
};

// The conditions under which a binding applies.
enum class KeyCondition {
  kAlways,
  kHasTabs,
  kHomeEnabled,
  kSearchEnabled,
  kViewModeSummary,  // view mode, and the active view shows the summary
  kZoomAboveSmallest,
  kZoomBelowLargest,
  kNotBrowserMode,
  kNotListMode,
  kUpdateEnabled,
  kSelectedUpdateEnabled,
  kRefreshEnabled,
  kBackOutsideTrees,     // the back button is enabled and neither tree has the focus
  kForwardOutsideTrees,  // the same for the forward button
  kBackEnabled,
  kStopWhileBusy,       // the stop button is enabled and the view is loading
  kChannelNodeSelected  // the tree's selected node is a channel
};

// Whether the browser view in front gets a key before the program or after it. A key that
// the page uses (an editing command in a text field, a web application's own shortcut)
// stays the page's; the program runs its command only when the page left the key alone.
enum class PageOrder { kBeforePage, kAfterPage };

struct KeyBinding {
  Key key;
  ModifierSets modifiers;
  KeyCondition condition;
  ShellCommand command;
  PageOrder order = PageOrder::kBeforePage;
};

// The menu commands that have a shortcut key. Each is one row of MenuKeyBindings(): the
// window makes its action from the row (caption, key, and the shell command it runs) and
// the keyboard reference prints the same row.
enum class MenuCommand {
  kManual,
  kUpdateAll,
  kSelectedUpdate,
  kRenameNode,
  kSelectAllRows,
  kOpenChannelSite,
  kOpenChannelSiteNewTab,
  kCopySelectedAddress,
  kOpenRowsInNewTabs,
  kNextUnread,
  kListMode,
  kBrowserMode,
  kViewMode,
  kFindInPage,
  kReadingMode,
  kSaveAs,
  kPrint,
  kCloseTab,
  kCloseOtherTabs,
  kNextTab,
  kPreviousTab,
  kToggleTabLock,
  kFavouritesPanel,
  kHistoryPanel,
  kReadFilterAll,
  kDateFilterAll,
};

// A menu command with its shortcut key: the key, the caption (UTF-8, as the menu shows
// it), what it does, and the shell command the window runs for it. Where a part of the
// window does the work itself (the tree's and the list's own actions, the update button,
// the view modes, the filters' choices) the row names no shell command.
struct MenuKey {
  MenuCommand id;
  KeyStroke stroke;
  const char* caption;
  const char* effect;
  std::optional<ShellCommand> command = std::nullopt;
};

// A key of a single control.
struct ControlKey {
  FocusControl control;
  Key key;
  ModifierSets modifiers;
  KeyCondition condition;
  ShellCommand command;
};

// The text sizes of a view, from the smallest (0) to the largest.
inline constexpr int kSmallestZoom = 0;
inline constexpr int kLargestZoom = 4;
inline constexpr int kDefaultZoom = 2;

// What the tables look at besides the key.
struct KeyState {
  settings::ViewMode mode = settings::ViewMode::kStandard;
  FocusControl focus = FocusControl::kNone;
  bool summaryShown = false;  // the active view shows the summary
  size_t tabCount = 1;
  int zoomLevel = kDefaultZoom;
  bool homeEnabled = true;
  bool searchEnabled = true;
  bool updateEnabled = true;
  bool selectedUpdateEnabled = true;
  bool refreshEnabled = true;
  bool backEnabled = false;
  bool forwardEnabled = false;
  bool stopEnabled = false;
  bool viewBusy = false;
  bool captionEditing = false;  // a caption of the channel tree or the favourites tree is edited
  bool dropDownOpen = false;    // the drop-down list of a toolbar box is open
  bool noTreeFocus = false;     // NoTreeFocus
  bool channelNodeSelected = false;
};

// What a key of the view layer does, and whether it waits for the page.
struct KeyAction {
  ShellCommand command;
  PageOrder order;
  bool operator==(const KeyAction&) const = default;
};

// The tables, in the order they are searched.
const std::vector<KeyBinding>& ViewKeyBindings();    // the browser view in front
const std::vector<KeyBinding>& WindowKeyBindings();  // the window's own keys
std::span<const MenuKey> MenuKeyBindings();          // the menus' shortcut keys, in MenuCommand order
const std::vector<ControlKey>& ControlKeyBindings();

// The row of one menu command.
const MenuKey& MenuKeyOf(MenuCommand id);

// The first key of the window's own table that runs `command` with one exact set of
// modifiers: the key a button or a menu entry shows as its shortcut. None when the window
// has no such key for the command.
std::optional<KeyStroke> WindowKeyOf(ShellCommand command);

bool ConditionHolds(KeyCondition condition, const KeyState& state);
// The condition as the keyboard reference states it; empty for kAlways.
const char* ConditionText(KeyCondition condition);

// The view layer: only while the active view has the focus.
std::optional<KeyAction> ViewLayerKey(KeyStroke stroke, const KeyState& state);

// The window layer, which sees every key the view layer left: nothing while a caption is
// edited or a drop-down list is open; Backspace and the arrows are taken when nothing
// holds the focus; Ctrl+A and Ctrl+L belong to an edit box; Backspace, Esc and Ctrl+Up and
// Down act in the trees, the list and the focus holder; then the window's table.
std::optional<ShellCommand> WindowLayerKey(KeyStroke stroke, const KeyState& state);

// The keys of the focused control itself.
std::optional<ShellCommand> ControlLayerKey(KeyStroke stroke, const KeyState& state);

}  // namespace shell
