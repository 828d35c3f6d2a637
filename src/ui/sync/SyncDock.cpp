// SPDX-License-Identifier: MIT
#include "ui/sync/SyncDock.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

#include "app/sync/SyncCommands.h"
#include "settings/Settings.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tabs/FeedDiscovery.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {

namespace {

// The pictures of the rows, by their number (the list's image list of 20 x 17 pixels):
// the style's icons stand in for the program's own.
QIcon RowIcon(int picture) {
  // Maps a row's picture number to a standard style icon. The registered picture is the link icon
  // drawn in its Disabled mode at 20 x 17, so registered rows look greyed. An unknown number gives
  // an empty icon.
  QStyle* style = QApplication::style();
  switch (picture) {
    case syncing::kPictureFeed:
      return style->standardIcon(QStyle::SP_FileIcon);
    case syncing::kPictureHtml:
      return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case syncing::kPictureNew:
      return style->standardIcon(QStyle::SP_FileLinkIcon);
    case syncing::kPictureRegistered: {
      const QIcon page = style->standardIcon(QStyle::SP_FileLinkIcon);
      return QIcon(page.pixmap(QSize(20, 17), QIcon::Disabled));
    }
    case syncing::kPictureLocalOnly:
      return style->standardIcon(QStyle::SP_DriveNetIcon);
    default:
      break;
  }
  return {};
}

// The menu a named submenu of the menu bar, made at the end when there is none yet.
QMenu* MenuBarMenu(QMainWindow& window, const QString& title) {
  // This lookup compares the whole caption, access key included. When nothing matches, a menu with
  // that caption is appended and returned, so the result is never null.
  for (QAction* action : window.menuBar()->actions()) {
    if (action->menu() != nullptr && action->text() == title) return action->menu();
  }
  return window.menuBar()->addMenu(title);
}

}  // namespace

// The list itself: Enter registers, Delete deletes, a drag of a row onto the tree
// registers it there.
class SyncList : public QTreeWidget {
 public:
  // sync_ is held by reference and has to outlive the list.
  SyncList(app::SyncCommands& sync, QWidget* parent) : QTreeWidget(parent), sync_(sync) {}

  static constexpr int kSideWidth = 280;

  // The list opens as wide as a side pane, beside the tree, and leaves the rest of the
  // window to the headline list; its columns scroll inside it. The user can widen it.
  QSize sizeHint() const override {
    // One fifth of the top-level window's width, clamped to 140..280: a 1000-pixel window gives
    // 200, a 2000-pixel one 280 and a 500-pixel one 140. With no parent the width is 280. The
    // height is whatever QTreeWidget prefers.
    const int side = parentWidget() != nullptr ? parentWidget()->window()->width() / 5 : kSideWidth;
    return {std::clamp(side, kSideWidth / 2, kSideWidth), QTreeWidget::sizeHint().height()};
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Both the main Return key and the keypad Enter register the selected row. Delete deletes it,
    // and all other keys get the tree widget's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      sync_.Panel().AddSelectedRow();  // the key itself goes no further
      return;
    }
    if (event->key() == Qt::Key_Delete) {
      sync_.Panel().DeleteSelectedRow();
      return;
    }
    QTreeWidget::keyPressEvent(event);
  }

  void mousePressEvent(QMouseEvent* event) override {
    // The press point of the left button is the origin from which mouseMoveEvent measures the drag
    // distance.
    if (event->button() == Qt::LeftButton) pressAt_ = event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    // A drag starts only when the left button is held, the pointer has moved more than 3 pixels
    // along either axis from the press, and a row is current. When that happens the move is not
    // passed on to the tree widget.
    const QPoint moved = event->position().toPoint() - pressAt_;
    if ((event->buttons() & Qt::LeftButton) && (std::abs(moved.x()) > 3 || std::abs(moved.y()) > 3) &&
        currentItem() != nullptr) {
      StartRowDrag();
      return;
    }
    QTreeWidget::mouseMoveEvent(event);
  }

 private:
  void StartRowDrag() {
    const QTreeWidgetItem* item = currentItem();
    // The site address in column 2 is used first, and the feed in column 3 when the site is empty.
    // A row with neither starts no drag.
    const QString address = item->text(2).isEmpty() ? item->text(3) : item->text(2);
    if (address.isEmpty()) return;
    // The drag takes the mime data, and the drag is parented to the list. The address goes in both
    // as a URL and as plain text, so targets that accept either can take it.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl(address)});
    mime->setText(address);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(item->icon(0).pixmap(20, 17));
    // BeginRowDrag comes before exec, which runs its own event loop until the row is dropped or
    // the drag is cancelled. Copy and link are both offered to the target.
    sync_.BeginRowDrag();
    drag->exec(Qt::CopyAction | Qt::LinkAction);
    // The tree opens the registration dialog once the drop has ended: the preset stays
    // until then.
    QMetaObject::invokeMethod(
        this, [this] { sync_.EndRowDrag(); }, Qt::QueuedConnection);
  }

  app::SyncCommands& sync_;
  QPoint pressAt_;
};

