// SPDX-License-Identifier: MIT
#pragma once

#include "app/session/DataSession.h"

// The view menu's two commands about the sort and filter state kept in plover.ini, for the
// view in front: view mode has its own state (Evw...), the other modes share one.
namespace app {

// Whether the stored state of the current view is pinned ("現在の状態を保存" was chosen):
// saves then leave it alone.
bool ViewStatePinned(const settings::Settings& settings);

// "ソート/フィルタは自動": the state of the current view is stored at every save again.
void MakeViewStateAutomatic(DataSession& session);

// "現在の状態を保存": stores the current sort and filter state once and pins it. The user
// is told when the settings could not be written. False then.
bool PinCurrentViewState(DataSession& session);

}  // namespace app
