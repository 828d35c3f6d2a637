// SPDX-License-Identifier: MIT
#include "ui/browser/ShellControls.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>

#include "app/registration/ChannelFormRules.h"
#include "platform/BrowserBookmarks.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/FindBar.h"
#include "ui/browser/GestureFilter.h"
#include "ui/browser/HistoryList.h"
#include "ui/browser/KeyRouter.h"
#include "ui/browser/ReaderControls.h"
#include "ui/browser/WebTabs.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/tree/FavouritesMenu.h"
#include "ui/tree/FavouritesPane.h"
#include "ui/tree/SidePane.h"
#include "ui/window/WindowCommandTarget.h"

namespace ui {
namespace {

// The menu of the menu bar with this caption (without its access key), or nullptr.
QMenu* MenuOf(QMainWindow& window, const QString& caption) {
  // Text from "(&" on is cut before comparing, so "ファイル(&F)" matches "ファイル". The first match wins,
  // and a plain action without a menu yields nullptr.
  for (QAction* action : window.menuBar()->actions()) {
    QString text = action->text();
    const qsizetype key = text.indexOf(QStringLiteral("(&"));
    if (key >= 0) text.truncate(key);
    if (text == caption) return action->menu();
  }
  return nullptr;
}

}  // namespace

ShellControls::ShellControls(QMainWindow& window, app::DataSession& session, app::MainController& controller,
                             const app::MainParts& parts, Widgets widgets)
    : QObject(&window), window_(window), session_(session), styles_(parts.Styles), w_(widgets) {
  // The invisible control along the bottom edge that holds the focus instead of the
  // channel tree (NoTreeFocus).
  focusHolder_ = new QWidget(&window);
  // StrongFocus lets the holder take focus by tab or click. Zero height keeps it unseen in the
  // status bar.
  focusHolder_->setObjectName(QStringLiteral("FocusControl"));
  focusHolder_->setFocusPolicy(Qt::StrongFocus);
  focusHolder_->setFixedHeight(0);
  window.statusBar()->addWidget(focusHolder_);
  gestureStatus_ = new QLabel(&window);
  gestureStatus_->setObjectName(QStringLiteral("GestureStatus"));
  window.statusBar()->addPermanentWidget(gestureStatus_);
  // The find bar asks for the active view at each use, so it follows tab changes.
  findBar_ = new FindBar([this] { return w_.browser.ActiveView(); }, &w_.browser);
  w_.browser.layout()->addWidget(findBar_);

  favourites_ = std::make_unique<shell::Favourites>(shell::FavouritesServices{
      session.DataFolder(), session.Dialogs(), parts.Tabs, w_.side.Favourites(), app::ReadInternetShortcut,
      [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(path))); }});
  w_.side.Favourites().Attach(favourites_.get());
  w_.side.History().Attach(&parts.History);
  // target_ takes references to focusHolder_ and findBar_, so both must exist first. Likewise
  // commands_ needs favourites_ and target_, and the router, gestures and favourites menu need
  // commands_.
  target_ = new WindowCommandTarget(
      this, WindowCommandTarget::Widgets{window, session, parts.Headlines.List(), w_.browser, w_.tree, w_.list, w_.side,
                                         *focusHolder_, *findBar_, w_.addressBox, w_.keywordBox, w_.readFilterBox,
                                         w_.dateFilterBox});
  commands_ = controller.MakeShellCommands(*favourites_, *target_);
  router_ = new KeyRouter(this, window, session.Settings(), parts.Tabs, *target_, *commands_, w_.tree);
  // Gestures are watched on the stacked widget inside the tabs when there is one, else on the
  // whole browser pane.
  auto* views = w_.browser.Tabs().findChild<QStackedWidget*>();
  gestures_ = new GestureFilter(
      this, session.Settings(), views != nullptr ? *views : static_cast<QWidget&>(w_.browser), *gestureStatus_,
      [this](shell::ShellCommand command) { commands_->Run(command, app::CommandSource::kMouse); });
  favouritesMenu_ = new FavouritesMenu(
      this, window, *favourites_, session.Dialogs(),
      [this](shell::ShellCommand command) { commands_->Run(command, app::CommandSource::kMenu); },
      platform::FindBookmarkSources(PathFromQString(QDir::homePath())));
  connect(&w_.side, &SidePane::favouritesButtonPressed, this, [this] { commands_->FavouritesPanelCommand(); });
  connect(&w_.side, &SidePane::favouriteAddPressed, this,
          [this] { commands_->Run(shell::ShellCommand::kAddFavourite, app::CommandSource::kMenu); });
  connect(&w_.side, &SidePane::favouritesOrganisePressed, this,
          [this] { commands_->Run(shell::ShellCommand::kOrganiseFavourites, app::CommandSource::kMenu); });
  BuildMenuCommands();
}

