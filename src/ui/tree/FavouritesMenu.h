// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "platform/BrowserBookmarks.h"
#include "shell/favourites/Favourites.h"
#include "shell/keys/ShellCommand.h"

class QMainWindow;
class QMenu;

namespace platform {
class Dialogs;
}

namespace ui {

// The menu "お気に入り(&A)": adding the page in front, organising the folder, the import
// from the browsers found on this computer, and the favourites themselves, built afresh
// every time the menu opens.
class FavouritesMenu : public QObject {
  Q_OBJECT

 public:
  // `run` runs a command of the shell (add, organise).
  FavouritesMenu(QObject* owner, QMainWindow& window, shell::Favourites& favourites, platform::Dialogs& dialogs,
                 std::function<void(shell::ShellCommand)> run, std::vector<platform::BookmarkSource> sources);

  QMenu& Menu() const { return *menu_; }
  // Imports one browser's bookmarks, with the message that tells how many.
  void Import(const platform::BookmarkSource& source);

 private:
  void Fill();
  void AddEntries(QMenu& menu, const std::vector<shell::FavouriteMenuEntry>& entries);

  shell::Favourites& favourites_;
  platform::Dialogs& dialogs_;
  QMenu* menu_ = nullptr;
  int fixedEntries_ = 0;
  std::vector<platform::BookmarkSource> sources_;
};

}  // namespace ui
