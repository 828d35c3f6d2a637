// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserBar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

#include "app/main/KeywordBox.h"
#include "app/session/DataSession.h"
#include "present/ItemAddress.h"
#include "shell/navigation/BrowserSettings.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tabs/FeedDiscovery.h"
#include "shell/tabs/TabCommands.h"
#include "shell/tabs/TabList.h"
#include "text/Cut.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/qt/EditableBox.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtText.h"

namespace ui {

// The tab menu is built first, then the toolbar. BuildBrowserToolbar also builds the address box,
// so `addressBox_` exists only after the constructor has run.
BrowserBar::BrowserBar(QMainWindow& window, app::DataSession& session, shell::BrowserTabs& tabs, BrowserPane& browser)
    : QObject(&window), window_(window), session_(session), tabs_(tabs), browser_(browser) {
  BuildTabMenu();
  BuildBrowserToolbar();
}

// The actions belong to the window, where their shortcuts work.
QAction* BrowserBar::AddCommand(const char* caption, const std::function<void()>& run) {
  // `run` is copied into the lambda, so a temporary callable can be passed. The window owns the
  // action, and the action lives as long as the window.
  auto* action = new QAction(J(caption), &window_);
  connect(action, &QAction::triggered, this, [run] { run(); });
  return action;
}

// Empties the list and rebuilds the box; ShowAddressHistory keeps the text being edited.
void BrowserBar::ClearAddressHistory() {
  addressHistory_.clear();
  ShowAddressHistory();
}

void BrowserBar::BuildTabMenu() {
  shell::BrowserTabs& tabs = tabs_;
  tabMenu_ = window_.menuBar()->addMenu(J("タブ(&B)"));
  // The tab commands run as their keys do; the rows of those with a key give caption and key.
  const auto add = [this, &tabs](QAction* action, shell::ShellCommand command) {
    connect(action, &QAction::triggered, this, [&tabs, command] { shell::RunTabCommand(tabs, command); });
    tabMenu_->addAction(action);
    window_.addAction(action);
  };
  const auto addRow = [this, &add](shell::MenuCommand id) {
    // `value()` throws when a row has no command, so addRow is only for rows that have a key
    // command; the two entries after this line have no such row and bring their own captions.
    add(NewMenuAction(id, &window_), shell::MenuKeyOf(id).command.value());
  };
  using M = shell::MenuCommand;
  addRow(M::kCloseTab);
  addRow(M::kCloseOtherTabs);
  add(new QAction(J("右側(→)を全て閉じる(&R)"), &window_), shell::ShellCommand::kCloseRightTabs);
  add(new QAction(J("左(←)を全て閉じる(&L)"), &window_), shell::ShellCommand::kCloseLeftTabs);
  addRow(M::kToggleTabLock);
  addRow(M::kNextTab);
  addRow(M::kPreviousTab);
  tabMenu_->addSeparator();
  QMenu* behaviour = tabMenu_->addMenu(J("タブの動作(&B)"));
  auto* group = new QActionGroup(&window_);
  // Each entry's index becomes its data and is cast to settings::TabBehaviour. For example, index
  // 2 sets behaviour value 2, so this order must match the enum's values.
  const char* behaviours[] = {"標準(&N)", "新しいタブでサイトを開きフォーカスを移す(&R)",
                              "新しいタブでサイトを開く(&A)", "サイトを概要で上書きしない(&O)"};
  for (int value = 0; value < static_cast<int>(std::size(behaviours)); ++value) {
    QAction* action = behaviour->addAction(J(behaviours[value]));
    action->setCheckable(true);
    action->setData(value);
    group->addAction(action);
    connect(action, &QAction::triggered, this,
            [&tabs, value] { tabs.SetTabBehaviour(static_cast<settings::TabBehaviour>(value)); });
  }
  // The check marks are set again on every opening from tabs.TabBehaviour(), so a change made
  // elsewhere shows; the action group keeps only one checked.
  connect(behaviour, &QMenu::aboutToShow, this, [&tabs, behaviour] {
    for (QAction* action : behaviour->actions())
      action->setChecked(action->data().toInt() == static_cast<int>(tabs.TabBehaviour()));
  });
  // The tab row's context menu is the same menu, for the tab the right click activated.
  QTabBar& bar = browser_.Tabs().TabBar();
  // The click position is local to the tab bar and is mapped to screen coordinates for the popup.
  bar.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&bar, &QWidget::customContextMenuRequested, this,
          [this, &bar](const QPoint& pos) { tabMenu_->popup(bar.mapToGlobal(pos)); });
}

