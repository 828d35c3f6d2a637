// SPDX-License-Identifier: MIT
#include "shell/keys/FocusCycle.h"

namespace shell {
namespace {

// The channel tree, the favourites tree and the history list count as the side pane. The focus
// holder is matched apart from them because, going backwards, it leads to the side pane instead of
// away from it.
bool SidePaneControl(FocusControl control) {
  return control == FocusControl::kChannelTree || control == FocusControl::kFavouritesTree ||
         control == FocusControl::kHistoryList;
}

}  // namespace

FocusTarget CycleFocus(FocusControl from, bool backwards, const FocusCycleState& state) {
  // With NoTreeFocus, no history and the channel tree shown, F6 only swaps list and view in either
  // direction. From the list outside list mode it goes to the view; from anywhere else, or in list
  // mode, it goes to the list.
  if (state.noTreeFocus && !state.historyShown && state.channelTreeShown) {
    if (from != FocusControl::kList || state.listMode) return FocusTarget::kList;
    return FocusTarget::kView;
  }
  // A hidden headline list is skipped: forward steps land on the view and backward steps on the
  // side pane.
  const FocusTarget listOrView = state.listCanTakeFocus ? FocusTarget::kList : FocusTarget::kView;
  const FocusTarget listOrSide = state.listCanTakeFocus ? FocusTarget::kList : FocusTarget::kSidePane;
  if (!backwards) {
    if (SidePaneControl(from) || from == FocusControl::kFocusHolder) return listOrView;
    // In list mode the view is left out, so the list goes straight on to the side pane.
    if (from == FocusControl::kList) return state.listMode ? FocusTarget::kSidePane : FocusTarget::kView;
    return FocusTarget::kSidePane;
  }
  if (SidePaneControl(from)) return state.listMode ? FocusTarget::kList : FocusTarget::kView;
  if (from == FocusControl::kList || from == FocusControl::kFocusHolder) return FocusTarget::kSidePane;
  return listOrSide;
}

}  // namespace shell
