// SPDX-License-Identifier: MIT
#include "present/HeadlineRowCommands.h"

#include <algorithm>

#include "store/TTreeNodeExt.h"
#include "text/Literal.h"

namespace present {

namespace {

const std::string kCrLf = "\r\n";

// The end of the bulk questions, by action.
std::string QuestionSuffix(store::BulkAction action) {
  switch (action) {
    case store::BulkAction::kToRead:
      return text::J("の［未読］を［既読］に変更しますか？");
    case store::BulkAction::kToUnread:
      return text::J("の［既読］を［未読］に変更しますか？");
    case store::BulkAction::kProtect:
      return text::J("を［保護］に変更しますか？");
    case store::BulkAction::kUnprotect:
      break;
  }
  return text::J("の［保護］を解除しますか？");
}

bool ViewMode(const settings::Settings& settings) {
  return settings.FormViewMode == settings::ViewMode::kView;
}

}  // namespace

HeadlineRowCommands::HeadlineRowCommands(HeadlineList& list, HeadlineStatus& status, const HeadlineServices& services,
                                         const HeadlineWindowLife& life)
    : list_(list),
      status_(status),
      states_(services.states),
      store_(services.states.store),
      editor_(services.editor),
      settings_(services.settings),
      dialogs_(services.dialogs),
      searchCount_(services.searchCount),
      view_(services.view),
      life_(life) {
  states_.AddObserver(this);
  store_.Tree().AddObserver(this);
}

HeadlineRowCommands::~HeadlineRowCommands() {
  store_.Tree().RemoveObserver(this);
  states_.RemoveObserver(this);
}

void HeadlineRowCommands::ItemStateRequested(const store::TSiteRecord* item, store::ItemState state) {
  // Any explicit state change makes the read timer moot.
  list_.Selection().StopReadTimer();
  // Marking an item unread is a deliberate choice: leaving its node must not undo it.
  if (item != nullptr && item->read != state && state == store::ItemState::kUnread) lastShownNode_ = nullptr;
}

void HeadlineRowCommands::NodeRemoving(store::TTreeNodeExt* node) {
  if (lastShownNode_ != nullptr && lastShownNode_->IsSameOrBelow(node)) lastShownNode_ = nullptr;
}

void HeadlineRowCommands::StatesChanged() {
  searchCount_.Restart();
  status_.Show();
}

bool HeadlineRowCommands::SetRowState(size_t row, store::ItemState state, store::Protection protection,
                                      RowRepaint repaint) {
  const bool changed = store::SetItemState(states_, list_.Item(row), state, protection);
  if (changed && repaint == RowRepaint::kNow) view_.RepaintRow(row);
  return changed;
}

void HeadlineRowCommands::ToggleRowState(bool forward) {
  if (list_.ErrorLogSelected() || list_.Selection().Focused() < 0) return;
  const size_t row = static_cast<size_t>(list_.Selection().Focused());
  const store::TSiteRecord* item = list_.Item(row);
  if (item == nullptr) return;
  // Forward runs unread → read → protected → unread, backward the other way round. An
  // unknown state counts as unread.
  using store::ItemState;
  static constexpr ItemState kForward[] = {ItemState::kRead, ItemState::kProtected, ItemState::kUnread};
  static constexpr ItemState kBackward[] = {ItemState::kProtected, ItemState::kUnread, ItemState::kRead};
  const ItemState current = item->read <= ItemState::kProtected ? item->read : ItemState::kUnread;
  const size_t index = store::NumberOf(current);
  const ItemState next = forward ? kForward[index] : kBackward[index];
  if (SetRowState(row, next, store::Protection::kOverride)) StatesChanged();
}

void HeadlineRowCommands::ApplyToRows(const std::vector<size_t>& rows, store::BulkAction action) {
  // From the last row to the first, deselecting each, as the list has always done it.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const size_t row = *it;
    if (const store::TSiteRecord* item = list_.Item(row)) {
      if (std::optional<store::ItemState> target = store::BulkTargetState(action, item->read)) {
        SetRowState(row, *target, store::Protection::kOverride);
      }
    }
    list_.Selection().Deselect(row);
  }
}

void HeadlineRowCommands::MarkSelectedRows(store::BulkAction action) {
  if (list_.ErrorLogSelected() || list_.Selection().Count() == 0) return;
  if (list_.Selection().Count() == 1) {
    const int row = list_.Selection().CommandRow();
    const store::TSiteRecord* item = list_.Item(static_cast<size_t>(row));
    std::optional<store::ItemState> target = store::DirectTargetState(action, item->read);
    if (target.has_value() && SetRowState(static_cast<size_t>(row), *target, store::Protection::kOverride)) {
      StatesChanged();
    }
    return;
  }
  searchCount_.Stop();
  ApplyToRows(list_.Selection().SelectedRows(), action);
  view_.SelectionChanged();
  StatesChanged();
}

void HeadlineRowCommands::MarkAllRows(store::BulkAction action) {
  if (list_.ErrorLogSelected()) return;
  if (settings_.DialogQues &&
      !dialogs_.AskYesCancel(text::J("全て") + QuestionSuffix(action), platform::MessageType::kConfirmation,
                             platform::DefaultAnswer::kYes)) {
    return;
  }
  searchCount_.Stop();
  const int focused = list_.Selection().Focused();
  std::vector<size_t> rows(list_.RowCount());
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = row;
  ApplyToRows(rows, action);
  if (ViewMode(settings_)) {
    list_.ShowNode(list_.SelectedNode(), true);
  } else {
    if (focused >= 0) list_.SelectRow(static_cast<size_t>(focused));
    view_.SelectionChanged();
    view_.FocusList();
  }
  StatesChanged();
}

