// SPDX-License-Identifier: MIT
#pragma once

#include "shell/keys/KeyTables.h"

namespace shell {

// Where the focus cycle (F6) goes.
enum class FocusTarget { kSidePane, kList, kView };

// What the focus cycle looks at besides the control it starts from.
struct FocusCycleState {
  bool listMode = false;
  bool noTreeFocus = false;      // NoTreeFocus
  bool historyShown = false;     // the side pane shows the history list
  bool channelTreeShown = true;  // the side pane shows the channel tree
  bool listCanTakeFocus = true;  // the headline list is shown
};

// The focus cycle: side pane, headline list, active view and round again; list mode
// leaves the view out. With NoTreeFocus (and the channel tree in the side pane) only the
// list and the view take part. Shift+F6 goes the other way.
FocusTarget CycleFocus(FocusControl from, bool backwards, const FocusCycleState& state);

}  // namespace shell
