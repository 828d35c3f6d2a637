// SPDX-License-Identifier: MIT
#include "ui/bars/CommandBar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "present/HeadlineAssembly.h"
#include "present/HeadlineColumns.h"
#include "settings/SaveAll.h"
#include "store/ItemStates.h"
#include "ui/browser/BrowserPane.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/window/KeyboardModifiers.h"
#include "ui/window/WindowState.h"

namespace ui {
namespace {

// The caption without its access key and ellipsis: "削除(&D)..." → "削除".
QString BareCaption(QString caption) {
  // Everything from "(&" on is cut, so "全ての[保護]を解除(&V)..." gives "全ての[保護]を解除". The "..." check
  // only matters for captions without an access-key group. The result is not trimmed.
  const qsizetype key = caption.indexOf(QStringLiteral("(&"));
  if (key >= 0) caption.truncate(key);
  caption.remove(QStringLiteral("&"));
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption;
}

// A menu caption paired with the bulk state change its action runs.
struct StateCommand {
  const char* caption;
  store::BulkAction action;
};

// The four state changes of the selected rows, of all rows and of everything below the
// selected node, in menu order.
constexpr StateCommand kRowCommands[] = {{"未読を［既読］に変更(&K)", store::BulkAction::kToRead},
                                         {"既読を［未読］に変更(&M)", store::BulkAction::kToUnread},
                                         {"［保護］に変更(&I)", store::BulkAction::kProtect},
                                         {"［保護］を解除(&W)", store::BulkAction::kUnprotect}};
// Same four changes as kRowCommands, applied to every row of the list instead of the selection.
constexpr StateCommand kAllRowCommands[] = {{"全ての未読を［既読］に変更(&A)...", store::BulkAction::kToRead},
                                            {"全ての既読を［未読］に変更(&E)...", store::BulkAction::kToUnread},
                                            {"全てを［保護］に変更(&H)...", store::BulkAction::kProtect},
                                            {"全ての[保護]を解除(&V)...", store::BulkAction::kUnprotect}};
// Bare, these captions equal those of kRowCommands ("未読を［既読］に変更"), so FindCommand cannot tell the
// two sets apart. That is why the actions are kept in belowActions_ and rowActions_.
constexpr StateCommand kBelowNodeCommands[] = {{"未読を［既読］に変更(&A)...", store::BulkAction::kToRead},
                                               {"既読を［未読］に変更(&E)...", store::BulkAction::kToUnread},
                                               {"［保護］に変更(&H)...", store::BulkAction::kProtect},
                                               {"［保護］を解除(&V)...", store::BulkAction::kUnprotect}};

// How long the style download page is given before the browser's own way of opening
// pages comes back, and how often it is looked at after that while it still loads.
constexpr int kStylePageFirstWaitMs = 300;
// Checked every 100 ms, after the 300 ms first wait, until the browser is no longer busy.
constexpr int kStylePageStepMs = 100;

// A caption's index is the value passed to SetReadFilter, and ShowFilters uses the same index for
// the box and the menu group.
constexpr const char* kReadFilterCaptions[] = {"全て", "既読", "未読", "保護"};
// The index here is what SetDateFilterIndex takes, and what ShowFilters gets back from
// DateFilterIndex.
constexpr const char* kDateFilterCaptions[] = {"全ての日付", "２４時間以内", "３日以内", "１週間以内"};

// A filter box that is not on its first entry is coloured, so a narrowed list is noticed.
void MarkNarrowed(QComboBox* box) {
  // Index 0 is the "all" entry; an empty style sheet gives the box back its default look.
  box->setStyleSheet(box->currentIndex() > 0 ? QStringLiteral("QComboBox { background: #FFFFBE; color: black; }")
                                             : QString());
}

// A filter's first choice shows the caption and the key of its menu command's row.
void ShowMenuKey(QAction& action, shell::MenuCommand id) {
  // Overrides the caption the filter loop gave the first action with the menu-key row's caption
  // and adds that row's shortcut.
  const shell::MenuKey& row = shell::MenuKeyOf(id);
  action.setText(J(row.caption));
  action.setShortcut(KeySequenceOf(row.stroke));
}

}  // namespace

// findChildren searches recursively, so actions owned by menus are found too. The first action in
// child order whose bare caption matches is returned; nullptr when none does.
QAction* FindCommand(const QWidget& window, const QString& caption) {
  for (QAction* action : window.findChildren<QAction*>()) {
    if (BareCaption(action->text()) == caption) return action;
  }
  return nullptr;
}

// Build order matters. The actions must exist before the menus, toolbars and context menus place
// them. BuildMenus must run before BuildContextMenus, which copies the ヘッドライン menu and appends to
// editActions_.
CommandBar::CommandBar(app::MainController& controller, const app::MainParts& parts, Targets targets)
    : QObject(&targets.window), controller_(controller), parts_(parts), targets_(targets) {
  BuildActions();
  BuildMenus();
  BuildToolbars();
  BuildContextMenus();
}

// The actions belong to the window, where its shortcuts work and FindCommand finds them.
QAction* CommandBar::AddCommand(const char* caption, const std::function<void()>& run) {
  // `run` is copied into the lambda. The connection uses this as context, so it ends when the
  // CommandBar is destroyed.
  auto* action = new QAction(J(caption), &targets_.window);
  connect(action, &QAction::triggered, this, [run] { run(); });
  return action;
}

QAction* CommandBar::AddCommand(shell::MenuCommand id, const std::function<void()>& run) {
  QAction* action = NewMenuAction(id, &targets_.window);
  connect(action, &QAction::triggered, this, [run] { run(); });
  return action;
}

store::TTreeNodeExt* CommandBar::TreeNode() const {
  return targets_.tree.CurrentNode();
}

void CommandBar::BuildActions() {
  // Built by hand rather than through AddCommand: it takes the style's reload icon and the
  // kUpdateAll key. The 更新 menu entry deliberately takes no key.
  updateAction_ =
      new QAction(targets_.window.style()->standardIcon(QStyle::SP_BrowserReload), J("更新"), &targets_.window);
  updateAction_->setShortcut(KeySequenceOf(shell::MenuKeyOf(shell::MenuCommand::kUpdateAll).stroke));
  connect(updateAction_, &QAction::triggered, this, [this] { controller_.UpdateAll(fetch::RunSender::kUpdateButton); });
  updateSelectionAction_ = AddCommand(shell::MenuCommand::kSelectedUpdate,
                                      [this] { controller_.UpdateSelection(fetch::SelectionMode::kUpdate); });
  // Set explicitly, so BuildToolbars' rewrite of icon texts containing "(" leaves this one alone.
  updateSelectionAction_->setIconText(J("選択更新"));
  stopAction_ = AddCommand("中止", [this] { controller_.UpdateSelection(fetch::SelectionMode::kStop); });
  resumeAction_ = AddCommand("購読", [this] { controller_.UpdateSelection(fetch::SelectionMode::kResume); });
  // BuildTreeActions assigns editActions_ outright, so it must run before BuildListActions appends
  // to it.
  BuildTreeActions();
  BuildListActions();
  BuildViewActions();
}

void CommandBar::BuildTreeActions() {
  store::TreeEditor& editor = parts_.Editor;
  // The second argument tells a plain group (false) from a search item (true). `editor` is held by
  // reference and must outlive the action.
  QAction* group = AddCommand("グループの追加(&T)", [this, &editor] { editor.CreateGroupNode(TreeNode(), false); });
  QAction* search = AddCommand("検索項目の追加(&S)", [this, &editor] { editor.CreateGroupNode(TreeNode(), true); });
  // Ctrl+A renames only while the tree has the focus; in the list it selects every row.
  QAction* rename = AddCommand(shell::MenuCommand::kRenameNode, [this] { targets_.tree.StartRename(TreeNode()); });
  // WidgetShortcut together with adding the action to the tree makes Ctrl+A act only while the
  // tree has the focus.
  rename->setShortcutContext(Qt::WidgetShortcut);
  targets_.tree.addAction(rename);
  QAction* remove = AddCommand("削除(&D)...", [this, &editor] { editor.DeleteNode(TreeNode()); });
  QAction* sort = AddCommand("ソート(&O)...", [this, &editor] { editor.SortGroup(TreeNode()); });
  // The same QAction objects go into the チャンネル menu and the tree's context menu, so enabling one
  // enables both.
  treeActions_ = {group, search, rename, remove, sort};
  for (const StateCommand& command : kBelowNodeCommands) {
    const store::BulkAction action = command.action;
    // The bulk action is copied into the lambda, so each action keeps its own change after the
    // loop moves on.
    belowActions_.push_back(
        AddCommand(command.caption, [this, action] { parts_.Headlines.Commands().MarkBelowNode(action); }));
  }
  // Assignment, not append: anything pushed into editActions_ before this line would be lost.
  editActions_ = treeActions_;
  editActions_.append(belowActions_);
  // The add-channel action is not made here, but it is still disabled with the rest while editing
  // is off.
  editActions_.push_back(&targets_.addChannel);
}

void CommandBar::BuildListActions() {
  present::HeadlineRowCommands& commands = parts_.Headlines.Commands();
  // Held by pointer: the rows' captions read like those of the commands below a node.
  for (const StateCommand& command : kRowCommands) {
    const store::BulkAction action = command.action;
    // `commands` is captured by reference, so the Headlines part must outlive these actions.
    rowActions_.push_back(AddCommand(command.caption, [&commands, action] { commands.MarkSelectedRows(action); }));
  }
  // BuildMenus turns this nullptr into a separator; any other code walking rowActions_ must skip
  // it.
  rowActions_.push_back(nullptr);  // a separator
  for (const StateCommand& command : kAllRowCommands) {
    const store::BulkAction action = command.action;
    rowActions_.push_back(AddCommand(command.caption, [&commands, action] { commands.MarkAllRows(action); }));
  }
  // BuildMenus looks this action up again by its bare caption "記事の削除".
  QAction* remove = AddCommand("記事の削除(&D)...", [&commands] { commands.DeleteSelectedRows(); });
  editActions_.push_back(remove);
  QAction* all = AddCommand(shell::MenuCommand::kSelectAllRows, [this] { targets_.list.selectAll(); });
  all->setShortcutContext(Qt::WidgetShortcut);
  targets_.list.addAction(all);
  // WindowShortcut on an action added to the window: the key works wherever the focus is inside
  // the window.
  QAction* next = AddCommand(shell::MenuCommand::kNextUnread,
                             [&navigator = parts_.Headlines.Navigator()] { navigator.SeekNextUnread(true); });
  next->setShortcutContext(Qt::WindowShortcut);
  targets_.window.addAction(next);
}

void CommandBar::BuildViewActions() {
  struct ModeCommand {
    shell::MenuCommand id;
    int mode;
  };
  // The array order sets the modeActions_ indices that ShowViewMode relies on: 0 list, 1 browser,
  // 2 view.
  const ModeCommand modes[] = {{shell::MenuCommand::kListMode, app::kListMode},
                               {shell::MenuCommand::kBrowserMode, app::kBrowserMode},
                               {shell::MenuCommand::kViewMode, app::kViewMode}};
  for (size_t i = 0; i < std::size(modes); ++i) {
    const int mode = modes[i].mode;
    QAction* action = AddCommand(modes[i].id, [this, mode] { controller_.SwitchViewMode(mode); });
    // Checkable but not in an action group; ShowViewMode sets all three checks from the settings.
    action->setCheckable(true);
    targets_.window.addAction(action);
    modeActions_[i] = action;
  }
}

void CommandBar::BuildMenus() {
  QMenu* file = targets_.window.menuBar()->addMenu(J("ファイル(&F)"));
  QMenu* repair = file->addMenu(J("データの修復(&B)"));
  QAction* chosen = repair->addAction(J("データファイルを選択(&S)..."));
  connect(chosen, &QAction::triggered, this, [this] { controller_.RepairFromChosenBackup(); });
  QAction* automatic = repair->addAction(J("自動で修復(&A)..."));
  connect(automatic, &QAction::triggered, this, [this] { controller_.RepairFromBackups(); });
  // Re-evaluated each time the submenu opens. Both entries are disabled while the UI is locked or
  // no repair is available.
  connect(repair, &QMenu::aboutToShow, this, [this, chosen, automatic] {
    const bool available = !targets_.state.UiLocked() && controller_.RepairAvailable();
    chosen->setEnabled(available);
    automatic->setEnabled(available);
  });
  QAction* resetHistories = file->addAction(J("アドレス/検索バーの履歴のリセット(&D)..."));
  // Only emits a signal; whoever connects to historiesResetRequested does the reset.
  connect(resetHistories, &QAction::triggered, this, [this] { emit historiesResetRequested(); });
  file->addSeparator();
  QAction* end = file->addAction(J("終了(&X)"));
  connect(end, &QAction::triggered, this, [this] { controller_.EndProgram(); });

  QMenu* view = targets_.window.menuBar()->addMenu(J("表示(&V)"));
  // The same actions also sit on the Toolbar_Mode bar, so a check set through either place shows
  // in both.
  for (QAction* mode : modeActions_) view->addAction(mode);
  view->addSeparator();
  BuildFilterMenus(view);
  BuildStyleMenu(view);
  view->addSeparator();
  QAction* reset = view->addAction(J("画面レイアウトのリセット(&L)..."));
  connect(reset, &QAction::triggered, this,
          [this] { settings::RequestLayoutReset(targets_.session.Dialogs(), targets_.session.SettingsState()); });

  QMenu* channel = targets_.window.menuBar()->addMenu(J("チャンネル(&C)"));
  channel->addAction(&targets_.addChannel);
  channel->addAction(&targets_.properties);
  channel->addSeparator();
  channel->addActions(treeActions_);
  QMenu* below = channel->addMenu(J("選択項目より下の既読状態(&K)"));
  below->addActions(belowActions_);
  channel->addSeparator();
  channel->addAction(updateSelectionAction_);
  channel->addAction(stopAction_);
  channel->addAction(resumeAction_);

  QMenu* headline = targets_.window.menuBar()->addMenu(J("ヘッドライン(&H)"));
  // A nullptr entry in rowActions_ becomes a separator here.
  for (QAction* action : rowActions_) {
    if (action != nullptr) {
      headline->addAction(action);
    } else {
      headline->addSeparator();
    }
  }
  headline->addSeparator();
  // These three lookups depend on each caption being unique among the window's actions when bare;
  // the actions were made in BuildListActions.
  headline->addAction(FindCommand(targets_.window, J("記事の削除")));
  headline->addAction(FindCommand(targets_.window, J("全て選択")));
  headline->addAction(FindCommand(targets_.window, J("次の未読記事")));

  QMenu* update = targets_.window.menuBar()->addMenu(J("更新(&U)"));
  // F2 is the update button's: the menu's entry shows the caption alone.
  QAction* all = update->addAction(J(shell::MenuKeyOf(shell::MenuCommand::kUpdateAll).caption));
  connect(all, &QAction::triggered, this, [this] { controller_.UpdateAll(fetch::RunSender::kMenu); });
  update->addAction(updateSelectionAction_);
}

void CommandBar::BuildFilterMenus(QMenu* view) {
  QMenu* sort = view->addMenu(J("ソート(&O)"));
  // The column is stored as action data so ShowSortColumn can mark the current one each time the
  // menu opens.
  for (int column = 0; column < present::kColumnCount; ++column) {
    QAction* action = sort->addAction(ToQString(present::SortCaption(column)));
    action->setCheckable(true);
    action->setData(column);
    connect(action, &QAction::triggered, this, [this, column] { parts_.Headlines.SortByColumn(column); });
  }
  connect(sort, &QMenu::aboutToShow, this, [this, sort] { ShowSortColumn(sort); });

  QMenu* read = view->addMenu(J("既読状態フィルタ(&R)"));
  readFilterGroup_ = new QActionGroup(&targets_.window);
  for (int value = 0; value < static_cast<int>(std::size(kReadFilterCaptions)); ++value) {
    // The loop index doubles as the filter value.
    QAction* action = read->addAction(J(kReadFilterCaptions[value]));
    action->setCheckable(true);
    readFilterGroup_->addAction(action);
    connect(action, &QAction::triggered, this, [this, value] { parts_.Headlines.SetReadFilter(value); });
  }
  // Ctrl+K and Ctrl+T reach the first choices only while the window's keys rest (a caption
  // is edited); otherwise they move each filter on to its next choice.
  ShowMenuKey(*readFilterGroup_->actions().front(), shell::MenuCommand::kReadFilterAll);
  QMenu* date = view->addMenu(J("日付フィルタ(&D)"));
  dateFilterGroup_ = new QActionGroup(&targets_.window);
  for (int index = 0; index < static_cast<int>(std::size(kDateFilterCaptions)); ++index) {
    QAction* action = date->addAction(J(kDateFilterCaptions[index]));
    action->setCheckable(true);
    dateFilterGroup_->addAction(action);
    connect(action, &QAction::triggered, this, [this, index] { parts_.Headlines.SetDateFilterIndex(index); });
  }
  // The date filter's first choice gets its menu-key caption and shortcut the same way.
  ShowMenuKey(*dateFilterGroup_->actions().front(), shell::MenuCommand::kDateFilterAll);
}

void CommandBar::BuildToolbars() {
  // The object names set here are what ToolbarIcons matches against kToolbarIcons;
  // "ToolBar_Button" and "Toolbar_Mode" must stay as they are for the icons to apply.
  QToolBar* buttons = targets_.window.addToolBar(J("更新"));
  buttons->setObjectName(QStringLiteral("ToolBar_Button"));
  buttons->addAction(&targets_.addChannel);
  buttons->addAction(&targets_.properties);
  buttons->addSeparator();
  buttons->addAction(updateAction_);
  buttons->addSeparator();
  buttons->addAction(updateSelectionAction_);
  buttons->addAction(stopAction_);
  buttons->addAction(resumeAction_);
  buttons->addSeparator();
  // The first below-node command (all read); its bare caption is what gives it the mail-mark-read
  // icon.
  buttons->addAction(belowActions_.front());  // everything below the selected node read

  QToolBar* modes = targets_.window.addToolBar(J("表示モード"));
  modes->setObjectName(QStringLiteral("Toolbar_Mode"));
  for (QAction* mode : modeActions_) modes->addAction(mode);

  readFilterBox_ = new QComboBox(&targets_.window);
  for (const char* caption : kReadFilterCaptions) readFilterBox_->addItem(J(caption));
  readFilterBox_->setToolTip(J("既読状態フィルタ"));
  // activated fires only on a user's choice, not on the setCurrentIndex calls in ShowFilters, so
  // showing a filter does not set it again.
  connect(readFilterBox_, &QComboBox::activated, this, [this](int value) { parts_.Headlines.SetReadFilter(value); });
  QToolBar* read = targets_.window.addToolBar(J("既読状態フィルタ"));
  // Object name for the read filter bar.
  read->setObjectName(QStringLiteral("ToolBar_Koudoku"));
  read->addWidget(readFilterBox_);

  dateFilterBox_ = new QComboBox(&targets_.window);
  for (const char* caption : kDateFilterCaptions) dateFilterBox_->addItem(J(caption));
  dateFilterBox_->setToolTip(J("日付フィルタ"));
  connect(dateFilterBox_, &QComboBox::activated, this,
          [this](int index) { parts_.Headlines.SetDateFilterIndex(index); });
  QToolBar* date = targets_.window.addToolBar(J("日付フィルタ"));
  // Object name for the date filter bar.
  date->setObjectName(QStringLiteral("ToolBar_Time"));
  date->addWidget(dateFilterBox_);

  // Toolbar buttons show their command's caption without the access key.
  for (QToolBar* bar : targets_.window.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) {
      // An icon text still containing "(" comes from a caption with an access-key group, so the
      // button shows the bare caption: "未読を［既読］に変更(&A)..." appears as "未読を［既読］に変更".
      if (action->iconText().contains(QStringLiteral("("))) action->setIconText(BareCaption(action->text()));
    }
  }
}

