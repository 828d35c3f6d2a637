// SPDX-License-Identifier: MIT
#include "ui/tree/FavouritesPane.h"

#include <QDragEnterEvent>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

// Each item keeps the address of its FavouriteNode under this role, as a quintptr. UserRole + 1
// keeps it apart from the roles Qt uses itself.
constexpr int kNodeRole = Qt::UserRole + 1;

// Each of the five kinds maps to one of the style's standard icons. Any other value gives a null
// icon.
QIcon KindIcon(const QStyle& style, shell::FavouriteKind kind) {
  switch (kind) {
    case shell::FavouriteKind::kRoot:
      return style.standardIcon(QStyle::SP_DirHomeIcon);
    case shell::FavouriteKind::kFolder:
      return style.standardIcon(QStyle::SP_DirIcon);
    case shell::FavouriteKind::kWebPage:
      return style.standardIcon(QStyle::SP_FileDialogContentsView);
    case shell::FavouriteKind::kInternetShortcut:
      return style.standardIcon(QStyle::SP_FileLinkIcon);
    case shell::FavouriteKind::kOtherShortcut:
      return style.standardIcon(QStyle::SP_FileIcon);
  }
  return {};
}

// This is true only for a non-null node that is an internet shortcut or a web page. These are the
// entries a single click may open.
bool WebFavourite(const shell::FavouriteNode* node) {
  return node != nullptr &&
         (node->Kind() == shell::FavouriteKind::kInternetShortcut || node->Kind() == shell::FavouriteKind::kWebPage);
}

}  // namespace

FavouritesPane::FavouritesPane(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("TreeView_Fav"));
  setHeaderHidden(true);
  setColumnCount(1);
  // Editing starts only by the edit key or by a click on an already selected item. A double click
  // does not edit, because it opens the entry.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setDragDropMode(QAbstractItemView::DragDrop);
  // Drags inside the tree default to a move, which dropEvent passes to the controller's Move.
  setDefaultDropAction(Qt::MoveAction);
  setDropIndicatorShown(true);
  setAcceptDrops(true);
  // The menu is popped up by the handler that BuildContextMenu connects to
  // customContextMenuRequested.
  setContextMenuPolicy(Qt::CustomContextMenu);
  watcher_ = new QFileSystemWatcher(this);
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kWatchSettleMs);
  // Each change restarts the single-shot timer. A burst of changes therefore reaches the
  // controller once, kWatchSettleMs after the last change in it.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
  connect(settle_, &QTimer::timeout, this, [this] {
    // A caption being edited keeps its tree; the change is taken up after the edit.
    if (state() == QAbstractItemView::EditingState) {
      // The timer is started again, so the check repeats every kWatchSettleMs until the edit is
      // over.
      settle_->start();
      return;
    }
    if (favourites_ != nullptr) favourites_->FolderChanged();
  });
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    // filling_ is true while the pane writes item data itself, so only the user's own edits reach
    // CaptionEdited.
    if (!filling_) CaptionEdited(item);
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (favourites_ != nullptr) favourites_->Open(NodeOf(item));
  });
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // A single click opens a web favourite that the click has just selected.
    if (favourites_ != nullptr && item == pressedUnselected_ && WebFavourite(NodeOf(item))) {
      favourites_->Open(NodeOf(item));
    }
    // The press is cleared after every click, so it cannot open an item clicked later.
    pressedUnselected_ = nullptr;
  });
  BuildContextMenu();
}

FavouritesPane::~FavouritesPane() = default;

void FavouritesPane::Attach(shell::Favourites* favourites) {
  favourites_ = favourites;
}

void FavouritesPane::showEvent(QShowEvent* event) {
  QTreeWidget::showEvent(event);
  // The first refresh waits for a show with a controller attached. A show before Attach leaves
  // shownOnce_ false, so a later show still refreshes.
  if (!shownOnce_ && favourites_ != nullptr) {
    shownOnce_ = true;
    favourites_->Refresh();
    // Only the root is expanded here, so its first level is visible on the first show.
    if (topLevelItemCount() > 0) topLevelItem(0)->setExpanded(true);
  }
}

shell::FavouriteNode* FavouritesPane::NodeOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  // This reads back the address that AddItems or Rebuild stored. An item without the role converts
  // to 0, which gives null.
  return reinterpret_cast<shell::FavouriteNode*>(item->data(0, kNodeRole).value<quintptr>());
}

shell::FavouriteNode* FavouritesPane::CurrentNode() const {
  return NodeOf(currentItem());
}

QTreeWidgetItem* FavouritesPane::ItemOf(const shell::FavouriteNode* node) const {
  // The loop walks every item in the tree, depth first, and returns null when no item holds the
  // node. const_cast is needed because the iterator takes a non-const tree.
  for (QTreeWidgetItemIterator it(const_cast<FavouritesPane*>(this)); *it != nullptr; ++it) {
    if (NodeOf(*it) == node) return *it;
  }
  return nullptr;
}

