// SPDX-License-Identifier: MIT
#include "app/settings/ViewModes.h"

namespace app {

// Standard mode has no case of its own: it and any value outside the enum fall to the default
// PaneLayout, which shows all three panes.
PaneLayout PanesForViewMode(settings::ViewMode viewMode) {
  switch (viewMode) {
    case settings::ViewMode::kList:
      return {.Tree = true, .List = true, .Browser = false};
    case settings::ViewMode::kBrowser:
      return {.Tree = false, .List = false, .Browser = true};
    case settings::ViewMode::kView:
      return {.Tree = true, .List = false, .Browser = true};
    default:
      return {};
  }
}

settings::ViewMode ToggledViewMode(settings::ViewMode current, settings::ViewMode requested) {
  using settings::ViewMode;
  // Requests other than the three toggling modes, kStandard included, give standard mode without
  // looking at `current`.
  if (requested != ViewMode::kList && requested != ViewMode::kBrowser && requested != ViewMode::kView) {
    return ViewMode::kStandard;
  }
  // For example, current kList with requested kList gives kStandard, while current kStandard with
  // requested kView gives kView.
  return current == requested ? ViewMode::kStandard : requested;
}

}  // namespace app