void CommandBar::BuildContextMenus() {
  treeMenu_ = new QMenu(&targets_.window);
  treeMenu_->addAction(&targets_.addChannel);
  treeMenu_->addActions(treeActions_);
  treeMenu_->addSeparator();
  treeMenu_->addActions(belowActions_);
  treeMenu_->addSeparator();
  // The menu lists the state changes below the node flat, so the selected update takes
  // its short caption here, whose access key is free.
  QAction* update = treeMenu_->addAction(J("更新(&W)"));
  // A separate action with its own caption, but triggering it runs updateSelectionAction_. It
  // joins editActions_ so it is disabled along with the editing commands.
  connect(update, &QAction::triggered, updateSelectionAction_, &QAction::trigger);
  editActions_.push_back(update);
  treeMenu_->addAction(stopAction_);
  treeMenu_->addAction(resumeAction_);
  targets_.tree.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&targets_.tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // An update in the background withdraws the context menus.
    if (!targets_.state.UiLocked()) treeMenu_->popup(targets_.tree.viewport()->mapToGlobal(pos));
  });

  listMenu_ = new QMenu(&targets_.window);
  // Copies the ヘッドライン menu's actions, separators included, so the list's context menu mirrors that
  // menu. BuildMenus must already have run.
  for (QAction* action : targets_.window.menuBar()->actions()) {
    if (BareCaption(action->text()) == J("ヘッドライン")) listMenu_->addActions(action->menu()->actions());
  }
  targets_.list.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&targets_.list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!targets_.state.UiLocked()) listMenu_->popup(targets_.list.viewport()->mapToGlobal(pos));
  });
}