// The list and the dock belong to the window. The dock starts hidden and can be moved or floated
// but has no close button; it is shown or hidden by ShowButtons. BuildMenus and PlaceButtons use
// the actions made by BuildActions, so that order matters. The panel gets this view only after
// every widget it may reach exists.
SyncDock::SyncDock(Parts parts) : QObject(&parts.window), parts_(parts) {
  list_ = new SyncList(parts_.sync, &parts_.window);
  list_->setObjectName(QStringLiteral("ListView_Sync"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setIconSize(QSize(20, 17));
  list_->setHeaderLabels({J("サイト名"), J("更新日"), J("URL"), J("フィード"), J("その他")});
  list_->header()->resizeSection(0, 200);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  dock_ = new QDockWidget(J("同期"), &parts_.window);
  dock_->setObjectName(QStringLiteral("PL_Sync"));
  dock_->setWidget(list_);
  dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  parts_.window.addDockWidget(Qt::LeftDockWidgetArea, dock_);
  dock_->hide();

  BuildActions();
  BuildMenus();
  PlaceButtons();
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Panel().AddSelectedRow(); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    UpdateMenu();
    menu_->popup(list_->viewport()->mapToGlobal(at));
  });
  // A double click in the channel tree goes to the sync commands, together with the node current
  // at that moment.
  connect(&parts_.tree, &QAbstractItemView::doubleClicked, this,
          [this] { parts_.sync.TreeDoubleClick(parts_.tree.CurrentNode()); });
  // When the properties action is turned on while a sync list is shown, the panel hides that list.
  connect(&parts_.properties, &QAction::toggled, this, [this](bool shown) {
    if (shown && Panel().Shown() != syncing::SyncListKind::kNone) Panel().HideList();
  });
  Panel().SetView(this);
  Panel().UpdateSyncButtons();
}

// Detaches this view from the panel, so the panel no longer calls a destroyed object.
SyncDock::~SyncDock() {
  Panel().SetView(nullptr);
}

// The panel belongs to the sync commands; the dock keeps no pointer of its own to it.
syncing::SyncPanel& SyncDock::Panel() const {
  return parts_.sync.Panel();
}

QTreeWidget& SyncDock::List() const {
  return *list_;
}

void SyncDock::BuildActions() {
  QStyle* style = QApplication::style();
  // The two checkable tool actions stand for the two list kinds the panel can show.
  syncAction_ = new QAction(style->standardIcon(QStyle::SP_DirLinkIcon), J("同期"), this);
  syncAction_->setObjectName(QStringLiteral("SB_Sync"));
  syncAction_->setToolTip(J("FTPSyncで他のパソコンが購読しているチャンネルを表示"));
  syncAction_->setCheckable(true);
  bloglinesAction_ = new QAction(style->standardIcon(QStyle::SP_DriveNetIcon), J("Bloglines"), this);
  bloglinesAction_->setObjectName(QStringLiteral("SB_Bloglines"));
  bloglinesAction_->setToolTip(J("Bloglinesで登録されているチャンネルとグループを表示"));
  bloglinesAction_->setCheckable(true);
  // One group, both may be up.
  auto* group = new QActionGroup(this);
  // ExclusiveOptional: at most one of the two is checked, and both may be unchecked.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  group->addAction(syncAction_);
  group->addAction(bloglinesAction_);
  connect(syncAction_, &QAction::toggled, this, [this](bool checked) {
    // showing_ is true while ShowButtons sets the check states, so changes made in code are not
    // reported back to the panel as clicks.
    if (!showing_) Panel().SB_SyncClick(checked);
  });
  connect(bloglinesAction_, &QAction::toggled, this, [this](bool checked) {
    if (!showing_) Panel().SB_BloglinesClick(checked);
  });
}

