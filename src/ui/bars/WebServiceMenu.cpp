// SPDX-License-Identifier: MIT
#include "ui/bars/WebServiceMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ui/qt/QtText.h"
#include "ui/settings/ViewSettingsMenu.h"

namespace ui {

// Looks for a menu-bar menu by its caption with MenuBarMenu and reuses it if there is one, so the
// commands join that menu instead of making a second one. The three commands get a null item,
// which makes them the main menu's commands rather than an option item's.
WebServiceMenu::WebServiceMenu(QMainWindow& window, app::WebTools& tools, const settings::Settings& settings)
    : QObject(&window), window_(window), tools_(tools), settings_(settings) {
  menu_ = MenuBarMenu(window, J("機能"));
  if (menu_ == nullptr) menu_ = window.menuBar()->addMenu(J("機能(&N)"));
  menu_->setObjectName(QStringLiteral("Mn_Commands"));
  hatena_ = AddCommand(*menu_, shell::WebService::kHatenaBookmark, nullptr);
  delicious_ = AddCommand(*menu_, shell::WebService::kDelicious, nullptr);
  mail_ = AddCommand(*menu_, shell::WebService::kMail, nullptr);
  // The account service's "&Bloglines" submenu is the synchronisation panel's.
  connect(menu_, &QMenu::aboutToShow, this, [this] { ShowState(); });

  // The reset of the engine list stands with the other web commands (the tab menu gives
  // its access key to another entry).
  menu_->addSeparator();
  QAction* reset = menu_->addAction(J("検索エンジンリストをリセット(&L)..."));
  reset->setObjectName(QStringLiteral("Mn_KensaskuReset"));
  connect(reset, &QAction::triggered, this, [this] { tools_.ResetLists(); });
}

// Caption and tooltip come from the settings when the action is made. The lambda keeps `service`
// and `item` by value, so the item pointer given here is the one passed to RunWebService when the
// action fires.
QAction* WebServiceMenu::AddCommand(QMenu& menu, shell::WebService service, store::TSiteRecord* item) {
  QAction* action = menu.addAction(ToQString(shell::WebServiceCaption(service, settings_)));
  action->setToolTip(ToQString(shell::WebServiceRecord(service, settings_).Hint()));
  connect(action, &QAction::triggered, this, [this, service, item] { tools_.RunWebService(service, item); });
  return action;
}

// Only the second service's caption is read again; the mail command is never hidden. One `enabled`
// flag covers all three commands.
void WebServiceMenu::ShowState() {
  const shell::WebServiceMenuState state = tools_.MenuState();
  // The second service's name may have changed in the settings.
  delicious_->setText(ToQString(shell::WebServiceCaption(shell::WebService::kDelicious, settings_)));
  hatena_->setVisible(state.hatenaVisible);
  delicious_->setVisible(state.deliciousVisible);
  for (QAction* action : {hatena_, delicious_, mail_}) action->setEnabled(state.enabled);
}

// The state is read once, while the option menu is built. The mail command is always added, and no
// enabled state is applied here.
void WebServiceMenu::AddToOptionMenu(QMenu& menu, store::TSiteRecord* item) {
  const shell::WebServiceMenuState state = tools_.MenuState();
  menu.addSeparator();
  AddCommand(menu, shell::WebService::kHatenaBookmark, item)->setVisible(state.hatenaVisible);
  AddCommand(menu, shell::WebService::kDelicious, item)->setVisible(state.deliciousVisible);
  AddCommand(menu, shell::WebService::kMail, item);
}

}  // namespace ui