void BrowserBar::BuildBrowserToolbar() {
  QToolBar* bar = window_.addToolBar(J("ブラウザ"));
  bar->setObjectName(QStringLiteral("ToolBar_Browser"));
  // The buttons run the commands their keys run, with the same rules (view mode's pages,
  // locked tabs, a reload being the user's browsing).
  const auto command = [this](shell::ShellCommand id) {
    return [this, id] {
      if (runCommand_) runCommand_(id);
    };
  };
  QAction* back = AddCommand("戻る", command(shell::ShellCommand::kBack));
  // Only back, forward and reload get shortcuts here; stop, home and search are reached through
  // the toolbar.
  back->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kBack));
  QAction* forward = AddCommand("進む", command(shell::ShellCommand::kForward));
  forward->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kForward));
  QAction* stop = AddCommand("中止", command(shell::ShellCommand::kStop));
  QAction* reload = AddCommand("再読込", command(shell::ShellCommand::kReload));
  reload->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kReload));
  QAction* home = AddCommand("ホーム", command(shell::ShellCommand::kHomePage));
  QAction* search = AddCommand("検索", [this] { OpenSearchPage(); });
  const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
      {back, QStyle::SP_ArrowBack},   {forward, QStyle::SP_ArrowForward},
      {stop, QStyle::SP_BrowserStop}, {reload, QStyle::SP_BrowserReload},
      {home, QStyle::SP_DirHomeIcon}, {search, QStyle::SP_FileDialogContentsView}};
  for (const auto& [action, icon] : icons) {
    action->setIcon(window_.style()->standardIcon(icon));
    bar->addAction(action);
    window_.addAction(action);
  }
  // Built after the browser toolbar, so the address toolbar follows it.
  BuildAddressBox();
  // The tab list says what the view in front can do; a locked tab neither goes back nor
  // reloads.
  connect(&browser_.Tabs(), &WebTabs::NavigationEnabled, this, [back, forward, reload](bool b, bool f, bool r) {
    back->setEnabled(b);
    forward->setEnabled(f);
    reload->setEnabled(r);
  });
}

void BrowserBar::OpenSearchPage() {
  const std::string address = shell::SearchPageAddress(session_.Settings());
  // By default the search page replaces the page in front. The modifier keys held at the click can
  // send it to a new tab instead, which first shows the loading caption.
  shell::ViewId view = tabs_.ActiveView();
  if (shell::SearchPageInNewTab(browser_.ShiftHeld(), browser_.CtrlHeld()))
    view = tabs_.OpenTab(shell::TabList::LoadingCaption());
  tabs_.Navigate(view, address, 0);
}

