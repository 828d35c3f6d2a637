// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>

#include "app/main/MainController.h"
#include "app/main/ShellCommands.h"
#include "shell/favourites/Favourites.h"
#include "shell/keys/KeyTables.h"

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;

namespace ui {

class BrowserPane;
class ChannelTreeView;
class FavouritesMenu;
class FindBar;
class GestureFilter;
class HeadlineListView;
class KeyRouter;
class ReaderControls;
class SidePane;
class WindowCommandTarget;

// The keyboard and mouse of the main window and the favourites: the key router over the
// key tables, the gestures of the browser views, the find bar, the focus holder, the
// favourites panel and menu, and the menu commands of the page and the panels. The main
// window makes it once its bars exist.
class ShellControls : public QObject {
  Q_OBJECT

 public:
  struct Widgets {
    BrowserPane& browser;
    ChannelTreeView& tree;
    HeadlineListView& list;
    SidePane& side;
    QComboBox& addressBox;
    QComboBox& keywordBox;
    QComboBox& readFilterBox;
    QComboBox& dateFilterBox;
  };

  // The commands are made by `controller` over the parts it handed the window.
  ShellControls(QMainWindow& window, app::DataSession& session, app::MainController& controller,
                const app::MainParts& parts, Widgets widgets);
  ~ShellControls() override;

  shell::Favourites& Favourites() { return *favourites_; }
  app::ShellCommands& Commands() { return *commands_; }
  WindowCommandTarget& Target() { return *target_; }
  KeyRouter& Router() { return *router_; }
  FindBar& Find() { return *findBar_; }
  QWidget& FocusHolder() { return *focusHolder_; }
  QLabel& GestureStatus() { return *gestureStatus_; }
  FavouritesMenu& FavouritesMenuBar() { return *favouritesMenu_; }
  ReaderControls& Reader() { return *reader_; }

 private:
  void BuildMenuCommands();
  // The menu command's action, running its shell command; in `menu`, else only the window's.
  QAction* AddCommand(QMenu* menu, shell::MenuCommand id);

  QMainWindow& window_;
  app::DataSession& session_;
  present::Styles& styles_;
  Widgets w_;
  QWidget* focusHolder_ = nullptr;
  FindBar* findBar_ = nullptr;
  QLabel* gestureStatus_ = nullptr;
  std::unique_ptr<shell::Favourites> favourites_;
  WindowCommandTarget* target_ = nullptr;
  std::unique_ptr<app::ShellCommands> commands_;
  KeyRouter* router_ = nullptr;
  GestureFilter* gestures_ = nullptr;
  FavouritesMenu* favouritesMenu_ = nullptr;
  ReaderControls* reader_ = nullptr;
};

}  // namespace ui
