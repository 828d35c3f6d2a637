// SPDX-License-Identifier: MIT
#include "present/HeadlineList.h"

#include <algorithm>
#include <unordered_set>

#include "store/TTreeNodeExt.h"

namespace present {

HeadlineList::HeadlineList(const HeadlineServices& services, const HeadlineSortFilter& filters,
                           const HeadlineWindowLife& life, HeadlineListEvents& events)
    : states_(services.states),
      store_(services.states.store),
      settings_(services.settings),
      loop_(services.loop),
      searchCount_(services.searchCount),
      view_(services.view),
      renderer_(services.renderer),
      filters_(filters),
      life_(life),
      events_(events),
      builder_(services.states.store.Tree(), services.query),
      selection_(services.loop, [this] { events_.ReadTimerFired(); }),
      listTimer_(services.loop, 0, platform::TimerKind::kOnce, [this] { ShowFocusedRow(); }) {
  states_.AddObserver(this);
  store_.Tree().AddObserver(this);
}

HeadlineList::~HeadlineList() {
  store_.Tree().RemoveObserver(this);
  states_.RemoveObserver(this);
}

void HeadlineList::ItemStateRequested(const store::TSiteRecord* item, store::ItemState /*state*/) {
  if (item != nullptr) listChanged_ = true;
}

void HeadlineList::ItemStateChanged(const store::TSiteRecord& item, store::ItemState old) {
  if (item.read == store::ItemState::kUnread) {
    ++unreadInList_;
  } else if (old == store::ItemState::kUnread) {
    --unreadInList_;
  }
}

bool HeadlineList::ErrorLogSelected() const {
  return selectedNode_ != nullptr && selectedNode_ == store_.Tree().ErrorLogNode();
}

void HeadlineList::SelectNode(store::TTreeNodeExt* node, bool autoSelect) {
  events_.NodeLeaving(node);
  selectedNode_ = node;
  ShowNode(node, autoSelect);
}

void HeadlineList::ClearRows() {
  rows_.clear();
  selection_.Reset(0);
  page_.PageList.clear();
  unreadInList_ = 0;
  listTimer_.Stop();
}

void HeadlineList::ShowNode(store::TTreeNodeExt* node, bool autoSelect) {
  if (life_.shuttingDown || !life_.windowReady || building_) return;
  building_ = true;
  searchCount_.Stop();
  const bool viewMode = filters_.Mode() == settings::ViewMode::kView;
  std::vector<store::TSiteRecord*> kept;
  if (viewMode && node != shownNode_ && !page_.PageList.empty()) kept = KeepCurrentPage();
  ClearRows();
  shownNode_ = node;
  const store::TChannelTree& tree = store_.Tree();
  const bool inUserTree = node != nullptr && !node->Deleting() && node->IsSameOrBelow(tree.RootNode());
  if (node != nullptr && (inUserTree || node == tree.ErrorLogNode())) {
    CollectedRows collected{std::move(rows_), std::move(page_.PageList), 0};
    builder_.Collect(node, filters_.CurrentRowFilters(), collected);
    rows_ = std::move(collected.rows);
    page_.PageList = std::move(collected.pageList);
    unreadInList_ = collected.unread;
    filters_.Order().Sort(rows_);
  }
  selection_.Reset(rows_.size());
  listChanged_ = false;
  view_.RowsReset(rows_.size());
  if (viewMode) {
    FinishPageList(std::move(kept));
    renderer_.RenderViewPage(page_);
  } else if (autoSelect && settings_.NoListSelect == 0) {
    AutoSelect(node);
  }
  building_ = false;
  searchCount_.Restart();
  events_.StatusChanged();
}

std::vector<store::TSiteRecord*> HeadlineList::KeepCurrentPage() const {
  const size_t pageSize = static_cast<size_t>(std::clamp(settings_.EvwSeekMax, 1, 50));
  std::vector<store::TSiteRecord*> kept;
  for (size_t i = page_.PageStart; i < page_.PageList.size() && kept.size() < pageSize; ++i) {
    kept.push_back(page_.PageList[i]);
  }
  kept.resize(pageSize, nullptr);
  return kept;
}

void HeadlineList::FinishPageList(std::vector<store::TSiteRecord*> kept) {
  filters_.Order().Sort(page_.PageList);
  if (page_.PageList.empty()) kept.clear();
  page_.PageList.insert(page_.PageList.begin(), kept.begin(), kept.end());
  page_.PageFirst = page_.PageStart = kept.size();
  page_.PageId = loop_.TickMs();
}

void HeadlineList::AutoSelect(store::TTreeNodeExt* node) {
  if (rows_.empty()) {
    renderer_.RenderMessagePage(node);
    return;
  }
  const size_t row = filters_.UpwardOrder() ? rows_.size() - 1 : 0;
  const store::TSiteRecord* item = rows_[row];
  // A channel that opens its items' own pages would open one by itself: only show the row.
  if (item->Owner != nullptr && item->Owner->linkop != 0) {
    view_.ScrollIntoView(row);
    return;
  }
  SelectRow(row);
}

void HeadlineList::SelectRow(size_t row, bool atOnce) {
  if (row >= rows_.size()) return;
  selection_.SelectOnly(row);
  view_.SelectionChanged();
  view_.ScrollIntoView(row);
  events_.StatusChanged();
  const bool newRow = selection_.TakeSelectedItem(rows_[row]);
  const settings::ViewMode mode = filters_.Mode();
  if (mode != settings::ViewMode::kView) {
    listTimer_.Stop();
    if (atOnce || listDisplayDelay_ <= 0) {
      ShowFocusedRow();
    } else {
      listTimer_.SetInterval(listDisplayDelay_);
      listTimer_.Start();
    }
  }
  if (newRow && (mode == settings::ViewMode::kStandard || mode == settings::ViewMode::kList)) {
    events_.RowSelectedForReading();
  }
}

void HeadlineList::SelectRows(const std::vector<size_t>& rows, int focusedRow) {
  if (rows.size() == 1) {
    SelectRow(rows.front());
    return;
  }
  selection_.SelectSet(rows, focusedRow, rows_.size());
  // The read timer and the delayed page belong to a single selected row.
  selection_.StopReadTimer();
  listTimer_.Stop();
  view_.SelectionChanged();
  events_.StatusChanged();
}

void HeadlineList::ShowFocusedRow() {
  listTimer_.Stop();
  const int row = selection_.CommandRow();
  if (row >= 0 && selection_.Count() == 1) renderer_.RenderSummaryPage(*rows_[static_cast<size_t>(row)]);
}

void HeadlineList::RepaintItem(const store::TSiteRecord* item) {
  const auto found = std::find(rows_.begin(), rows_.end(), item);
  if (found != rows_.end()) view_.RepaintRow(static_cast<size_t>(found - rows_.begin()));
}

void HeadlineList::Resort() {
  const std::vector<size_t> order = filters_.Order().SortedOrder(rows_);
  std::vector<store::TSiteRecord*> rows;
  rows.reserve(rows_.size());
  for (size_t index : order) rows.push_back(rows_[index]);
  rows_.swap(rows);
  selection_.Reorder(order);
  view_.RowsReset(rows_.size());
  view_.SelectionChanged();
  if (selection_.Focused() >= 0) view_.ScrollIntoView(static_cast<size_t>(selection_.Focused()));
}

void HeadlineList::ForgetRow(size_t row) {
  store::TSiteRecord* item = Item(row);
  if (item == nullptr) return;
  if (item->read == store::ItemState::kUnread) --unreadInList_;
  for (store::TSiteRecord*& entry : page_.PageList) {
    if (entry == item) entry = nullptr;
  }
  selection_.ForgetSelectedItem(item);
  rows_[row] = nullptr;
}

void HeadlineList::NodeRemoving(store::TTreeNodeExt* node) {
  // The whole subtree is handled when its top is reported; its nodes follow one by one.
  if (node->Parent() != nullptr && node->Parent()->Deleting()) return;
  const bool shownGoes = shownNode_ != nullptr && shownNode_->IsSameOrBelow(node);
  if (selectedNode_ != nullptr && selectedNode_->IsSameOrBelow(node)) selectedNode_ = nullptr;
  if (shownGoes) {
    shownNode_ = nullptr;
    ClearRows();
    page_.PageList.clear();
    selection_.ClearSelectedItem();
    view_.RowsReset(0);
    return;
  }
  std::unordered_set<const store::TSiteList*> lists;
  const bool errorLog = node == store_.Tree().ErrorLogNode();
  store::TChannelTree::ForEachNode(node, [&lists](store::TTreeNodeExt* n) {
    if (n->Data() != nullptr) lists.insert(n->Data());
  });
  // Error log entries point at the failing channel but live in the error log's list.
  ForgetItems([&](const store::TSiteRecord* item) {
    return item->StatusEntry != 0 ? errorLog : lists.count(item->Owner) != 0;
  });
}

void HeadlineList::ItemRemoving(const store::TSiteRecord* item) {
  ForgetItems([item](const store::TSiteRecord* entry) { return entry == item; });
}

void HeadlineList::DataReleasing(store::TTreeNodeExt* node) {
  const store::TSiteList* list = node->Data();
  ForgetItems([list](const store::TSiteRecord* entry) { return entry->StatusEntry == 0 && entry->Owner == list; });
}

void HeadlineList::ForgetItems(const std::function<bool(const store::TSiteRecord*)>& doomed) {
  for (store::TSiteRecord*& entry : page_.PageList) {
    if (entry != nullptr && doomed(entry)) entry = nullptr;
  }
  bool removed = false;
  for (store::TSiteRecord*& row : rows_) {
    if (row != nullptr && doomed(row)) {
      selection_.ForgetSelectedItem(row);
      if (row->read == store::ItemState::kUnread) --unreadInList_;
      row = nullptr;
      removed = true;
    }
  }
  if (!removed) return;
  const int focused = selection_.Focused();
  const size_t position = RemoveEmptyRows(focused >= 0 ? static_cast<size_t>(focused) : 0);
  selection_.SetFocused(
      focused >= 0 && position < rows_.size() && selection_.IsSelected(position) ? static_cast<int>(position) : -1);
  view_.RowsReset(rows_.size());
  view_.SelectionChanged();
}

size_t HeadlineList::RemoveEmptyRows(size_t position) {
  const size_t newPosition = selection_.RemoveRows(rows_, position);
  rows_.erase(std::remove(rows_.begin(), rows_.end(), nullptr), rows_.end());
  return newPosition;
}

}  // namespace present