void CommandBar::BuildStyleMenu(QMenu* view) {
  QMenu* styles = view->addMenu(J("スタイル(&T)"));
  // Rebuilt on every opening, because the style list may have changed. Entries from index 2 on
  // come after a separator, and the entry at CheckedStyleEntry is ticked.
  connect(styles, &QMenu::aboutToShow, this, [this, styles] {
    styles->clear();
    present::Styles& list = parts_.Styles;
    const std::vector<std::string> entries = list.StyleMenuEntries();
    const size_t checked = list.CheckedStyleEntry();
    for (size_t index = 0; index < entries.size(); ++index) {
      if (index == 2) styles->addSeparator();
      QAction* action = styles->addAction(ToQString(entries[index]));
      action->setCheckable(true);
      action->setChecked(index == checked);
      // The name is copied into the lambda because `entries` is gone once the menu is built.
      const std::string name = entries[index];
      connect(action, &QAction::triggered, this, [this, name] { parts_.Styles.ChooseStyle(name); });
    }
    styles->addSeparator();
    QAction* install = styles->addAction(J("スタイルテンプレートのインストール(&I)"));
    connect(install, &QAction::triggered, this, [this] { OpenStyleDownloadPage(); });
  });
}

void CommandBar::OpenStyleDownloadPage() {
  present::Styles& styles = parts_.Styles;
  // Shift and Ctrl are read at the moment the page is opened. A nullopt means there is nothing to
  // open and nothing to restore later.
  const std::optional<present::StyleDownloadOpening> opening =
      styles.OpenStyleDownloadPage(targets_.keys.ShiftHeld(), targets_.keys.CtrlHeld());
  if (!opening) return;
  parts_.Tabs.Open(opening->Address);
  // The add-in switches come back once the page had its time to load.
  auto* wait = new QTimer(&targets_.window);
  wait->setInterval(kStylePageStepMs);
  connect(wait, &QTimer::timeout, this, [this, wait, opening = *opening] {
    if (targets_.browser.Busy()) return;
    wait->stop();
    wait->deleteLater();
    parts_.Styles.EndStyleDownloadPage(opening);
  });
  // The repeating timer starts only after the first wait. For a page that finishes loading at 450
  // ms, the checks at 400 ms (busy) and 500 ms (idle) mean EndStyleDownloadPage runs at about 500
  // ms.
  QTimer::singleShot(kStylePageFirstWaitMs, wait, qOverload<>(&QTimer::start));
}