void SyncDock::BuildMenus() {
  menu_ = new QMenu(&parts_.window);
  menu_->setObjectName(QStringLiteral("PopupMenu_Sync"));
  // The entries are kept in members so that UpdateMenu can show, hide, enable and check them
  // before each opening.
  add_ = menu_->addAction(J("チャンネルリストに追加(&C)..."), this, [this] { Panel().AddSelectedRow(); });
  remove_ = menu_->addAction(J("チャンネルリストから削除(&D)..."), this, [this] { Panel().DeleteSelectedRow(); });
  open_ = menu_->addAction(J("開く(&O)"), this, [this] { Panel().OpenSelectedRow(false); });
  openOther_ = menu_->addAction(J("別のブラウザで開く(&V)..."), this, [this] { Panel().OpenSelectedRow(true); });
  // Each key once in the menu: "(&D)" is the deletion's, "(&C)" the addition's.
  shortcut_ = menu_->addAction(J("デスクトップにURLショートカットの作成(&U)..."), this,
                               [this] { Panel().ShortcutSelectedRow(); });
  menu_->addSeparator();
  reload_ = menu_->addAction(J("再読込(&L)"), this, [this] { Panel().Mn_RefreshClick(); });
  // The reset runs synchronously; the wait cursor is pushed before it and popped after it.
  reset_ = menu_->addAction(J("&FTPSync更新管理データのリセット"), this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Panel().Mn_FTPSyncClick();
    QApplication::restoreOverrideCursor();
  });
  connect(menu_, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });

  // The account commands: at the end of the panel's menu, and as the "&Bloglines" submenu.
  const auto addAccountCommands = [this](QMenu* menu, QAction*& subscribe, QAction*& bypass, const char* bypassText) {
    subscribe = menu->addAction(J("&Subscribe"), this, [this] { Panel().Mn_BloglinesSubscribeClick(FoundFeeds()); });
    QAction* manage = menu->addAction(J("管理画面(&M)"), this, [this] { Panel().Mn_BloglinesSetupClick(); });
    QAction* separator = menu->addSeparator();
    bypass = menu->addAction(J(bypassText), this, [this] { Panel().Mn_BloglinesCloneClick(); });
    bypass->setCheckable(true);
    QAction* import =
        menu->addAction(J("チャンネルリストを取り込む(&A)..."), this, [this] { Panel().Mn_BloglinesReadClick(); });
    return QList<QAction*>{subscribe, manage, separator, bypass, import};
  };
  menu_->addSeparator();
  // Only the panel menu's copy is kept as a list, so it can be hidden as a whole. Its bypass
  // caption uses "(&B)" because "(&C)" is already taken there.
  accountActions_ = addAccountCommands(menu_, subscribeInMenu_, bypassInMenu_, "Bloglinesを経由せずに更新(&B)");

  // The local MenuBarMenu matches "機能(&N)" including its access key and creates the menu if it is
  // missing. A separator is added only when the menu already has entries.
  QMenu* commands = MenuBarMenu(parts_.window, J("機能(&N)"));
  if (!commands->isEmpty()) commands->addSeparator();
  bloglinesMenu_ = commands->addMenu(J("&Bloglines"));
  bloglinesMenu_->setObjectName(QStringLiteral("Mn_Bloglines2"));
  addAccountCommands(bloglinesMenu_, subscribe_, bypass_, "Bloglinesを経由せずに更新(&C)");
  connect(bloglinesMenu_, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
  // Both tool actions drop down the same panel menu.
  syncAction_->setMenu(menu_);
  bloglinesAction_->setMenu(menu_);
}

void SyncDock::PlaceButtons() {
  // After the property button, in that order.
  auto* bar = parts_.window.findChild<QToolBar*>(QStringLiteral("ToolBar_Button"));
  if (bar == nullptr) return;
  const QList<QAction*> actions = bar->actions();
  const qsizetype at = actions.indexOf(&parts_.properties);
  QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
  bar->insertAction(before, syncAction_);
  bar->insertAction(before, bloglinesAction_);
}

std::vector<std::string> SyncDock::FoundFeeds() const {
  std::vector<std::string> feeds;
  // The active tab's found feeds, with the separator entries left out.
  for (const std::string& feed : parts_.tabs.ActiveFoundFeeds()) {
    if (feed != shell::kFoundFeedSeparator) feeds.push_back(feed);
  }
  return feeds;
}

