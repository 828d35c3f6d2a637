// SPDX-License-Identifier: MIT
#include "ui/browser/HistoryList.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

#include "ui/qt/QtText.h"

namespace ui {

HistoryList::HistoryList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("ListView_History"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The activated item's row is its entry's index in the controller, since the rows are made in
    // the order of Entries.
    if (history_ != nullptr) history_->Open(static_cast<size_t>(row(item)));
  });
  BuildContextMenu();
}

HistoryList::~HistoryList() {
  // Detaching removes this list as the controller's view, so the controller is not left calling a
  // deleted list.
  Attach(nullptr);
}

void HistoryList::Attach(shell::BrowsingHistory* history) {
  // The old controller lets go of this view before the new one is set; the rows are then made for
  // the new one, or emptied for none.
  if (history_ != nullptr) history_->SetView(nullptr);
  history_ = history;
  if (history_ != nullptr) history_->SetView(this);
  HistoryChanged();
}

void HistoryList::HistoryChanged() {
  // While hidden the list only notes the change; showEvent makes the rows when it appears.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  ShowEntries();
}

void HistoryList::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  if (stale_) ShowEntries();
}

void HistoryList::ShowEntries() {
  stale_ = false;
  // The row stays on the page it was on, wherever that went.
  const QString current = currentItem() != nullptr ? currentItem()->data(Qt::UserRole).toString() : QString();
  clear();
  // Without a controller the list stays empty.
  if (history_ == nullptr) return;
  const QIcon icon = style()->standardIcon(QStyle::SP_FileLinkIcon);
  for (const shell::HistoryEntry& entry : history_->Entries()) {
    const QString address = ToQString(entry.address);
    auto* item = new QListWidgetItem(icon, entry.title.empty() ? address : ToQString(entry.title), this);
    item->setData(Qt::UserRole, address);
    // visited is in seconds since the epoch and shown in local time as year/month/day hour:minute.
    const QString visited = QDateTime::fromSecsSinceEpoch(entry.visited).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    item->setToolTip(address + QLatin1Char('\n') + visited);
    // The address kept in UserRole is how the earlier current row is found again; with several
    // entries of that address the last of them ends up current.
    if (address == current) setCurrentItem(item);
  }
}

void HistoryList::keyPressEvent(QKeyEvent* event) {
  // Only Delete with no modifier removes an entry; every other key goes on to the list.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    RemoveCurrent();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void HistoryList::RemoveCurrent() {
  if (history_ == nullptr || currentRow() < 0) return;
  const int at = currentRow();
  history_->Remove(static_cast<size_t>(at));
  // The current row is set at the same index, capped at the last row; an empty list keeps none.
  if (count() > 0) setCurrentRow(std::min(at, count() - 1));
}

void HistoryList::BuildContextMenu() {
  // The menu is no child of the window: its "削除" is this list's own and must not be
  // taken for the window's command of that caption, which is looked up among the
  // window's children.
  menu_ = std::make_unique<QMenu>();
  QMenu* menu = menu_.get();
  QAction* open = menu->addAction(J("開く(&O)"));
  connect(open, &QAction::triggered, this, [this] {
    if (history_ != nullptr && currentRow() >= 0) history_->Open(static_cast<size_t>(currentRow()));
  });
  QAction* remove = menu->addAction(J("削除(&D)"));
  connect(remove, &QAction::triggered, this, [this] { RemoveCurrent(); });
  menu->addSeparator();
  QAction* clearAll = menu->addAction(J("履歴をすべて削除(&A)..."));
  connect(clearAll, &QAction::triggered, this, [this] {
    if (history_ != nullptr) history_->ClearAll();
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this, menu, open, remove, clearAll](const QPoint& pos) {
    // A right click on an item makes it current first, so the menu acts on the row under the
    // mouse; on empty space the current row stays.
    if (QListWidgetItem* item = itemAt(pos)) setCurrentItem(item);
    const bool entry = currentItem() != nullptr;
    open->setEnabled(entry);
    remove->setEnabled(entry);
    // Removing all is offered whenever the list has rows; open and remove only with a current row.
    clearAll->setEnabled(count() > 0);
    menu->popup(viewport()->mapToGlobal(pos));
  });
}

}  // namespace ui
