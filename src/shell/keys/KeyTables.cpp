// SPDX-License-Identifier: MIT
#include "shell/keys/KeyTables.h"

#include <algorithm>
#include <iterator>

namespace shell {
namespace {

using C = ShellCommand;
using K = KeyCondition;
// Marks a view binding that the page sees first; rows that do not name it keep the default order
// of KeyBinding.
constexpr PageOrder kAfter = PageOrder::kAfterPage;

// Sets bits 2 (Ctrl) and 3 (Ctrl+Shift) of the eight combinations, giving 0x0C.
constexpr ModifierSets kCtrlOrCtrlShift = Exactly(kCtrl) | Exactly(kCtrl | kShift);
// All eight combinations except Alt alone: 0xFF with bit 4 cleared, 0xEF. F2 uses it so that
// Alt+F2 stays with the selected update.
constexpr ModifierSets kButAltAlone = static_cast<ModifierSets>(kAnyModifiers & ~Exactly(kAlt));
// All eight combinations except Shift alone: 0xFF with bit 1 cleared, 0xFD. F6 uses it so that
// Shift+F6 stays with the backward focus cycle.
constexpr ModifierSets kButShiftAlone = static_cast<ModifierSets>(kAnyModifiers & ~Exactly(kShift));

// The keys of the browser view in front. Ctrl with a letter is what text fields and web
// applications use for their own commands (bold, redo, a link, saving a document), so the
// page has those first, except Ctrl+W and Ctrl+N, which no page may take from a browser.
// Everything else the program takes before the page sees it.
const std::vector<KeyBinding> kViewKeys = {
    {Key::kTab, Exactly(kCtrl), K::kHasTabs, C::kNextTabFocusView},
    {Key::kTab, Exactly(kCtrl | kShift), K::kHasTabs, C::kPreviousTabFocusView},
    {Key::kHome, Exactly(kAlt), K::kHomeEnabled, C::kHomePage},
    {Key::kLeft, kAnyModifiers, K::kViewModeSummary, C::kPagePrevious},
    {Key::kRight, kAnyModifiers, K::kViewModeSummary, C::kPageNext},
    {Key::kUp, Exactly(kCtrl), K::kZoomAboveSmallest, C::kZoomOut, kAfter},
    {Key::kDown, Exactly(kCtrl), K::kZoomBelowLargest, C::kZoomIn, kAfter},
    {Letter('B'), Exactly(kCtrl), K::kAlways, C::kOrganiseFavourites, kAfter},
    {Letter('D'), Exactly(kCtrl), K::kAlways, C::kAddFavourite, kAfter},
    {Letter('D'), Exactly(kAlt), K::kAlways, C::kFocusAddress},
    {Letter('E'), Exactly(kCtrl), K::kSearchEnabled, C::kSearchPage, kAfter},
    {Letter('G'), Exactly(kAlt), K::kAlways, C::kToggleListMode},
    {Letter('H'), Exactly(kCtrl), K::kAlways, C::kHistoryPanel, kAfter},
    {Letter('I'), Exactly(kCtrl), K::kAlways, C::kFavouritesPanel, kAfter},
    {Letter('J'), Exactly(kAlt), K::kAlways, C::kToggleBrowserMode},
    {Letter('J'), Exactly(kCtrl), K::kNotBrowserMode, C::kNextUnread, kAfter},
    {Letter('K'), Exactly(kAlt), K::kAlways, C::kFocusReadFilter},
    {Letter('K'), Exactly(kCtrl), K::kAlways, C::kNextReadFilter, kAfter},
    {Letter('L'), Exactly(kCtrl), K::kAlways, C::kCopyAddress, kAfter},
    {Letter('M'), Exactly(kAlt), K::kAlways, C::kToggleViewMode},
    {Letter('N'), kCtrlOrCtrlShift, K::kAlways, C::kNewTab},
    {Letter('O'), Exactly(kCtrl), K::kAlways, C::kOpenChannelSite, kAfter},
    {Letter('O'), Exactly(kCtrl | kShift), K::kAlways, C::kOpenChannelSite},
    {Letter('R'), Exactly(kAlt), K::kAlways, C::kToggleTabLock},
    {Letter('S'), Exactly(kCtrl), K::kAlways, C::kSaveAs, kAfter},
    {Letter('S'), Exactly(kAlt), K::kAlways, C::kFocusSearch},
    {Letter('S'), Exactly(kCtrl | kAlt), K::kAlways, C::kFocusEngine},
    {Letter('T'), Exactly(kAlt), K::kAlways, C::kFocusDateFilter},
    {Letter('T'), Exactly(kCtrl), K::kAlways, C::kNextDateFilter, kAfter},
    {Letter('U'), Exactly(kCtrl), K::kAlways, C::kOpenChannelSiteNewTab, kAfter},
    {Letter('U'), Exactly(kCtrl | kShift), K::kAlways, C::kOpenChannelSiteNewTab},
    {Letter('W'), Exactly(kCtrl), K::kAlways, C::kCloseTab},
    {Letter('W'), Exactly(kCtrl | kShift), K::kAlways, C::kCloseOtherTabs},
    {Letter('Y'), Exactly(kAlt), K::kAlways, C::kFocusKeyword},
    {Letter('Y'), Exactly(kCtrl), K::kAlways, C::kToggleKeywordFilter, kAfter},
    {Key::kF1, kAnyModifiers, K::kAlways, C::kManual},
    {Key::kF2, Exactly(kAlt), K::kSelectedUpdateEnabled, C::kSelectedUpdate},
    {Key::kF2, kButAltAlone, K::kUpdateEnabled, C::kUpdateAll},
    {Key::kF3, kAnyModifiers, K::kAlways, C::kAddChannelDialog},
    {Key::kF6, Exactly(kShift), K::kAlways, C::kCycleFocusBackward},
    {Key::kF6, kButShiftAlone, K::kAlways, C::kCycleFocus},
    {Key::kF7, kAnyModifiers, K::kNotListMode, C::kFocusPrevious},
    {Key::kF11, kAnyModifiers, K::kAlways, C::kToggleBrowserMode},
};

// The window's own keys: most of the view's, and where they differ, the window's.
// Alt+G, Alt+J and Alt+M, Ctrl+N, Ctrl+O, Ctrl+U, F1, Ctrl+L and Ctrl+S are left to the
// menus, which have the same effect.
const std::vector<KeyBinding> kWindowKeys = {
    {Key::kTab, Exactly(kCtrl), K::kHasTabs, C::kNextTab},
    {Key::kTab, Exactly(kCtrl | kShift), K::kHasTabs, C::kPreviousTab},
    {Key::kHome, Exactly(kAlt), K::kHomeEnabled, C::kHomePage},
    {Key::kLeft, Exactly(kAlt), K::kBackOutsideTrees, C::kBack},
    {Key::kRight, Exactly(kAlt), K::kForwardOutsideTrees, C::kForward},
    {Letter('B'), Exactly(kCtrl), K::kAlways, C::kOrganiseFavourites},
    {Letter('D'), Exactly(kCtrl), K::kAlways, C::kAddFavourite},
    {Letter('D'), Exactly(kAlt), K::kAlways, C::kFocusAddress},
    {Letter('E'), Exactly(kCtrl), K::kSearchEnabled, C::kSearchPage},
    {Letter('H'), Exactly(kCtrl), K::kNotBrowserMode, C::kHistoryPanel},
    {Letter('I'), Exactly(kCtrl), K::kNotBrowserMode, C::kFavouritesPanel},
    {Letter('J'), Exactly(kCtrl), K::kNotBrowserMode, C::kNextUnread},
    {Letter('K'), Exactly(kAlt), K::kAlways, C::kFocusReadFilter},
    {Letter('K'), Exactly(kCtrl), K::kAlways, C::kNextReadFilter},
    {Letter('N'), Exactly(kCtrl | kShift), K::kAlways, C::kOpenRowsInNewTabs},
    {Letter('O'), Exactly(kCtrl | kShift), K::kAlways, C::kOpenChannelSite},
    {Letter('R'), Exactly(kAlt), K::kAlways, C::kToggleTabLock},
    {Letter('R'), Exactly(kCtrl), K::kRefreshEnabled, C::kReloadAll},
    {Letter('S'), Exactly(kAlt), K::kAlways, C::kFocusSearch},
    {Letter('S'), Exactly(kCtrl | kAlt), K::kAlways, C::kFocusEngine},
    {Letter('T'), Exactly(kAlt), K::kAlways, C::kFocusDateFilter},
    {Letter('T'), Exactly(kCtrl), K::kAlways, C::kNextDateFilter},
    {Letter('U'), Exactly(kCtrl | kShift), K::kAlways, C::kOpenChannelSiteNewTab},
    {Letter('W'), Exactly(kCtrl), K::kAlways, C::kCloseTab},
    {Letter('W'), Exactly(kCtrl | kShift), K::kAlways, C::kCloseOtherTabs},
    {Letter('Y'), Exactly(kAlt), K::kAlways, C::kFocusKeyword},
    {Letter('Y'), Exactly(kCtrl), K::kAlways, C::kToggleKeywordFilter},
    {Key::kF2, Exactly(kAlt), K::kSelectedUpdateEnabled, C::kSelectedUpdate},
    {Key::kF2, kButAltAlone, K::kUpdateEnabled, C::kUpdateAll},
    {Key::kF3, kAnyModifiers, K::kAlways, C::kAddChannelDialog},
    {Key::kF5, Exactly(kNoModifier), K::kRefreshEnabled, C::kReload},
    {Key::kF5, Exactly(kCtrl), K::kRefreshEnabled, C::kReloadAll},
    {Key::kF6, Exactly(kShift), K::kAlways, C::kCycleFocusBackward},
    {Key::kF6, kButShiftAlone, K::kAlways, C::kCycleFocus},
    {Key::kF7, kAnyModifiers, K::kNotListMode, C::kFocusView},
    {Key::kF11, kAnyModifiers, K::kAlways, C::kToggleBrowserMode},
};

// Builds a KeyStroke from a key and its exact modifier bits, with no modifiers by default. Being
// constexpr, it lets the menu table be a constant array.
constexpr KeyStroke Stroke(Key key, uint8_t modifiers = kNoModifier) {
  return KeyStroke{key, modifiers};
}

using M = MenuCommand;

// Each row holds the command id, the stroke shown in the menu, the caption, an English effect for
// the reference and, optionally, the ShellCommand it runs. Ctrl+A appears twice, for renaming a
// node and for selecting all rows; this table does not choose between them.
constexpr MenuKey kMenuKeys[] = {
    {M::kManual, Stroke(Key::kF1), "オンラインマニュアル(&O)", "the keyboard reference (the program's manual) in a tab",
     C::kManual},
    {M::kUpdateAll, Stroke(Key::kF2), "全て更新(&N)", "a full update run"},
    {M::kSelectedUpdate, Stroke(Key::kF2, kAlt), "選択項目より下を更新(&A)",
     "the update of everything below the selected node"},
    {M::kRenameNode, Stroke(Letter('A'), kCtrl), "名前の変更(&C)",
     "renames the selected node of the channel tree (tree focused)"},
    {M::kSelectAllRows, Stroke(Letter('A'), kCtrl), "全て選択(&L)",
     "selects every row of the headline list (list focused)"},
    {M::kOpenChannelSite, Stroke(Letter('O'), kCtrl), "&URLを開く", "the selected channel's site in the active view",
     C::kOpenChannelSite},
    {M::kOpenChannelSiteNewTab, Stroke(Letter('U'), kCtrl), "新しいタブでURLを開く(&N)...",
     "the selected channel's site in a new tab", C::kOpenChannelSiteNewTab},
    // The channel menu's U belongs to "&URLを開く": the copy of an address is in the headline menu.
    {M::kCopySelectedAddress, Stroke(Letter('L'), kCtrl), "&URL",
     "copies the address of the selected channel or headline"},
    {M::kOpenRowsInNewTabs, Stroke(Letter('N'), kCtrl), "新しいタブで記事を開く(&N)...",
     "the selected headlines, each in a new tab", C::kOpenRowsInNewTabs},
    {M::kNextUnread, Stroke(Letter('J'), kCtrl), "次の未読記事(&J)", "the next unread headline"},
    {M::kListMode, Stroke(Letter('G'), kAlt), "リストモード(&G)", "list mode on or off"},
    {M::kBrowserMode, Stroke(Letter('J'), kAlt), "ブラウザーモード(&J)", "browser mode on or off"},
    {M::kViewMode, Stroke(Letter('M'), kAlt), "ビューモード(&M)", "view mode on or off"},
    {M::kFindInPage, Stroke(Letter('F'), kCtrl), "このページの検索(&F)...", "finds text in the active view",
     C::kFindInPage},
    {M::kReadingMode, Stroke(Key::kF9), "リーダーモードで表示(&R)", "the active page's article in the reading mode",
     C::kReadingMode},
    {M::kSaveAs, Stroke(Letter('S'), kCtrl), "名前を付けて保存(&A)...", "saves the active view's page", C::kSaveAs},
    {M::kPrint, Stroke(Letter('P'), kCtrl), "印刷(&P)...", "prints the active view's page, or makes a PDF of it",
     C::kPrint},
    {M::kCloseTab, Stroke(Letter('W'), kCtrl), "閉じる(&C)", "closes the active tab", C::kCloseTab},
    {M::kCloseOtherTabs, Stroke(Letter('W'), kCtrl | kShift), "アクティブなタブ以外を閉じる(&A)",
     "closes every other tab", C::kCloseOtherTabs},
    {M::kNextTab, Stroke(Key::kTab, kCtrl), "右(→)へ(&N)", "the next tab", C::kNextTab},
    {M::kPreviousTab, Stroke(Key::kTab, kCtrl | kShift), "左(←)へ(&P)", "the previous tab", C::kPreviousTab},
    {M::kToggleTabLock, Stroke(Letter('R'), kAlt), "ページロック(&K)", "locks or unlocks the active tab",
     C::kToggleTabLock},
    {M::kFavouritesPanel, Stroke(Letter('I'), kCtrl), "お気に入り(&F)", "the favourites panel", C::kFavouritesPanel},
    {M::kHistoryPanel, Stroke(Letter('H'), kCtrl), "履歴(&Z)", "the history panel", C::kHistoryPanel},
    {M::kReadFilterAll, Stroke(Letter('K'), kCtrl), "全て(&H)", "read-state filter 全て (while a caption is edited)"},
    {M::kDateFilterAll, Stroke(Letter('T'), kCtrl), "全ての日付(&A)",
     "date filter 全ての日付 (while a caption is edited)"},
};

// MenuKeyOf finds a row by its place: the rows follow the order of MenuCommand.
constexpr bool RowsInCommandOrder() {
  for (size_t i = 0; i < std::size(kMenuKeys); ++i) {
    if (static_cast<size_t>(kMenuKeys[i].id) != i) return false;
  }
  return true;
}
// MenuKeyOf indexes this array by the command's value, so row i must be the row of enumerator i.
// Reordering either the rows or the enum stops the build here.
static_assert(RowsInCommandOrder(), "kMenuKeys lists each MenuCommand once, in the enum's order");
// The row count must equal kDateFilterAll plus one, so a missing row or an extra row also stops
// the build.
static_assert(std::size(kMenuKeys) == static_cast<size_t>(MenuCommand::kDateFilterAll) + 1);

// ControlLayerKey tries these rows in this order against the focused control. Every row accepts
// its key only with no modifiers held.
const std::vector<ControlKey> kControlKeys = {
    {FocusControl::kChannelTree, Key::kEnter, Exactly(kNoModifier), K::kChannelNodeSelected, C::kOpenChannelSite},
    {FocusControl::kChannelTree, Key::kDelete, Exactly(kNoModifier), K::kAlways, C::kDeleteNode},
    {FocusControl::kFavouritesTree, Key::kEnter, Exactly(kNoModifier), K::kAlways, C::kOpenFavourite},
    {FocusControl::kFavouritesTree, Key::kDelete, Exactly(kNoModifier), K::kAlways, C::kDeleteFavourite},
    {FocusControl::kFocusHolder, Key::kUp, Exactly(kNoModifier), K::kAlways, C::kFocusHolderArrow},
    {FocusControl::kFocusHolder, Key::kDown, Exactly(kNoModifier), K::kAlways, C::kFocusHolderArrow},
};

// Returns the first row, in table order, whose key matches, whose modifier sets accept the stroke
// and whose condition holds. A row whose condition fails does not end the search, so a later row
// for the same stroke can still match. Returns null when no row matches.
const KeyBinding* FindBinding(const std::vector<KeyBinding>& table, KeyStroke stroke, const KeyState& state) {
  const auto found = std::find_if(table.begin(), table.end(), [&](const KeyBinding& binding) {
    return binding.key == stroke.key && Accepts(binding.modifiers, stroke.modifiers) &&
           ConditionHolds(binding.condition, state);
  });
  return found != table.end() ? &*found : nullptr;
}

// These are the controls where Backspace, Esc and Ctrl+Up/Down take the window's meanings of back,
// stop and zoom.
bool InTreeListOrHolder(FocusControl focus) {
  return focus == FocusControl::kChannelTree || focus == FocusControl::kFavouritesTree ||
         focus == FocusControl::kList || focus == FocusControl::kFocusHolder;
}

// Only the two trees count here; the history list and the focus holder do not.
bool TreeFocused(const KeyState& state) {
  return state.focus == FocusControl::kChannelTree || state.focus == FocusControl::kFavouritesTree;
}

}  // namespace

const std::vector<KeyBinding>& ViewKeyBindings() {
  return kViewKeys;
}

const std::vector<KeyBinding>& WindowKeyBindings() {
  return kWindowKeys;
}

// The span covers the whole constant array, in MenuCommand order.
std::span<const MenuKey> MenuKeyBindings() {
  return kMenuKeys;
}

// Indexes directly by enum value with no bounds check, so id must be one of the enumerators that
// the static_asserts above tie to rows.
const MenuKey& MenuKeyOf(MenuCommand id) {
  return kMenuKeys[static_cast<size_t>(id)];
}

// Returns the stroke of the first window row for the command whose modifier sets name exactly one
// combination. Rows that accept several combinations are passed over: kReloadAll yields Ctrl+R
// from the earlier row, while kUpdateAll (kButAltAlone) and kAddChannelDialog (any modifiers)
// yield nullopt.
std::optional<KeyStroke> WindowKeyOf(ShellCommand command) {
  for (const KeyBinding& binding : kWindowKeys) {
    if (binding.command != command) continue;
    // Comparing the row against each Exactly value in turn both tests that the set is a single bit
    // and recovers which combination that bit stands for.
    for (uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
      if (binding.modifiers == Exactly(modifiers)) return KeyStroke{binding.key, modifiers};
    }
  }
  return std::nullopt;
}

const std::vector<ControlKey>& ControlKeyBindings() {
  return kControlKeys;
}

// Reads only the fields of state that each condition needs; a value that matches no case counts as
// not holding.
bool ConditionHolds(KeyCondition condition, const KeyState& state) {
  switch (condition) {
    case K::kAlways:
      return true;
    case K::kHasTabs:
      return state.tabCount > 0;
    case K::kHomeEnabled:
      return state.homeEnabled;
    case K::kSearchEnabled:
      return state.searchEnabled;
    case K::kViewModeSummary:
      return state.mode == settings::ViewMode::kView && state.summaryShown;
    case K::kZoomAboveSmallest:
      // The upper bound means a level above kLargestZoom does not satisfy this condition either.
      return state.zoomLevel > kSmallestZoom && state.zoomLevel <= kLargestZoom;
    case K::kZoomBelowLargest:
      return state.zoomLevel < kLargestZoom;
    case K::kNotBrowserMode:
      return state.mode != settings::ViewMode::kBrowser;
    case K::kNotListMode:
      return state.mode != settings::ViewMode::kList;
    case K::kUpdateEnabled:
      return state.updateEnabled;
    case K::kSelectedUpdateEnabled:
      return state.selectedUpdateEnabled;
    case K::kRefreshEnabled:
      return state.refreshEnabled;
    case K::kBackOutsideTrees:
      return state.backEnabled && !TreeFocused(state);
    case K::kForwardOutsideTrees:
      return state.forwardEnabled && !TreeFocused(state);
    case K::kBackEnabled:
      return state.backEnabled;
    case K::kStopWhileBusy:
      // Needs both the stop button enabled and the view actually loading.
      return state.stopEnabled && state.viewBusy;
    case K::kChannelNodeSelected:
      return state.channelNodeSelected;
  }
  return false;
}

// Gives the English counterpart of ConditionHelpText for the Markdown reference; kAlways gives an
// empty cell.
const char* ConditionText(KeyCondition condition) {
  switch (condition) {
    case K::kAlways:
      return "";
    case K::kHasTabs:
      return "at least one tab";
    case K::kHomeEnabled:
      return "the home button is enabled";
    case K::kSearchEnabled:
      return "the search button is enabled";
    case K::kViewModeSummary:
      return "view mode, the view shows the summary";
    case K::kZoomAboveSmallest:
      return "the text is not at its smallest";
    case K::kZoomBelowLargest:
      return "the text is not at its largest";
    case K::kNotBrowserMode:
      return "not in browser mode";
    case K::kNotListMode:
      return "not in list mode";
    case K::kUpdateEnabled:
      return "the update button is enabled";
    case K::kSelectedUpdateEnabled:
      return "the selected-update button is enabled";
    case K::kRefreshEnabled:
      return "the refresh button is enabled";
    case K::kBackOutsideTrees:
      return "the back button is enabled, neither tree focused";
    case K::kForwardOutsideTrees:
      return "the forward button is enabled, neither tree focused";
    case K::kBackEnabled:
      return "the back button is enabled";
    case K::kStopWhileBusy:
      return "the view is loading";
    case K::kChannelNodeSelected:
      return "a channel is selected";
  }
  return "";
}

// This is the first layer. It applies only while the browser view has the focus, and it returns
// the command together with the row's page order, which tells the caller whether the page gets the
// key first.
std::optional<KeyAction> ViewLayerKey(KeyStroke stroke, const KeyState& state) {
  if (state.focus != FocusControl::kView) return std::nullopt;
  const KeyBinding* binding = FindBinding(kViewKeys, stroke, state);
  if (binding == nullptr) return std::nullopt;
  return KeyAction{binding->command, binding->order};
}

// This is the second layer. Built-in rules come before the table search, and their order matters:
// each rule may consume the stroke, decline it with nullopt, or let it fall through to kWindowKeys
// at the end.
std::optional<ShellCommand> WindowLayerKey(KeyStroke stroke, const KeyState& state) {
  // While a tree caption is being edited or a toolbar drop-down is open, the window layer takes no
  // key at all.
  if (state.captionEditing || state.dropDownOpen) return std::nullopt;
  const bool plain = stroke.modifiers == kNoModifier;
  const bool arrowOrBackspace = stroke.key == Key::kBackspace || stroke.key == Key::kLeft ||
                                stroke.key == Key::kRight || stroke.key == Key::kUp || stroke.key == Key::kDown;
  // With nothing focused, plain arrows and Backspace are consumed as kNothing, so no later layer
  // acts on them.
  if (state.focus == FocusControl::kNone && plain && arrowOrBackspace) return C::kNothing;
  // In an edit box, Ctrl alone with A or L becomes a text command here; kWindowKeys has no rows
  // for these strokes.
  if (state.focus == FocusControl::kEditBox && stroke.modifiers == kCtrl) {
    if (stroke.key == Letter('A')) return C::kSelectAllText;
    if (stroke.key == Letter('L')) return C::kCopyBoxText;
  }
  if (InTreeListOrHolder(state.focus)) {
    // Backspace with any modifiers goes back when the back button is enabled. Otherwise the table
    // is searched next, and it has no Backspace row.
    if (stroke.key == Key::kBackspace) {
      if (ConditionHolds(K::kBackEnabled, state)) return C::kBack;
    } else if (stroke.key == Key::kEscape && plain) {
      // Esc with no modifiers stops the page only while the view is loading.
      if (ConditionHolds(K::kStopWhileBusy, state)) return C::kStop;
    } else if (stroke.modifiers == kCtrl && (stroke.key == Key::kUp || stroke.key == Key::kDown)) {
      const bool up = stroke.key == Key::kUp;
      // Ctrl+Up zooms out and Ctrl+Down zooms in, each only when the level leaves room. Otherwise
      // the table search follows, and it finds no Up or Down row.
      if (ConditionHolds(up ? K::kZoomAboveSmallest : K::kZoomBelowLargest, state))
        return up ? C::kZoomOut : C::kZoomIn;
    }
  }
  // F2 renames in a tree (the channel tree and the favourites), as in every tree people
  // know; the update has the key everywhere else.
  if (TreeFocused(state) && stroke.key == Key::kF2 && plain) return std::nullopt;
  // In the focus holder, Tab moves to the list and Shift+Tab moves to the side pane or list. Tab
  // with other modifiers falls through, so Ctrl+Tab still switches tabs through the table.
  if (state.focus == FocusControl::kFocusHolder && stroke.key == Key::kTab) {
    if (plain) return C::kFocusList;
    if (stroke.modifiers == kShift) return C::kFocusSidePaneOrList;
  }
  // Anything not settled above is looked up in kWindowKeys, where the first matching row wins.
  const KeyBinding* binding = FindBinding(kWindowKeys, stroke, state);
  if (binding == nullptr) return std::nullopt;
  return binding->command;
}

// This is the last layer. It returns the command of the first control row that matches the focused
// control, the key, the modifiers and the condition.
std::optional<ShellCommand> ControlLayerKey(KeyStroke stroke, const KeyState& state) {
  // Every key is declined while a tree caption is being edited.
  if (state.captionEditing) return std::nullopt;
  for (const ControlKey& key : kControlKeys) {
    if (key.control == state.focus && key.key == stroke.key && Accepts(key.modifiers, stroke.modifiers) &&
        ConditionHolds(key.condition, state)) {
      return key.command;
    }
  }
  return std::nullopt;
}

}  // namespace shell
