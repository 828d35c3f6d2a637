// SPDX-License-Identifier: MIT
#include "store/ItemStates.h"

#include <algorithm>

#include "store/TTreeNodeExt.h"
#include "store/journal/JournalFormat.h"
#include "store/journal/RecoveryJournal.h"

namespace store {

// Adding an observer twice registers it once.
void ItemStateContext::AddObserver(ItemStateObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

// Removes every occurrence, so a missing observer is no error.
void ItemStateContext::RemoveObserver(ItemStateObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ItemStateContext::NotifyRequested(const TSiteRecord* item, ItemState state) const {
  for (ItemStateObserver* observer : observers_) observer->ItemStateRequested(item, state);
}

void ItemStateContext::NotifyChanged(const TSiteRecord& item, ItemState old) const {
  for (ItemStateObserver* observer : observers_) observer->ItemStateChanged(item, old);
}

// Observers hear of the request first, even for nullptr or an unchanged state; both of those
// return false. With kKeep, a protected item returns true although nothing changed, and
// DataModified is not set. Otherwise the store is marked modified before the state moves, and
// observers get the old state.
bool SetItemState(ItemStateContext& context, TSiteRecord* item, ItemState state, Protection protection) {
  context.NotifyRequested(item, state);
  if (item == nullptr || item->read == state) return false;
  if (protection == Protection::kKeep && item->read == ItemState::kProtected) return true;
  context.store.SetModified();
  const ItemState old = item->read;
  item->read = state;
  context.NotifyChanged(*item, old);
  // An error log entry points at the failing channel without being one of its items:
  // its state must not move that channel's totals, nor reach the journal as its item.
  if (item->StatusEntry != 0) return true;
  // Totals are moved by the old and new states together, so one change of read to unread shifts
  // the unread total once.
  context.store.AdjustCountsForStateChange(*item, old, state);
  if (context.journal != nullptr) context.journal->WriteJournal(JournalKey(*item), state, false);
  return true;
}

// kToRead leaves protected items alone, so only kUnprotect brings an item out of protection here.
// kProtect returns kProtected even for an item already protected; SetItemState then reports no
// change.
std::optional<ItemState> BulkTargetState(BulkAction action, ItemState read) {
  switch (action) {
    case BulkAction::kToRead:
      if (read == ItemState::kUnread || read > ItemState::kProtected) return ItemState::kRead;
      return std::nullopt;
    case BulkAction::kToUnread:
      if (read == ItemState::kRead) return ItemState::kUnread;
      return std::nullopt;
    case BulkAction::kProtect:
      return ItemState::kProtected;
    case BulkAction::kUnprotect:
      if (read == ItemState::kProtected) return ItemState::kRead;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Unlike BulkTargetState, kToRead and kToUnread return their state for any current state,
// protected included.
std::optional<ItemState> DirectTargetState(BulkAction action, ItemState read) {
  switch (action) {
    case BulkAction::kToRead:
      return ItemState::kRead;
    case BulkAction::kToUnread:
      return ItemState::kUnread;
    case BulkAction::kProtect:
      return ItemState::kProtected;
    case BulkAction::kUnprotect:
      if (read == ItemState::kProtected) return ItemState::kRead;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The target already excludes the protected cases the action must skip, so kOverride lets
// kUnprotect turn protected into read.
bool ApplyBulkAction(ItemStateContext& context, TSiteRecord* item, BulkAction action) {
  if (item == nullptr) return false;
  std::optional<ItemState> target = BulkTargetState(action, item->read);
  return target.has_value() && SetItemState(context, item, *target, Protection::kOverride);
}

// Only channel kinds own items. Search items and the error log add nothing themselves, but their
// children are still walked. Each changed item counts 1 in the result.
size_t ApplyBulkActionBelow(ItemStateContext& context, TTreeNodeExt* node, BulkAction action) {
  if (node == nullptr) return 0;
  size_t changed = 0;
  if (IsChannelKind(node->Kind()) && node->Data() != nullptr) {
    for (const auto& item : node->Data()->Items()) changed += ApplyBulkAction(context, item.get(), action) ? 1 : 0;
  }
  for (size_t i = 0; i < node->ChildCount(); ++i) changed += ApplyBulkActionBelow(context, node->Child(i), action);
  return changed;
}

}  // namespace store