void FavouritesPane::AddItems(QTreeWidgetItem* parent, const shell::FavouriteNode& node) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const shell::FavouriteNode* child = node.Child(i);
    // The new item is made under `parent`, which owns it.
    auto* item = new QTreeWidgetItem(parent, {ToQString(child->Caption())});
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(child)));
    item->setIcon(0, KindIcon(*style(), child->Kind()));
    item->setToolTip(0, PathToQString(child->Path()));
    // Every entry can be selected, renamed and dragged. Only folders accept drops, and only
    // folders are descended into.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (child->IsFolder()) flags |= Qt::ItemIsDropEnabled;
    item->setFlags(flags);
    if (child->IsFolder()) AddItems(item, *child);
  }
}

void FavouritesPane::Rebuild() {
  if (favourites_ == nullptr) return;
  // Expanded folders and the current entry are kept by their paths across the rebuild.
  QSet<QString> expanded;
  for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
    if ((*it)->isExpanded() && NodeOf(*it) != nullptr) expanded.insert(PathToQString(NodeOf(*it)->Path()));
  }
  // The tree is empty only before the first fill, and only then is the root expanded.
  const bool firstFill = topLevelItemCount() == 0;
  const QString current = CurrentNode() != nullptr ? PathToQString(CurrentNode()->Path()) : QString();
  // filling_ stays true through the whole rebuild, so the itemChanged signals it causes are not
  // taken as caption edits.
  filling_ = true;
  clear();
  const shell::FavouriteNode& root = favourites_->Root();
  auto* rootItem = new QTreeWidgetItem(this, {ToQString(root.Caption())});
  rootItem->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&root)));
  rootItem->setIcon(0, KindIcon(*style(), root.Kind()));
  // The root item can be selected and dropped onto, but it has no editable or drag flags.
  rootItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
  AddItems(rootItem, root);
  for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
    const shell::FavouriteNode* node = NodeOf(*it);
    const QString path = PathToQString(node->Path());
    // Matching is by path, not by node address. Example: if the folder with path P was expanded
    // before, the new item whose node has path P is expanded again.
    if (expanded.contains(path) || (firstFill && node == &root)) (*it)->setExpanded(true);
    if (!current.isEmpty() && path == current) setCurrentItem(*it);
  }
  filling_ = false;
}

void FavouritesPane::TreeRebuilt() {
  // The whole tree is rebuilt from the controller's root.
  Rebuild();
}

void FavouritesPane::ChildrenChanged(shell::FavouriteNode*) {
  // The changed parent is not used; the whole tree is rebuilt.
  Rebuild();
}

void FavouritesPane::SelectNode(shell::FavouriteNode* node) {
  // Nothing happens when no item holds the node.
  if (QTreeWidgetItem* item = ItemOf(node)) {
    scrollToItem(item);
    setCurrentItem(item);
  }
}

void FavouritesPane::StartCaptionEdit(shell::FavouriteNode* node) {
  if (QTreeWidgetItem* item = ItemOf(node)) {
    // The tree takes focus first, so the editor opens in it.
    setFocus();
    editItem(item);
  }
}

void FavouritesPane::CaptionEdited(QTreeWidgetItem* item) {
  shell::FavouriteNode* node = NodeOf(item);
  if (favourites_ == nullptr || node == nullptr) return;
  const std::string caption = FromQString(item->text(0));
  // itemChanged fires for any change of the item's data. An unchanged caption is therefore left
  // alone, and no rename is asked for.
  if (caption == node->Caption()) return;
  // The path is taken before Rename, so the item can be found again by it.
  const std::string path = node->Path();
  if (favourites_->Rename(node, caption)) return;
  // The name was refused: the old caption comes back and the edit starts again.
  filling_ = true;
  // filling_ is set around the reset, so the itemChanged it causes does not come back here.
  item->setText(0, ToQString(node->Caption()));
  filling_ = false;
  // The call is posted to the loop, so the new edit starts after the current editor has closed.
  // The item is found again by path, because a rebuild before then would delete `item`.
  QTimer::singleShot(0, this, [this, path] {
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
      if (NodeOf(*it) != nullptr && NodeOf(*it)->Path() == path) editItem(*it);
    }
  });
}

void FavouritesPane::WatchFolders(const std::vector<std::string>& folders) {
  const QStringList watched = watcher_->directories();
  // All watched folders are dropped first and the new list is added, so the watcher ends with
  // exactly `folders`. Empty lists are not passed, since QFileSystemWatcher warns about them.
  if (!watched.isEmpty()) watcher_->removePaths(watched);
  QStringList paths;
  for (const std::string& folder : folders) paths.push_back(PathToQString(folder));
  if (!paths.isEmpty()) watcher_->addPaths(paths);
}

QStringList FavouritesPane::WatchedFolders() const {
  return watcher_->directories();
}

bool FavouritesPane::event(QEvent* event) {
  // F2 is the window's update key everywhere but in the trees: here it renames the entry,
  // as in every tree people know, so the key is kept from the window's shortcut.
  if (event->type() == QEvent::ShortcutOverride && state() != QAbstractItemView::EditingState) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain F2 outside an edit is claimed. Accepting the override makes Qt deliver F2 to
    // the tree as a key press, where the EditKeyPressed trigger renames. Shift+F2 and Ctrl+F2
    // still reach the window.
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  }
  return QTreeWidget::event(event);
}

