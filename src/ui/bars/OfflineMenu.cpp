// SPDX-License-Identifier: MIT
#include "ui/bars/OfflineMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "shell/offline/OfflineSaver.h"
#include "shell/tools/MediaCommands.h"
#include "ui/qt/QtText.h"

namespace ui {

// The bar menu is built before the list's entries; both are appended after what the menus already
// hold.
OfflineMenu::OfflineMenu(Parts parts) : QObject(&parts.window), parts_(std::move(parts)) {
  BuildMenu();
  BuildListMenu();
}

// Caption and status hint come from the command's row of TextOf; `run` is copied into the handler,
// so the caller's function may go out of scope.
QAction* OfflineMenu::AddCommand(QMenu& menu, shell::OfflineCommand command, const std::function<void()>& run) {
  const shell::OfflineCommandText& text = shell::TextOf(command);
  QAction* action = menu.addAction(J(text.caption));
  action->setStatusTip(J(text.hint));
  connect(action, &QAction::triggered, this, [run] { run(); });
  return action;
}

void OfflineMenu::BuildMenu() {
  using shell::OfflineCommand;
  shell::OfflineCommands& offline = parts_.offline;
  QMenu* menu = parts_.window.menuBar()->addMenu(J("オフライン(&L)"));
  menu->setObjectName(QStringLiteral("Mn_Offline"));
  // The handlers hold the commands object itself, not parts_, so they stay valid while that object
  // lives.
  AddCommand(*menu, OfflineCommand::kToggleSelected, [&offline] { offline.ToggleSelected(); });
  // The flag is all that separates "save all" from "save unread".
  AddCommand(*menu, OfflineCommand::kSaveAll, [&offline] { offline.SaveBelowSelectedNode(false); });
  AddCommand(*menu, OfflineCommand::kSaveUnread, [&offline] { offline.SaveBelowSelectedNode(true); });
  AddCommand(*menu, OfflineCommand::kRemoveAll, [&offline] { offline.RemoveBelowSelectedNode(); });
  menu->addSeparator();
  AddCommand(*menu, OfflineCommand::kScrapPage, [&offline] { offline.ScrapActivePage(); });
  AddCommand(*menu, OfflineCommand::kScrapSelected, [&offline] { offline.ScrapSelected(); });
  AddCommand(*menu, OfflineCommand::kOpenScrapFolder, [&offline] { offline.OpenScrapFolder(); });
  menu->addSeparator();
  QAction* cancel = AddCommand(*menu, OfflineCommand::kCancel, [&offline] { offline.Cancel(); });
  // Cancel's state is read from the saver each time the menu opens rather than tracked between
  // openings.
  connect(menu, &QMenu::aboutToShow, this, [this, cancel] { cancel->setEnabled(parts_.saver.Working()); });
}

void OfflineMenu::BuildListMenu() {
  using shell::OfflineCommand;
  shell::OfflineCommands& offline = parts_.offline;
  QMenu& menu = parts_.listMenu;
  menu.addSeparator();
  // A menu of their own, so that their access keys keep clear of the list's.
  QMenu* saving = menu.addMenu(J("オフライン(&F)"));
  AddCommand(*saving, OfflineCommand::kToggleSelected, [&offline] { offline.ToggleSelected(); });
  AddCommand(*saving, OfflineCommand::kScrapSelected, [&offline] { offline.ScrapSelected(); });
  // The enclosure commands go into the list menu itself, outside the submenu, and ask for the
  // focused headline each time.
  AddEnclosureCommands(menu, parts_.focusedItem);
}

// The enclosure's commands, for the headline `item` gives when the menu opens: to Podhall
// when it is installed, else to the desktop's application for the file; disabled when the
// headline has no enclosure.
void OfflineMenu::AddEnclosureCommands(QMenu& menu, const std::function<store::TSiteRecord*()>& item) {
  shell::MediaCommands& media = parts_.media;
  menu.addSeparator();
  QAction* podhall = menu.addAction(J(shell::kHandToPodhallCaption));
  podhall->setStatusTip(J("添付ファイルをPodhallに渡して再生します"));
  QAction* open = menu.addAction(J(shell::kOpenEnclosureCaption));
  open->setStatusTip(J("添付ファイルをデスクトップの既定のアプリケーションで開きます"));
  // The headline is asked for again on the click, not taken from when the menu opened; with none,
  // the click does nothing.
  connect(podhall, &QAction::triggered, this, [&media, item] {
    if (const store::TSiteRecord* target = item()) media.HandToPodhall(*target);
  });
  connect(open, &QAction::triggered, this, [&media, item] {
    if (const store::TSiteRecord* target = item()) media.OpenEnclosure(*target);
  });
  // Each call adds one more handler to this menu's aboutToShow, one per set of enclosure commands.
  connect(&menu, &QMenu::aboutToShow, this, [&media, item, podhall, open] {
    const store::TSiteRecord* target = item();
    const bool enclosure = target != nullptr && !shell::MediaCommands::EnclosureAddress(*target).empty();
    const bool installed = media.PodhallInstalled();
    // Exactly one of the two is shown; both are disabled when there is no headline or its
    // enclosure address is empty.
    podhall->setVisible(installed);
    open->setVisible(!installed);
    podhall->setEnabled(enclosure);
    open->setEnabled(enclosure);
  });
}

void OfflineMenu::FillOptionMenu(QMenu& menu, store::TSiteRecord* item) {
  using shell::OfflineCommand;
  shell::OfflineCommands& offline = parts_.offline;
  // The item counts only while it is still on the page, so the enclosure commands are disabled
  // once it is gone.
  AddEnclosureCommands(menu, [&offline, item] { return offline.OnPage(item) ? item : nullptr; });
  menu.addSeparator();
  AddCommand(menu, OfflineCommand::kScrapOptionItem, [&offline, item] { offline.ScrapOptionItem(item); });
  QAction* copy =
      AddCommand(menu, OfflineCommand::kToggleOptionItem, [&offline, item] { offline.ToggleOptionItem(item); });
  copy->setCheckable(true);
  // The check mark shows whether a copy existed when the menu was filled; it is not refreshed
  // afterwards.
  copy->setChecked(offline.OptionItemHasCopy(item));
}

}  // namespace ui