ShellControls::~ShellControls() {
  // A changed order of the favourites is written when the window goes.
  w_.side.Favourites().Attach(nullptr);
  favourites_->Closing();
  w_.side.History().Attach(nullptr);
  // The parts that refer to the commands go before them.
  delete gestures_;
  delete router_;
  delete favouritesMenu_;
  delete target_;
}

QAction* ShellControls::AddCommand(QMenu* menu, shell::MenuCommand id) {
  QAction* action = NewMenuAction(id, &window_);
  // The id must have a shell command: value() throws std::bad_optional_access otherwise.
  const shell::ShellCommand command = shell::MenuKeyOf(id).command.value();
  connect(action, &QAction::triggered, this, [this, command] { commands_->Run(command, app::CommandSource::kMenu); });
  if (menu != nullptr) {
    menu->addAction(action);
  } else {
    // An action added only to the window still fires its shortcut while the window is active, so
    // its key works with no menu entry.
    window_.addAction(action);
  }
  return action;
}

void ShellControls::BuildMenuCommands() {
  using M = shell::MenuCommand;
  // The page's commands lead the file menu.
  if (QMenu* file = MenuOf(window_, J("ファイル"))) {
    // When the menu is empty, first is nullptr and both inserts append. [Open, Quit] becomes
    // [SaveAs, Print, FindInPage, separator, Open, Quit].
    QAction* first = file->actions().isEmpty() ? nullptr : file->actions().front();
    const QList<QAction*> commands = {AddCommand(nullptr, M::kSaveAs), AddCommand(nullptr, M::kPrint),
                                      AddCommand(nullptr, M::kFindInPage)};
    file->insertActions(first, commands);
    file->insertSeparator(first);
  }
  if (QMenu* channel = MenuOf(window_, J("チャンネル"))) {
    channel->addSeparator();
    AddCommand(channel, M::kOpenChannelSite);
    AddCommand(channel, M::kOpenChannelSiteNewTab);
  }
  if (QMenu* headline = MenuOf(window_, J("ヘッドライン"))) {
    AddCommand(headline, M::kOpenRowsInNewTabs);
    // This action is not made through AddCommand because it calls CopySelectedAddress rather than
    // Run.
    QAction* copy = NewMenuAction(M::kCopySelectedAddress, &window_);
    headline->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { commands_->CopySelectedAddress(); });
  }
  if (QMenu* view = MenuOf(window_, J("表示"))) {
    view->addSeparator();
    QAction* favourites = AddCommand(view, M::kFavouritesPanel);
    favourites->setCheckable(true);
    connect(view, &QMenu::aboutToShow, this, [this, favourites] {
      // Checked only while the side pane is visible and showing this panel. A hidden pane clears
      // both checks.
      favourites->setChecked(w_.side.isVisible() && w_.side.Current() == SidePane::Shown::kFavourites);
    });
    QAction* history = AddCommand(view, M::kHistoryPanel);
    history->setCheckable(true);
    connect(view, &QMenu::aboutToShow, this, [this, history] {
      history->setChecked(w_.side.isVisible() && w_.side.Current() == SidePane::Shown::kHistory);
    });
  }
  // The manual's key works from the whole window; the help menu shows the same page.
  AddCommand(nullptr, M::kManual);
  // The reading mode: its command with its key, in 表示 and on the browser toolbar.
  QAction* reading = AddCommand(nullptr, M::kReadingMode);
  // The reader is made last because it needs the reading action. The target gets a pointer to its
  // reading mode.
  reader_ = new ReaderControls(window_, w_.browser, session_.Settings(), styles_, *reading);
  target_->SetReadingMode(&reader_->Reading());
}

}  // namespace ui