void BrowserBar::BuildAddressBox() {
  QToolBar* bar = window_.addToolBar(J("アドレス"));
  bar->setObjectName(QStringLiteral("ToolWindow_Address"));
  addressBox_ = MakeEditableBox(bar, "CB_Address", 40);
  addressBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The history is loaded from the settings once, here; later changes are kept in
  // `addressHistory_`.
  addressHistory_ = app::SavedAddressHistory(session_.Settings());
  ShowAddressHistory();
  bar->addWidget(addressBox_);
  // Enter opens the text as typed, while choosing an entry opens that entry's text. Both go
  // through OpenTypedAddress, so both are trimmed and added to the history.
  connect(addressBox_->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { OpenTypedAddress(FromQString(addressBox_->currentText())); });
  connect(addressBox_, &QComboBox::activated, this,
          [this](int index) { OpenTypedAddress(FromQString(addressBox_->itemText(index))); });
  // A change of the page's address only replaces the edit text; the history is not touched.
  connect(&browser_.Tabs(), &WebTabs::AddressChanged, this,
          [this](const QString& address) { addressBox_->setEditText(address); });

  feedIcon_ = new QLabel(&window_);
  feedIcon_->setPixmap(QPixmap(PathToQString(session_.DataFolder() + "system/xml.png")));
  feedIcon_->setToolTip(J("このページはFeedを提供しています"));
  feedIcon_->hide();
  window_.statusBar()->addPermanentWidget(feedIcon_);
  connect(&browser_.Tabs(), &WebTabs::FeedFoundChanged, this,
          [this](int state, const QColor& colour, const QString& hint, bool feedIcon) {
            ShowFeedFound(state, colour, hint, feedIcon);
          });
  // Until a page says otherwise, nothing was found.
  const shell::FeedFoundLook nothing = shell::FeedFoundAppearance(shell::kFeedFoundNothing);
  // The starting state uses the same look table as later pages, with the feed icon hidden.
  ShowFeedFound(shell::kFeedFoundNothing, QColor(QRgb(nothing.rgb)), ToQString(nothing.hint), false);

  // Alt+D goes to the address box, and from there back to the page.
  QAction* focus = AddCommand("アドレスバー", [this] {
    // The focus may be on the combo box or on its line edit, so both are checked. If there is no
    // active view, the focus stays where it is.
    if (addressBox_->hasFocus() || addressBox_->lineEdit()->hasFocus()) {
      if (QWebEngineView* view = browser_.ActiveView()) view->setFocus();
      return;
    }
    addressBox_->setFocus();
    // Selecting all lets a new address replace the old one at the first keystroke.
    addressBox_->lineEdit()->selectAll();
  });
  focus->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kFocusAddress));
  window_.addAction(focus);
}

void BrowserBar::ShowFeedFound(int state, const QColor& colour, const QString& hint, bool feedIcon) {
  if (state == shell::kFeedFoundNothing) {
    // No mark: the box takes the colours of the theme.
    addressBox_->lineEdit()->setPalette(QPalette());
  } else {
    QPalette palette = addressBox_->lineEdit()->palette();
    palette.setColor(QPalette::Base, colour);
    // The marks are light colours: their text stays dark whatever the theme.
    palette.setColor(QPalette::Text, Qt::black);
    addressBox_->lineEdit()->setPalette(palette);
  }
  QString tip = hint;
  // Line breaks in the hint are reduced to "\n" before it becomes the tooltip.
  addressBox_->setToolTip(tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  feedIcon_->setVisible(feedIcon);
}

void BrowserBar::OpenTypedAddress(const std::string& address) {
  // Input that is blank after trimming is ignored. The address enters the history only when the
  // tabs accepted it, so addresses that failed to open are not kept.
  const std::string typed = text::TrimJ(address);
  if (typed.empty()) return;
  if (!tabs_.OpenTypedAddress(typed)) return;
  app::AddToHistory(addressHistory_, typed);
  ShowAddressHistory();
}

void BrowserBar::ShowAddressHistory() {
  // The blocker keeps the rebuild from firing the box's signals. The edit text is saved first and
  // put back afterwards, because clear() empties it.
  const QSignalBlocker quiet(addressBox_);
  const QString text = addressBox_->currentText();
  addressBox_->clear();
  for (const std::string& entry : addressHistory_) addressBox_->addItem(ToQString(entry));
  addressBox_->setEditText(text);
}

void BrowserBar::ShowOptionMenu(store::TSiteRecord* item) {
  // A null item opens no menu.
  if (item == nullptr) return;
  QMenu menu(&window_);
  QAction* open = menu.addAction(J("開く(&O)"));
  const std::string address = present::OpenableItemAddress(*item);
  // The "open" entry stays in the menu but is disabled when the item has no address that can be
  // opened.
  open->setEnabled(!address.empty());
  connect(open, &QAction::triggered, this, [this, address] { tabs_.Open(address); });
  // Other bars' parts follow the open entry, in the order they were added. exec() blocks until the
  // menu closes, and the menu is then destroyed with this scope.
  for (const OptionMenuPart& part : optionParts_) part(menu, item);
  menu.exec(QCursor::pos());
}

}  // namespace ui
