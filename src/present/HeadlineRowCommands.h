// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/HeadlineList.h"
#include "present/HeadlineStatus.h"

namespace present {

// Whether a row's state change redraws the row at once, or leaves it to a redraw of the
// whole list that follows.
enum class RowRepaint { kNow, kLater };

// The commands on the rows of the headline list: their state changes one by one and in
// bulk, the read timer that marks the selected row read, the rule that marks a node's
// items read when the user leaves it, and deleting items. It listens to the item states,
// whose every explicit change makes the read timer moot, and to the tree, so that it
// never remembers a deleted node.
class HeadlineRowCommands : public store::ItemStateObserver, public store::TreeObserver {
 public:
  HeadlineRowCommands(HeadlineList& list, HeadlineStatus& status, const HeadlineServices& services,
                      const HeadlineWindowLife& life);
  HeadlineRowCommands(const HeadlineRowCommands&) = delete;
  HeadlineRowCommands& operator=(const HeadlineRowCommands&) = delete;
  ~HeadlineRowCommands() override;

  // Item states of rows.
  bool SetRowState(size_t row, store::ItemState state, store::Protection protection,
                   RowRepaint repaint = RowRepaint::kNow);
  void ToggleRowState(bool forward);
  void MarkSelectedRows(store::BulkAction action);
  void MarkAllRows(store::BulkAction action);
  void MarkBelowNode(store::BulkAction action);
  void DeleteSelectedRows();

  // The read timer of the one selected row. `onEnter`: the list has just gained the focus.
  void StartReadTimer(bool onEnter);
  void ReadTimerFired();
  bool ReadTimerActive() const { return list_.Selection().ReadTimerActive(); }
  void StopReadTimer() { list_.Selection().StopReadTimer(); }
  void ListFocusGained() { StartReadTimer(true); }

  // The leave rule: the tree selection moves from the node the list showed last to
  // `newNode`.
  void LeaveNode(store::TTreeNodeExt* newNode);
  void SetLeaveRuleSuspended(bool suspended) { leaveSuspended_ = suspended; }
  // The node the list showed last, for the rule that marks a node's items read when the
  // user leaves it; nullptr once an item was marked unread or the node went away.
  store::TTreeNodeExt* LastShownNode() const { return lastShownNode_; }

  void ItemStateRequested(const store::TSiteRecord* item, store::ItemState state) override;
  void ItemStateChanged(const store::TSiteRecord&, store::ItemState) override {}
  void NodeRemoving(store::TTreeNodeExt* node) override;

 private:
  void ApplyToRows(const std::vector<size_t>& rows, store::BulkAction action);
  bool DeleteRowItem(size_t row, bool allowProtected);
  // After a command changed states: the search counts restart and the status follows.
  void StatesChanged();

  HeadlineList& list_;
  HeadlineStatus& status_;
  store::ItemStateContext& states_;
  store::ChannelStore& store_;
  store::TreeEditor& editor_;
  const settings::Settings& settings_;
  platform::Dialogs& dialogs_;
  store::SearchCountControl& searchCount_;
  HeadlineView& view_;
  const HeadlineWindowLife& life_;
  store::TTreeNodeExt* lastShownNode_ = nullptr;
  bool leaveSuspended_ = false;
};

}  // namespace present
