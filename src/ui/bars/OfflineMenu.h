// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

#include "shell/offline/OfflineCommands.h"

class QAction;
class QMainWindow;
class QMenu;

namespace shell {
class MediaCommands;
class OfflineSaver;
}  // namespace shell
namespace store {
struct TSiteRecord;
}

namespace ui {

// The commands of offline copies and scraps: the menu "オフライン(&L)" of the menu bar,
// the selected headlines' commands and their enclosure's in the headline list's context
// menu, and the option item's commands in the option menu of a headline page. Each hands
// the user's choice to the commands below the window.
class OfflineMenu : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    QMainWindow& window;
    shell::OfflineCommands& offline;
    shell::OfflineSaver& saver;
    shell::MediaCommands& media;
    QMenu& listMenu;  // the headline list's context menu
    // The headline the list's focus is on, or nullptr.
    std::function<store::TSiteRecord*()> focusedItem;
  };

  explicit OfflineMenu(Parts parts);

  // Adds the option item's commands to the option menu of a headline page.
  void FillOptionMenu(QMenu& menu, store::TSiteRecord* item);

 private:
  QAction* AddCommand(QMenu& menu, shell::OfflineCommand command, const std::function<void()>& run);
  void BuildMenu();
  void BuildListMenu();
  void AddEnclosureCommands(QMenu& menu, const std::function<store::TSiteRecord*()>& item);

  Parts parts_;
};

}  // namespace ui