void CommandBar::ShowFilters() {
  const present::HeadlineSortFilter& filters = parts_.Headlines.Filters();
  const int read = filters.ReadFilter();
  const int date = present::DateFilterIndex(filters.DateFilter());
  // A read filter outside the box's entries leaves both the box and the menu group as they were.
  if (read >= 0 && read < readFilterBox_->count()) {
    readFilterBox_->setCurrentIndex(read);
    readFilterGroup_->actions().at(read)->setChecked(true);
  }
  dateFilterBox_->setCurrentIndex(date);
  dateFilterGroup_->actions().at(date)->setChecked(true);
  // The colour is set after the indices, so it reflects the filter just shown.
  MarkNarrowed(readFilterBox_);
  MarkNarrowed(dateFilterBox_);
}

void CommandBar::ShowSortColumn(QMenu* menu) {
  const int column = parts_.Headlines.Filters().SortColumn();
  // Only the action whose stored column equals the current sort column stays checked.
  for (QAction* action : menu->actions()) action->setChecked(action->data().toInt() == column);
}

void CommandBar::ShowViewMode() {
  // The indices follow the order set in BuildViewActions.
  const int mode = targets_.session.Settings().FormViewMode;
  modeActions_[0]->setChecked(mode == app::kListMode);
  modeActions_[1]->setChecked(mode == app::kBrowserMode);
  modeActions_[2]->setChecked(mode == app::kViewMode);
}

void CommandBar::EnableEditing(bool enabled) {
  // Covers the tree actions, the below-node commands, add-channel, the article delete and the tree
  // menu's update entry.
  for (QAction* action : editActions_) action->setEnabled(enabled);
}

// During a background run the update button stays enabled; the selection, stop and resume commands
// and every editing action are disabled.
void CommandBar::Lock(bool background) {
  updateSelectionAction_->setEnabled(false);
  stopAction_->setEnabled(false);
  resumeAction_->setEnabled(false);
  updateAction_->setEnabled(background);
  EnableEditing(false);
}

void CommandBar::Unlock() {
  // Enables every one of them, whatever state each had before Lock.
  for (QAction* action : {updateAction_, updateSelectionAction_, stopAction_, resumeAction_}) action->setEnabled(true);
  EnableEditing(true);
}

void CommandBar::SetUpdateCaption(const QString& caption) {
  // Changes only the update button's text; its icon and shortcut stay.
  updateAction_->setText(caption);
}

}  // namespace ui
