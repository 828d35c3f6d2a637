// SPDX-License-Identifier: MIT
#pragma once

#include "present/HeadlineList.h"
#include "present/HeadlineNavigator.h"
#include "present/HeadlineRowCommands.h"
#include "present/HeadlineSortFilter.h"
#include "present/HeadlineStatus.h"

namespace present {

// The headline list of the main window with its parts: the sort and filter state, the
// rows with their selection, the status texts, the row commands and the navigator. It
// owns them, tells each what the list does, and holds what concerns several of them: the
// window's life and the commands that change the sort or a filter and show the list again.
// Callers take the part they need.
class HeadlineAssembly : private HeadlineListEvents {
 public:
  explicit HeadlineAssembly(HeadlineServices services);
  HeadlineAssembly(const HeadlineAssembly&) = delete;
  HeadlineAssembly& operator=(const HeadlineAssembly&) = delete;
  ~HeadlineAssembly() override = default;

  // The main window's life: nothing is shown before it is ready or while it closes, and
  // the read timer waits for the end of the start-up sequence.
  void SetWindowReady(bool ready) { life_.windowReady = ready; }
  void SetStartupFinished(bool finished) { life_.startupFinished = finished; }
  void SetShuttingDown(bool shuttingDown) { life_.shuttingDown = shuttingDown; }
  // The channel data has been loaded: the status panel then shows the tree's counts.
  void SetStoreLoaded(bool loaded) { life_.storeLoaded = loaded; }

  // A column chosen to sort by (a second time: the other direction), and the read-state
  // and date filters: the state changes and the list follows.
  void SortByColumn(int column);
  void SetReadFilter(int value);
  void SetDateFilterIndex(int index);

  HeadlineSortFilter& Filters() { return filters_; }
  HeadlineList& List() { return list_; }
  const HeadlineList& List() const { return list_; }
  HeadlineStatus& Status() { return status_; }
  HeadlineRowCommands& Commands() { return commands_; }
  HeadlineNavigator& Navigator() { return navigator_; }

 private:
  void StatusChanged() override { status_.Show(); }
  void NodeLeaving(store::TTreeNodeExt* newNode) override { commands_.LeaveNode(newNode); }
  void RowSelectedForReading() override { commands_.StartReadTimer(false); }
  void ReadTimerFired() override { commands_.ReadTimerFired(); }

  HeadlineServices services_;
  HeadlineWindowLife life_;
  HeadlineSortFilter filters_;
  HeadlineList list_;
  HeadlineStatus status_;
  HeadlineRowCommands commands_;
  HeadlineNavigator navigator_;
};

}  // namespace present
