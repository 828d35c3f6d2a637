// SPDX-License-Identifier: MIT
#include "present/HeadlineNavigator.h"

#include <string>

#include "present/ItemAddress.h"
#include "present/PageFill.h"
#include "store/TTreeNodeExt.h"
#include "text/Literal.h"

namespace present {

HeadlineNavigator::HeadlineNavigator(HeadlineList& list, HeadlineRowCommands& commands, HeadlineStatus& status,
                                     const HeadlineSortFilter& filters, const HeadlineServices& services)
    : list_(list),
      commands_(commands),
      status_(status),
      filters_(filters),
      settings_(services.settings),
      dialogs_(services.dialogs),
      searchCount_(services.searchCount),
      view_(services.view),
      renderer_(services.renderer),
      opener_(services.opener),
      lock_(services.lock),
      seeker_(services.states.store.Tree(), services.settings, services.query) {}

int HeadlineNavigator::FindUnreadRow(bool firstRound) const {
  return UnreadSeeker::FindUnreadRow(list_.Rows(), firstRound ? list_.Selection().CommandRow() : -1,
                                     filters_.UpwardOrder());
}

void HeadlineNavigator::MoveToNode(store::TTreeNodeExt* node, bool autoSelect) {
  view_.SelectTreeNode(node);
  list_.SelectNode(node, autoSelect);
}

bool HeadlineNavigator::SeekNextUnread(bool strict) {
  if (list_.SelectedNode() == nullptr) {
    dialogs_.Beep();
    return false;
  }
  const bool viewMode = filters_.Mode() == settings::ViewMode::kView;
  for (bool firstRound = true;; firstRound = false) {
    if (viewMode) {
      if (!view_.BrowserShowsPage(list_.Page().PageId)) {
        dialogs_.Beep();
        return false;
      }
      if (renderer_.PageNext(list_.Page())) return true;
    }
    const store::NodeKind kind = list_.SelectedNode()->Kind();
    if (!viewMode &&
        (!strict || store::IsChannelKind(kind) || (kind == store::NodeKind::kGroup && settings_.SeekGroup))) {
      const int row = FindUnreadRow(firstRound);
      if (row >= 0) {
        list_.SelectRow(static_cast<size_t>(row), true);
        return true;
      }
    }
    store::TTreeNodeExt* next = seeker_.NextUnreadNode(list_.SelectedNode(), filters_.SeekFilters());
    if (next == nullptr) {
      dialogs_.Beep();
      return false;
    }
    if (viewMode) view_.FocusBrowser();
    // The unread row is chosen in the next round: a row selected on the way would start
    // the read timer, and with no delay each channel passed would lose an unread item.
    MoveToNode(next, false);
    if (viewMode || list_.SelectedNode() != next) return true;
  }
}

void HeadlineNavigator::MoveOneRow() {
  const int row = list_.Selection().CommandRow();
  const int count = static_cast<int>(list_.RowCount());
  int target = -1;
  if (filters_.UpwardOrder()) {
    target = row < 0 ? count - 1 : row - 1;
  } else {
    target = row < 0 ? (count > 0 ? 0 : -1) : (row + 1 < count ? row + 1 : -1);
  }
  if (target >= 0) {
    list_.SelectRow(static_cast<size_t>(target));
    return;
  }
  if (store::TTreeNodeExt* next = seeker_.NextNodeWithItems(list_.SelectedNode())) {
    MoveToNode(next, true);
  } else {
    dialogs_.Beep();
  }
}

void HeadlineNavigator::SpaceKey(KeyModifiers modifiers) {
  const settings::ViewMode mode = filters_.Mode();
  const bool noAddin = (mode == settings::ViewMode::kStandard && settings_.NormalNoAddin) ||
                       (mode == settings::ViewMode::kList && settings_.ListNoAddin);
  if (modifiers.None() && noAddin) modifiers.ctrl = true;
  if ((view_.BrowserShowsSummary() && modifiers.None()) || (modifiers.shift && modifiers.ctrl)) {
    if (!view_.BrowserBusy()) OpenRowPage(false, modifiers.shift);
    return;
  }
  const int height = view_.BrowserClientHeight();
  const int step = height - 80 < 100 ? height / 3 : height - 80;
  const bool upwards = modifiers.shift && !modifiers.ctrl && !modifiers.alt;
  const int before = view_.BrowserScrollTop();
  view_.ScrollBrowserBy(upwards ? -step : step);
  if (modifiers.shift || view_.BrowserScrollTop() != before) return;
  // The page was at its end already: go on to the next headline.
  if (settings_.FolderSeek) {
    SeekNextUnread(false);
  } else {
    MoveOneRow();
  }
}

bool HeadlineNavigator::ListViewKeyDown(ListKey key, KeyModifiers modifiers) {
  list_.SetListDisplayDelay(kListDelayKeyboardMs);
  view_.SetTreeSelectionDelay(kTreeDelayKeyboardMs);
  switch (key) {
    case ListKey::kEnter:
      if (list_.Selection().CommandRow() >= 0) {
        OpenRowPage(true, modifiers.shift);
      } else if (list_.RowCount() > 0) {
        list_.SelectRow(0);
      }
      return true;
    case ListKey::kSpace:
      SpaceKey(modifiers);
      return true;
    case ListKey::kLeft:
    case ListKey::kRight:
      if (!modifiers.None()) return false;
      commands_.ToggleRowState(key == ListKey::kRight);
      return true;
    case ListKey::kDelete:
      if (!modifiers.None() || lock_.UiLocked()) return false;
      commands_.DeleteSelectedRows();
      return true;
  }
  return false;
}

void HeadlineNavigator::OpenRowPage(bool byEnter, bool shiftHeld) {
  if (list_.ErrorLogSelected()) return;
  commands_.StopReadTimer();
  const int row = list_.Selection().CommandRow();
  if (row < 0) return;
  store::TSiteRecord& item = *list_.Item(static_cast<size_t>(row));
  if (filters_.Mode() == settings::ViewMode::kList || !byEnter || view_.BrowserShowsSummary() || shiftHeld) {
    std::string address = OpenableItemAddress(item);
    if (address.empty() && !item.link.empty()) {
      dialogs_.ShowMessageBox(FeedAddressRefusal(ItemAddress(item)), platform::MessageType::kInformation);
      return;
    }
    if (item.Owner != nullptr && item.Owner->entojp != 0) address = renderer_.Translate(address, item.Owner);
    if (opener_.Open(address)) {
      commands_.SetRowState(static_cast<size_t>(row), store::ItemState::kRead, store::Protection::kKeep);
      status_.Show();
    }
  } else {
    renderer_.RenderSummaryPage(item);
  }
  searchCount_.Restart();
}

}  // namespace present