void SyncDock::UpdateMenu() {
  // The view mode, whether the address is blank and the found feeds go to the panel, which decides
  // the whole menu. Without an addressBlank callback the address counts as blank.
  const bool listMode = parts_.settings.FormViewMode == settings::ViewMode::kList;
  const bool blank = parts_.addressBlank ? parts_.addressBlank() : true;
  const syncing::SyncMenu menu = Panel().Menu(listMode, blank, FoundFeeds());
  add_->setVisible(menu.addVisible);
  remove_->setVisible(menu.deleteVisible);
  for (QAction* action : {open_, openOther_, shortcut_, reload_}) action->setVisible(menu.rowCommandsVisible);
  add_->setEnabled(menu.addEnabled);
  shortcut_->setEnabled(menu.shortcutEnabled);
  open_->setEnabled(menu.openEnabled);
  openOther_->setEnabled(menu.openEnabled);
  reset_->setVisible(menu.resetVisible);
  // The account commands appear only when the panel's menu allows them and, in addition, either
  // the account list is shown or its button is checked.
  const bool accountOwner = Panel().Shown() == syncing::SyncListKind::kAccount || bloglinesAction_->isChecked();
  for (QAction* action : accountActions_) action->setVisible(menu.accountCommandsVisible && accountOwner);
  // The two copies of subscribe and bypass, in the panel menu and in the submenu, get the same
  // state.
  subscribe_->setEnabled(menu.subscribeEnabled);
  subscribeInMenu_->setEnabled(menu.subscribeEnabled);
  bypass_->setChecked(menu.bypassChecked);
  bypassInMenu_->setChecked(menu.bypassChecked);
}

void SyncDock::ShowRows(const std::vector<syncing::SyncRow>& rows, const std::string& column2Title) {
  // Repaints are off while the list is refilled. clear() deletes the old items, so any earlier
  // selection is lost.
  list_->setUpdatesEnabled(false);
  list_->clear();
  // An empty title leaves the header of column 1 as it was.
  if (!column2Title.empty()) list_->headerItem()->setText(1, ToQString(column2Title));
  for (const syncing::SyncRow& row : rows) {
    auto* item = new QTreeWidgetItem(list_);
    item->setIcon(0, RowIcon(row.picture));
    item->setText(0, ToQString(row.caption));
    item->setText(1, ToQString(row.column2));
    item->setText(2, ToQString(row.site));
    item->setText(3, ToQString(row.feed));
    item->setText(4, ToQString(row.other));
    // Colour follows the picture: grey (0xC0) or red for all five columns. kNormal keeps the
    // style's text colour.
    const syncing::RowColour colour = syncing::ColourOf(row.picture);
    if (colour != syncing::RowColour::kNormal) {
      const QColor text = colour == syncing::RowColour::kGrey ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xFF, 0, 0);
      for (int column = 0; column < 5; ++column) item->setForeground(column, text);
    }
  }
  list_->setUpdatesEnabled(true);
}

void SyncDock::SelectRow(int row) {
  // A negative row clears the current item. A row past the end also clears it, because
  // topLevelItem returns null for it.
  QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr;
  list_->setCurrentItem(item);
}

int SyncDock::SelectedRow() const {
  const QTreeWidgetItem* item = list_->currentItem();
  // The current row's index among the top-level items, or -1 when there is no current item.
  return item != nullptr ? list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void SyncDock::ShowButtons(const syncing::SyncButtons& buttons) {
  // Setting showing_ first keeps the setChecked calls below from reaching the panel through the
  // toggled handlers.
  showing_ = true;
  syncAction_->setVisible(buttons.ftpVisible);
  bloglinesAction_->setVisible(buttons.accountVisible);
  syncAction_->setChecked(buttons.ftpChecked);
  bloglinesAction_->setChecked(buttons.accountChecked);
  QStyle* style = QApplication::style();
  // The bypass state picks the icon, and the tool action and the submenu both get the same one.
  const QIcon account =
      style->standardIcon(buttons.bypassPicture ? QStyle::SP_FileDialogToParent : QStyle::SP_DriveNetIcon);
  bloglinesAction_->setIcon(account);
  bloglinesMenu_->setIcon(account);
  bloglinesMenu_->menuAction()->setVisible(buttons.accountVisible);
  // The dock's visibility follows listVisible, which is why the dock has no close button of its
  // own.
  dock_->setVisible(buttons.listVisible);
  showing_ = false;
}

void SyncDock::FocusList() {
  list_->setFocus();
}

void SyncDock::FocusMainView() {
  // Does nothing when no main view was given.
  if (parts_.mainView != nullptr) parts_.mainView->setFocus();
}

void SyncDock::SetBusy(bool busy) {
  // Each true pushes a wait cursor and each false pops one. Calls must come in pairs, or the
  // cursor stays changed.
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace ui
