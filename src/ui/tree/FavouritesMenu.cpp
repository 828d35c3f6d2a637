// SPDX-License-Identifier: MIT
#include "ui/tree/FavouritesMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "text/Literal.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtText.h"

namespace ui {

FavouritesMenu::FavouritesMenu(QObject* owner, QMainWindow& window, shell::Favourites& favourites,
                               platform::Dialogs& dialogs, std::function<void(shell::ShellCommand)> run,
                               std::vector<platform::BookmarkSource> sources)
    : QObject(owner), favourites_(favourites), dialogs_(dialogs), sources_(std::move(sources)) {
  // The menu is made on the window's menu bar. The items added before the separator stay fixed,
  // and the favourites after it are rebuilt.
  menu_ = window.menuBar()->addMenu(J("お気に入り(&A)"));
  menu_->setObjectName(QStringLiteral("Mn_Favorites"));
  QAction* add = menu_->addAction(J("お気に入りに追加(&A)..."));
  add->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kAddFavourite));
  // `run` is copied into each lambda, so these items still reach the shell through it after the
  // constructor has returned.
  connect(add, &QAction::triggered, this, [run] { run(shell::ShellCommand::kAddFavourite); });
  QAction* organise = menu_->addAction(J("お気に入りの整理(&O)..."));
  organise->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kOrganiseFavourites));
  connect(organise, &QAction::triggered, this, [run] { run(shell::ShellCommand::kOrganiseFavourites); });
  // Only the browsers that are there are offered.
  if (!sources_.empty()) {
    QMenu* import = menu_->addMenu(J("ブラウザからお気に入りを取り込む"));
    for (size_t i = 0; i < sources_.size(); ++i) {
      const platform::BookmarkSource& source = sources_[i];
      // Each entry is captioned "browser (profile)", so two profiles of the same browser can be
      // told apart in the submenu.
      QAction* entry = import->addAction(QString::fromStdString(source.browser + " (" + source.profile + ")"));
      // The lambda captures the index, not a reference. It looks the source up in sources_, which
      // is set only in the constructor, so every trigger finds the same source.
      connect(entry, &QAction::triggered, this, [this, i] { Import(sources_[i]); });
    }
  }
  menu_->addSeparator();
  // This counts every action up to and including the separator, and Fill keeps these. Example:
  // add, organise, the import submenu and the separator give 4; without browsers it is 3.
  fixedEntries_ = static_cast<int>(menu_->actions().size());
  // The menu is filled each time it opens, so it always shows the favourites as the controller
  // holds them at that moment.
  connect(menu_, &QMenu::aboutToShow, this, &FavouritesMenu::Fill);
}

void FavouritesMenu::Fill() {
  const QList<QAction*> actions = menu_->actions();
  // Actions from fixedEntries_ on are the favourites of the last opening. They are deleted with
  // deleteLater, since Fill runs from the menu's own aboutToShow signal.
  for (int i = fixedEntries_; i < actions.size(); ++i) {
    menu_->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  AddEntries(*menu_, favourites_.Menu());
}

void FavouritesMenu::AddEntries(QMenu& menu, const std::vector<shell::FavouriteMenuEntry>& entries) {
  for (const shell::FavouriteMenuEntry& entry : entries) {
    // An entry with children becomes a submenu with the folder icon and is filled recursively. An
    // entry without children becomes a plain action, whatever it stands for.
    if (!entry.children.empty()) {
      QMenu* sub = menu.addMenu(menu.style()->standardIcon(QStyle::SP_DirIcon), ToQString(entry.caption));
      AddEntries(*sub, entry.children);
      continue;
    }
    QAction* action = menu.addAction(ToQString(entry.caption));
    // The action is disabled when the entry is marked so or carries no node, so the lambda below
    // is not triggered with a null node from the menu.
    action->setEnabled(entry.enabled && entry.node != nullptr);
    const shell::FavouriteNode* node = entry.node;
    connect(action, &QAction::triggered, this, [this, node] { favourites_.Open(node); });
  }
}

void FavouritesMenu::Import(const platform::BookmarkSource& source) {
  const std::optional<platform::Bookmark> bookmarks = platform::ReadBookmarks(source);
  if (!bookmarks) {
    dialogs_.ShowMessageBox(text::J("ブックマークを読み込めませんでした。"), platform::MessageType::kError);
    return;
  }
  // This counts the sources of the same browser, the chosen one included. Example: two profiles of
  // one browser give "browser (profile)"; a browser found once is named alone.
  size_t sameBrowser = 0;
  for (const platform::BookmarkSource& other : sources_) sameBrowser += other.browser == source.browser ? 1 : 0;
  const std::string name = sameBrowser > 1 ? source.browser + " (" + source.profile + ")" : source.browser;
  const int count = favourites_.ImportBookmarks(*bookmarks, name);
  std::string cp932Name;
  // The folder name is converted to CP932 before it is joined into the message, with unmappable
  // characters written as character references.
  platform::Utf8ToCp932(name, platform::Unmappable::kCharRef, cp932Name);
  dialogs_.ShowMessageBox(text::J("「") + cp932Name + text::J("」に ") + std::to_string(count) +
                              text::J(" 件のお気に入りを取り込みました。"),
                          platform::MessageType::kInformation);
}

}  // namespace ui
