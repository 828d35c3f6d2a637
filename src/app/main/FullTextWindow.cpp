// SPDX-License-Identifier: MIT
#include "app/main/FullTextWindow.h"

#include <algorithm>
#include <vector>

#include "app/main/OfflineWindow.h"
#include "app/settings/ViewModes.h"

namespace app {

void FullTextWindow::SetFullTextStatus(const std::string& text) {
  ShowQueueStatus(run_, lock_, status_, text);
}

void FullTextWindow::ArticleArrived(const store::TSiteRecord& item) {
  list_.RepaintItem(&item);
  // In view mode the page lists several items, so an arrival for any of them redraws; otherwise
  // only the single focused selection counts.
  if (settings_.FormViewMode == settings::ViewMode::kView) {
    const std::vector<store::TSiteRecord*>& page = list_.Page().PageList;
    if (std::find(page.begin(), page.end(), &item) != page.end()) renderAgain_();
    return;
  }
  const int row = list_.Selection().Focused();
  // No focus (row below zero) or more than one selected item means no redraw.
  if (row >= 0 && list_.Selection().Count() == 1 && list_.Item(static_cast<size_t>(row)) == &item) renderAgain_();
}

}  // namespace app
