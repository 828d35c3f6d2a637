// SPDX-License-Identifier: MIT
#include "app/settings/ViewStateCommands.h"

#include "settings/SaveAll.h"
#include "settings/SettingsStore.h"

namespace app {
namespace {

// View mode keeps its own pinned flag and stored state; every other mode, standard included,
// shares the other set.
bool InViewMode(const settings::Settings& settings) {
  return settings.FormViewMode == settings::ViewMode::kView;
}

}  // namespace

bool ViewStatePinned(const settings::Settings& settings) {
  // ExtViewSetSave is read in view mode and ViewSetSave in all other modes, matching the split
  // made by InViewMode.
  return InViewMode(settings) ? settings.ExtViewSetSave : settings.ViewSetSave;
}

void MakeViewStateAutomatic(DataSession& session) {
  settings::SetViewStateAutomatic(session.Settings(), InViewMode(session.Settings()));
}

bool PinCurrentViewState(DataSession& session) {
  settings::Settings& values = session.Settings();
  // The ini file name, the values and the store state all come from the session, and the state
  // written is the one InViewMode picks.
  if (settings::SaveCurrentViewState(session.IniFileName(), values, session.SettingsState(), InViewMode(values))) {
    return true;
  }
  // A failed write is reported through the session's dialogs before false goes back to the caller.
  settings::ReportSaveFailure(session.Dialogs());
  return false;
}

}  // namespace app
