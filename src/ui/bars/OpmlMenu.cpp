// SPDX-License-Identifier: MIT
#include "ui/bars/OpmlMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ui/qt/QtText.h"
#include "ui/settings/ViewSettingsMenu.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {

// The OPML commands are moved in and kept for this object's life; the window is the parent, so
// this object is deleted with the window.
OpmlMenu::OpmlMenu(QMainWindow& window, ChannelTreeView& tree, app::OpmlCommandParts parts)
    : QObject(&window), commands_(std::move(parts)) {
  QMenu* file = MenuBarMenu(window, J("ファイル"));
  // When no menu comes back for "ファイル", a new one with an access key is added to the menu bar.
  if (file == nullptr) file = window.menuBar()->addMenu(J("ファイル(&F)"));
  // On an empty menu `first` is null, so the actions and the separator are appended; otherwise
  // they go above the old first entry.
  QAction* first = file->actions().isEmpty() ? nullptr : file->actions().front();
  save_ = new QAction(J("&OPMLで選択項目以下を保存..."), file);
  read_ = new QAction(J("OPMLファイルの読み込み(&I)..."), file);
  file->insertActions(first, {save_, read_});
  file->insertSeparator(first);
  // `tree` is captured by reference, so the tree view must outlive this object; the current node
  // is read at each click.
  connect(save_, &QAction::triggered, this, [this, &tree] { commands_.Mn_OpmlWriteClick(tree.CurrentNode()); });
  connect(read_, &QAction::triggered, this, [this, &tree] { commands_.Mn_OpmlReadClick(tree.CurrentNode()); });
}

}  // namespace ui
