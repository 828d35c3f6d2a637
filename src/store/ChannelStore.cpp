// SPDX-License-Identifier: MIT
#include "store/ChannelStore.h"

#include "store/DateTime.h"
#include "store/private/DuplicateKey.h"

namespace store {

// settings_ is a reference and the tree gets the same object, so the Settings must outlive the
// store.
ChannelStore::ChannelStore(const settings::Settings& settings) : settings_(settings), tree_(settings) {}

ChannelStore::~ChannelStore() {
  // The list holds pointers to the tree's items, so it is dropped before any item can go.
  DiscardDupList();
}

void ChannelStore::RebuildDupList() {
  if (settings_.DupAction == 0) {
    DiscardDupList();
    return;
  }
  // An existing list keeps the DupAction it was built with; only a discard followed by this call
  // picks up a new value.
  if (dupList_) return;
  // The key is fixed for the life of the list, so a change of the setting cannot leave the
  // list sorted by another order than the one it is searched with.
  const int dupAction = settings_.DupAction;
  auto list = std::make_unique<TSortList>([dupAction](const TSiteRecord& item, const TSiteRecord& key) {
    return CompareDuplicateKeys(item, key, dupAction);
  });
  tree_.CollectAllItems(tree_.RootNode(), *list);
  // Sorted once after collecting, so that the AddUnique calls in CheckDuplicate can search it by
  // the fixed key.
  list->Sort();
  dupList_ = std::move(list);
}

bool ChannelStore::CheckDuplicate(TSiteRecord* item) {
  if (!dupList_ || item == nullptr) return false;
  // AddUnique reports whether the item was inserted, so a refusal means an equal key already
  // exists; an accepted item stays in the list for later checks.
  return !dupList_->AddUnique(item);
}

TSiteRecord* ChannelStore::AddItemToChannel(TSiteList& list, const TSiteRecord& record) {
  return InsertItemToChannel(list, list.Count(), record);
}

TSiteRecord* ChannelStore::InsertItemToChannel(TSiteList& list, size_t index, const TSiteRecord& record) {
  TSiteRecord* item = list.InsertItem(index, record);
  if (item == nullptr) return nullptr;
  // A list that is not attached to a node still gets the item, but no totals change.
  if (list.Node != nullptr) {
    tree_.AddItemCount(list.Node, 1);
    if (item->read == ItemState::kUnread) tree_.AddUnreadCount(list.Node, 1);
  }
  SetModified();
  return item;
}

bool ChannelStore::DeleteItemFromChannel(TSiteList& list, size_t index) {
  TSiteRecord* item = list.ItemAt(index);
  if (item == nullptr) return false;
  // Observers and the duplicate list let go of the item before DeleteItem destroys it, so neither
  // keeps a pointer to freed memory.
  tree_.NotifyItemRemoving(item);
  if (dupList_) dupList_->Remove(item);
  if (list.Node != nullptr) {
    tree_.AddItemCount(list.Node, -1);
    if (item->read == ItemState::kUnread) tree_.AddUnreadCount(list.Node, -1);
  }
  list.DeleteItem(index);
  SetModified();
  return true;
}

void ChannelStore::ReleaseChannelData(TTreeNodeExt* node) {
  TSiteList* list = node != nullptr ? node->Data() : nullptr;
  // The error log's list is never released here.
  if (list == nullptr || node == tree_.ErrorLogNode()) return;
  int items = 0, unread = 0;
  // Counted before detaching, so the totals drop by exactly the items that leave.
  for (const auto& item : list->Items()) {
    ++items;
    if (item->read == ItemState::kUnread) ++unread;
  }
  DiscardDupList();
  if (items != 0) tree_.AddItemCount(node, -items);
  if (unread != 0) tree_.AddUnreadCount(node, -unread);
  // The returned list is not kept, so the list and its items are destroyed at the end of this
  // statement.
  tree_.DetachData(node);
  SetModified();
}

void ChannelStore::AdjustCountsForStateChange(const TSiteRecord& item, ItemState oldState, ItemState newState) {
  // An item without an owner, or whose list is detached, changes no totals.
  if (item.Owner == nullptr || item.Owner->Node == nullptr) return;
  bool wasUnread = oldState == ItemState::kUnread;
  bool isUnread = newState == ItemState::kUnread;
  if (wasUnread && !isUnread) tree_.AddUnreadCount(item.Owner->Node, -1);
  if (!wasUnread && isUnread) tree_.AddUnreadCount(item.Owner->Node, 1);
}

bool ChannelStore::DeleteNode(TTreeNodeExt* node) {
  if (node == nullptr || node == tree_.RootNode() || node->Deleting()) return false;
  if (!node->IsSearchItem()) {
    tree_.AddItemCount(node, -node->ItemTotal());
    tree_.AddUnreadCount(node, -node->UnreadTotal());
  }
  DiscardDupList();
  tree_.DeleteNode(node);
  SetModified();
  return true;
}

bool ChannelStore::MoveNode(TTreeNodeExt* node, TTreeNodeExt* newParent, TTreeNodeExt* before) {
  if (node == nullptr || node->Deleting()) return false;
  // Read before the move. For example, 10 items and 3 unread leave the old group here and are
  // added to the new group afterwards, or added back to the old one if the move fails.
  const bool carriesTotals = !node->IsSearchItem();
  const int32_t itemTotal = node->ItemTotal();
  const int32_t unreadTotal = node->UnreadTotal();
  // While painting is locked, CountsChangedAt notifies nothing, so observers get a single
  // BulkUpdateEnded at the unlock instead of one event per step.
  tree_.LockTreePaint(true);
  if (carriesTotals) {
    tree_.AddItemCount(node, -itemTotal);
    tree_.AddUnreadCount(node, -unreadTotal);
  }
  bool moved = tree_.MoveNode(node, newParent, before);
  // Added back whether or not the move happened: to the new ancestors, or to the old ones.
  if (carriesTotals) {
    tree_.AddItemCount(node, itemTotal);
    tree_.AddUnreadCount(node, unreadTotal);
  }
  tree_.LockTreePaint(false);
  if (moved) SetModified();
  return moved;
}

void ChannelStore::ClearUserTree() {
  DiscardDupList();
  tree_.ClearUserTree();
}

bool ChannelStore::ApplyGoneRule(TSiteList& list, int httpStatus, bool isResume, double now) {
  if (httpStatus == 200 || httpStatus == 304) {
    if (list.gonecount != 0) {
      list.gonecount = 0;
      list.gonedate = 0;
      SetModified();
    }
    return false;
  }
  // Any other status, and any resumed fetch, leaves the counter and the date untouched.
  if ((httpStatus != 404 && httpStatus != 410) || isResume) return false;
  // One count a day at most: a feed that is away for a few hours is not gone.
  if (list.gonecount != 0 && MillisecondsBetween(list.gonedate, now) < kMillisecondsPerDay) return false;
  SetModified();
  list.gonedate = now;
  ++list.gonecount;
  // Counts 1 to 6 return false. The seventh counted 404 or 410, each at least a day after the
  // previous one, reaches kGoneLimit.
  if (list.gonecount < kGoneLimit) return false;
  list.gonecount = 0;
  list.gonedate = 0;
  // The counter was reset first, so a channel that is resumed later starts again from zero.
  tree_.SetNodeKind(list.Node, NodeKind::kStopped);
  return true;
}

}  // namespace store