void HeadlineRowCommands::MarkBelowNode(store::BulkAction action) {
  if (list_.SelectedNode() == nullptr || list_.ErrorLogSelected()) return;
  if (settings_.DialogQues &&
      !dialogs_.AskYesCancel(text::J("選択項目より下") + QuestionSuffix(action), platform::MessageType::kConfirmation,
                             platform::DefaultAnswer::kYes)) {
    return;
  }
  searchCount_.Stop();
  store::ApplyBulkActionBelow(states_, list_.SelectedNode(), action);
  list_.ShowNode(list_.SelectedNode(), true);
  StatesChanged();
}

void HeadlineRowCommands::StartReadTimer(bool onEnter) {
  if (!life_.startupFinished) {
    list_.Selection().StopReadTimer();
    return;
  }
  const bool listFocused = view_.Focus() == FocusArea::kList;
  if (list_.Selection().StartReadTimer(settings_.KidokuTime, list_.ListDisplayDelay(), listFocused, onEnter))
    ReadTimerFired();
}

void HeadlineRowCommands::ReadTimerFired() {
  if (list_.ErrorLogSelected()) return;
  list_.Selection().StopReadTimer();
  if (view_.Focus() != FocusArea::kList || list_.Selection().Count() != 1) return;
  const int row = list_.Selection().CommandRow();
  if (row >= 0 && SetRowState(static_cast<size_t>(row), store::ItemState::kRead, store::Protection::kKeep)) {
    StatesChanged();
  }
}

void HeadlineRowCommands::LeaveNode(store::TTreeNodeExt* newNode) {
  if (leaveSuspended_) return;
  store::TTreeNodeExt* last = lastShownNode_;
  const bool departure =
      last != nullptr && last != newNode &&
      !(last->Kind() == store::NodeKind::kGroup && newNode != nullptr && newNode->IsSameOrBelow(last));
  if (departure) {
    const store::NodeKind kind = last->Kind();
    const bool markableKind = kind == store::NodeKind::kGroup || kind == store::NodeKind::kChannel ||
                              kind == store::NodeKind::kStopped || kind == store::NodeKind::kSearch ||
                              kind == store::NodeKind::kUpdating || kind == store::NodeKind::kError;
    const int readChange = settings_.ReadChange;
    if (last != store_.Tree().RootNode() && markableKind && (readChange == 1 || readChange == 2) &&
        (kind != store::NodeKind::kGroup || readChange == 2) && last->UnreadTotal() > 0) {
      searchCount_.Stop();
      for (size_t row = 0; row < list_.RowCount(); ++row) {
        if (list_.Item(row)->read == store::ItemState::kUnread)
          SetRowState(row, store::ItemState::kRead, store::Protection::kOverride, RowRepaint::kLater);
      }
      view_.RowsReset(list_.RowCount());
      searchCount_.Restart();
    }
  }
  lastShownNode_ = newNode;
}

bool HeadlineRowCommands::DeleteRowItem(size_t row, bool allowProtected) {
  store::TSiteRecord* item = list_.Item(row);
  if (item == nullptr || item->Owner == nullptr) return false;
  if (item->read == store::ItemState::kProtected && !allowProtected) return false;
  store::TSiteList& owner = *item->Owner;
  const long index = owner.IndexOf(item);
  if (index < 0) return false;
  // The duplicate list may refer to the item: it goes before the item does.
  store_.DiscardDupList();
  list_.ForgetRow(row);
  store_.DeleteItemFromChannel(owner, static_cast<size_t>(index));
  return true;
}

void HeadlineRowCommands::DeleteSelectedRows() {
  store::TTreeNodeExt* errorLog = store_.Tree().ErrorLogNode();
  if (errorLog != nullptr && list_.SelectedNode() == errorLog) {
    editor_.DeleteNode(errorLog);
    return;
  }
  if (list_.Selection().Focused() < 0 || list_.Selection().Count() == 0) return;
  const std::string prefix = text::J("最近の記事の場合は更新時に再読込される場合があります。") + kCrLf;
  const bool single = list_.Selection().Count() == 1;
  const std::string question = single
                                   ? prefix + kCrLf + text::J("選択されているヘッドラインリストの記事を削除しますか？")
                                   : prefix + text::J("［保護］されている記事は削除されません。") + kCrLf + kCrLf +
                                         text::J("選択されている複数のヘッドラインリストの記事を削除しますか？");
  if (settings_.DialogQues &&
      !dialogs_.AskYesCancel(question, platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    return;
  }
  searchCount_.Stop();
  bool deleted = false;
  const std::vector<size_t> selected = list_.Selection().SelectedRows();
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) deleted = DeleteRowItem(*row, single) || deleted;
  const size_t position = list_.RemoveEmptyRows(static_cast<size_t>(list_.Selection().Focused()));
  list_.Selection().SetFocused(-1);
  view_.RowsReset(list_.RowCount());
  if (deleted) {
    if (list_.RowCount() == 0) {
      list_.ShowNode(list_.SelectedNode(), true);
    } else {
      list_.SelectRow(std::min(position, list_.RowCount() - 1));
    }
  }
  StatesChanged();
}

}  // namespace present
