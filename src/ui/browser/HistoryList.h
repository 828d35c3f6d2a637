// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <memory>

#include "shell/tabs/BrowsingHistory.h"

class QMenu;

namespace ui {

// The history list of the side pane: the pages the browser showed, newest first, each by
// its title (its address when it had none) with the address and the time of the visit as
// its tip. Enter or a double click opens the entry in the current tab; Delete and the
// context menu remove one entry or all of them. The history controller decides each.
class HistoryList : public QListWidget, public shell::BrowsingHistoryView {
  Q_OBJECT

 public:
  explicit HistoryList(QWidget* parent = nullptr);
  ~HistoryList() override;

  // The controller, once it exists; nullptr lets it go.
  void Attach(shell::BrowsingHistory* history);

  // shell::BrowsingHistoryView. Every page a tab loads changes the history: the rows are
  // made again only while the list is shown, or when it is shown next.
  void HistoryChanged() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowEntries();
  void BuildContextMenu();
  void RemoveCurrent();

  shell::BrowsingHistory* history_ = nullptr;
  std::unique_ptr<QMenu> menu_;
  bool stale_ = false;  // the history changed while the list was hidden
};

}  // namespace ui
