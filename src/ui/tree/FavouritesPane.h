// SPDX-License-Identifier: MIT
#pragma once

#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "shell/favourites/Favourites.h"

class QFileSystemWatcher;
class QTimer;

namespace ui {

// The favourites tree of the side pane (TreeView_Fav) over the favourites folder: every
// entry a file, every group a folder. It shows what the favourites controller holds and
// hands it every action: opening, renaming in place, deleting, dragging inside the tree
// and dropping files from outside, and the folder watcher's changes.
class FavouritesPane : public QTreeWidget, public shell::FavouritesView {
  Q_OBJECT

 public:
  // A change in the folder is taken up after this quiet time, so that a burst of changes
  // (a copy of many files) rebuilds the tree once.
  static constexpr int kWatchSettleMs = 100;

  explicit FavouritesPane(QWidget* parent = nullptr);
  ~FavouritesPane() override;

  // The controller, once it exists.
  void Attach(shell::Favourites* favourites);
  shell::FavouriteNode* CurrentNode() const;
  // Whether a caption is being edited in place.
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  shell::FavouriteNode* NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(const shell::FavouriteNode* node) const;
  // The folders the watcher watches now.
  QStringList WatchedFolders() const;

  // shell::FavouritesView
  void TreeRebuilt() override;
  void ChildrenChanged(shell::FavouriteNode* parent) override;
  void SelectNode(shell::FavouriteNode* node) override;
  void StartCaptionEdit(shell::FavouriteNode* node) override;
  void WatchFolders(const std::vector<std::string>& folders) override;

 protected:
  // F2 renames here, so the window's update key does not take it.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Rebuild();
  void AddItems(QTreeWidgetItem* parent, const shell::FavouriteNode& node);
  void CaptionEdited(QTreeWidgetItem* item);
  void BuildContextMenu();

  shell::Favourites* favourites_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* settle_ = nullptr;
  bool filling_ = false;
  bool shownOnce_ = false;
  QTreeWidgetItem* pressedUnselected_ = nullptr;
};

}  // namespace ui
