// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/EventLoop.h"
#include "platform/UiLock.h"
#include "present/HeadlineRowBuilder.h"
#include "present/HeadlineSelection.h"
#include "present/HeadlineSortFilter.h"
#include "present/HeadlineView.h"
#include "present/ListQuery.h"
#include "present/OpenPage.h"
#include "present/PageRenderer.h"
#include "present/PageState.h"
#include "settings/Settings.h"
#include "store/ItemStates.h"
#include "store/SearchCountControl.h"
#include "store/TreeEditor.h"
#include "store/TreeObserver.h"

namespace present {

// Everything the headline list and its parts work with. The application owns each of them.
struct HeadlineServices {
  store::ItemStateContext& states;
  store::TreeEditor& editor;
  settings::Settings& settings;
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  store::SearchCountControl& searchCount;
  HeadlineView& view;
  PageRenderer& renderer;
  OpenPage& opener;
  ListQuery& query;
  const platform::UiLock& lock;  // while it is held, rows are not deleted and the status waits
  std::function<double()> now;   // the local date-time, days since 1899-12-30
};

// The main window's life as the headline list's parts see it: nothing is shown before the
// window is ready or while it closes, the read timer waits for the end of the start-up
// sequence, and the status panel counts the tree once the channel data is loaded.
struct HeadlineWindowLife {
  bool windowReady = false;
  bool startupFinished = false;
  bool shuttingDown = false;
  bool storeLoaded = false;
};

// What the list tells the parts bound to it (HeadlineAssembly wires them).
class HeadlineListEvents {
 public:
  virtual ~HeadlineListEvents() = default;
  // The rows, the selection or the selected node changed: the status texts follow.
  virtual void StatusChanged() = 0;
  // The tree selection leaves the node the list showed for `newNode`.
  virtual void NodeLeaving(store::TTreeNodeExt* newNode) = 0;
  // A single row was newly selected in a view mode that reads rows by time.
  virtual void RowSelectedForReading() = 0;
  // The selection's read timer ran out.
  virtual void ReadTimerFired() = 0;
};

// The rows of the headline list: the items of the selected tree node, narrowed by the
// keyword box and the read-state and date filters and sorted by a column, with the
// selection and, in view mode, the page list. The list holds references to items owned by
// their channels; it listens to the tree so that it never keeps a reference to a deleted
// item, and to the item states so that its redraw and its unread count follow every
// change, whoever makes it. The status texts, the row commands and the moves through the
// list are parts of their own that work on it.
class HeadlineList : public store::TreeObserver, public store::ItemStateObserver {
 public:
  HeadlineList(const HeadlineServices& services, const HeadlineSortFilter& filters, const HeadlineWindowLife& life,
               HeadlineListEvents& events);
  HeadlineList(const HeadlineList&) = delete;
  HeadlineList& operator=(const HeadlineList&) = delete;
  ~HeadlineList() override;

  // The tree selection moved to `node`: the leave rule, then the node's list; with
  // `autoSelect`, a row is selected as the settings ask.
  void SelectNode(store::TTreeNodeExt* node, bool autoSelect = true);
  store::TTreeNodeExt* SelectedNode() const { return selectedNode_; }
  bool ErrorLogSelected() const;

  // Builds the rows (and the page list in view mode) for `node` and shows them.
  void ShowNode(store::TTreeNodeExt* node, bool autoSelect);
  // Sorts the rows again after the sort column or direction changed, keeping the selection.
  void Resort();
  // Set by every state change of an item since the rows were built: the list redraws on
  // its next refresh.
  bool ListChanged() const { return listChanged_; }

  size_t RowCount() const { return rows_.size(); }
  store::TSiteRecord* Item(size_t row) const { return row < rows_.size() ? rows_[row] : nullptr; }
  const std::vector<store::TSiteRecord*>& Rows() const { return rows_; }
  int32_t UnreadInList() const { return unreadInList_; }

  // Selection. SelectRow makes one row the selection (as a click does); `atOnce` shows
  // its page without the display delay. SelectRows takes a selection of several rows.
  const HeadlineSelection& Selection() const { return selection_; }
  HeadlineSelection& Selection() { return selection_; }
  void SelectRow(size_t row, bool atOnce = false);
  void SelectRows(const std::vector<size_t>& rows, int focusedRow);
  void SetListDisplayDelay(int ms) { listDisplayDelay_ = ms; }
  int ListDisplayDelay() const { return listDisplayDelay_; }

  // Redraws the row of `item` when the list shows it (its state changed elsewhere).
  void RepaintItem(const store::TSiteRecord* item);
  PageState& Page() { return page_; }

  // Deleting rows: ForgetRow lets go of the row's item before its channel deletes it,
  // leaving an empty row; RemoveEmptyRows closes the gaps and returns the new position of
  // the row at `position` (or of the first row kept after it).
  void ForgetRow(size_t row);
  size_t RemoveEmptyRows(size_t position);

  void NodeRemoving(store::TTreeNodeExt* node) override;
  void ItemRemoving(const store::TSiteRecord* item) override;
  void DataReleasing(store::TTreeNodeExt* node) override;
  void ItemStateRequested(const store::TSiteRecord* item, store::ItemState state) override;
  void ItemStateChanged(const store::TSiteRecord& item, store::ItemState old) override;

 private:
  void ClearRows();
  std::vector<store::TSiteRecord*> KeepCurrentPage() const;
  void FinishPageList(std::vector<store::TSiteRecord*> kept);
  void AutoSelect(store::TTreeNodeExt* node);
  void ShowFocusedRow();
  void ForgetItems(const std::function<bool(const store::TSiteRecord*)>& doomed);

  store::ItemStateContext& states_;
  store::ChannelStore& store_;
  const settings::Settings& settings_;
  platform::EventLoop& loop_;
  store::SearchCountControl& searchCount_;
  HeadlineView& view_;
  PageRenderer& renderer_;
  const HeadlineSortFilter& filters_;
  const HeadlineWindowLife& life_;
  HeadlineListEvents& events_;

  HeadlineRowBuilder builder_;
  HeadlineSelection selection_;
  platform::Timer listTimer_;
  std::vector<store::TSiteRecord*> rows_;
  int32_t unreadInList_ = 0;
  bool listChanged_ = false;
  PageState page_;
  store::TTreeNodeExt* selectedNode_ = nullptr;
  store::TTreeNodeExt* shownNode_ = nullptr;
  int listDisplayDelay_ = 0;
  bool building_ = false;
};

}  // namespace present