void FavouritesPane::mousePressEvent(QMouseEvent* event) {
  QTreeWidgetItem* item = itemAt(event->position().toPoint());
  // The item under the press is remembered only if it is not current yet. The base call then makes
  // it current, and the itemClicked handler checks it.
  pressedUnselected_ = item != nullptr && item != currentItem() ? item : nullptr;
  QTreeWidget::mousePressEvent(event);
}

void FavouritesPane::dragEnterEvent(QDragEnterEvent* event) {
  // Drags from this tree, or drags carrying URLs, are accepted after the base call has set up the
  // view's drag state. Any other drag is ignored.
  if (event->source() == this || event->mimeData()->hasUrls()) {
    QTreeWidget::dragEnterEvent(event);
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void FavouritesPane::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidget::dragMoveEvent(event);
  // For a URL drag from outside, the proposed action is accepted again after the base call,
  // whatever the base decided, so the drop stays possible.
  if (event->source() != this && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FavouritesPane::dropEvent(QDropEvent* event) {
  // The controller moves the files; the tree is built again from what it holds, so
  // Qt's own move of the items is not wanted.
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // A drop outside every item, or before Attach, is refused.
  if (favourites_ == nullptr || target == nullptr) {
    event->ignore();
    return;
  }
  if (event->source() == this) {
    // Above an item means before it, below means after it, and on it means into it. Any other
    // position, such as the empty viewport, refuses the drop.
    shell::FavouriteDrop drop = shell::FavouriteDrop::kInto;
    switch (dropIndicatorPosition()) {
      case QAbstractItemView::AboveItem:
        drop = shell::FavouriteDrop::kBefore;
        break;
      case QAbstractItemView::BelowItem:
        drop = shell::FavouriteDrop::kAfter;
        break;
      case QAbstractItemView::OnItem:
        drop = shell::FavouriteDrop::kInto;
        break;
      default:
        event->ignore();
        return;
    }
    // The node moved is the current one; the press that starts a drag makes its item current.
    favourites_->Move(CurrentNode(), NodeOf(target), drop);
    setFocus();
  } else {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls()) {
      // Only local files are collected, and other URLs are skipped. The Shift key held at the drop
      // is passed on to DropFiles.
      if (url.isLocalFile()) files.push_back(PathFromQString(url.toLocalFile()));
    }
    favourites_->DropFiles(files, NodeOf(target), event->modifiers().testFlag(Qt::ShiftModifier));
  }
  // Accepting with IgnoreAction ends the drag as handled, while the view sees no move and leaves
  // its dragged items in place.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
}

// The menu is made once and owned by the pane. Its actions act on CurrentNode at the moment they
// are chosen.
void FavouritesPane::BuildContextMenu() {
  auto* menu = new QMenu(this);
  QAction* open = menu->addAction(J("お気に入りを開く(&O)"));
  connect(open, &QAction::triggered, this, [this] {
    if (favourites_ != nullptr) favourites_->Open(CurrentNode());
  });
  QAction* rename = menu->addAction(J("お気に入りの名前の変更(&M)"));
  connect(rename, &QAction::triggered, this, [this] {
    // An item without a parent is the root, which is not renamed.
    if (currentItem() != nullptr && currentItem()->parent() != nullptr) editItem(currentItem());
  });
  QAction* remove = menu->addAction(J("お気に入りの削除(&D)..."));
  connect(remove, &QAction::triggered, this, [this] {
    if (favourites_ != nullptr) favourites_->Delete(CurrentNode());
  });
  menu->addSeparator();
  QAction* folder = menu->addAction(J("フォルダの追加(&T)"));
  connect(folder, &QAction::triggered, this, [this] {
    if (favourites_ != nullptr) favourites_->NewFolder(CurrentNode());
  });
  QAction* reset = menu->addAction(J("お気に入りの並べ替えのリセット(&F)..."));
  connect(reset, &QAction::triggered, this, [this] {
    if (favourites_ != nullptr) favourites_->ResetOrder();
  });
  connect(this, &QWidget::customContextMenuRequested, this,
          [this, menu, open, rename, remove, reset](const QPoint& pos) {
            const shell::FavouriteNode* node = CurrentNode();
            // `entry` is true for any node except the root. Open also needs a non-folder, reset
            // depends on CanResetOrder, and all states are set again at each request.
            const bool entry = node != nullptr && node->Kind() != shell::FavouriteKind::kRoot;
            open->setEnabled(entry && !node->IsFolder());
            rename->setEnabled(entry);
            remove->setEnabled(entry);
            reset->setEnabled(favourites_ != nullptr && favourites_->CanResetOrder());
            // `pos` is in viewport coordinates, so it is mapped through the viewport to the
            // screen.
            menu->popup(viewport()->mapToGlobal(pos));
          });
}

}  // namespace ui
