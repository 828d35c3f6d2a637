// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "app/main/WebTools.h"

class QAction;
class QMainWindow;
class QMenu;

namespace ui {

// The menu "機能(&N)" with the web service commands (two bookmarking services and mail,
// then "検索エンジンリストをリセット(&L)..."), and the same commands in the option menu of a
// headline page. The synchronisation panel adds its "&Bloglines" submenu to the same menu.
class WebServiceMenu : public QObject {
  Q_OBJECT

 public:
  WebServiceMenu(QMainWindow& window, app::WebTools& tools, const settings::Settings& settings);

  QMenu& Menu() const { return *menu_; }
  // Appends the commands for the option item `item` to a headline's option menu.
  void AddToOptionMenu(QMenu& menu, store::TSiteRecord* item);

 private:
  QAction* AddCommand(QMenu& menu, shell::WebService service, store::TSiteRecord* item);
  void ShowState();

  QMainWindow& window_;
  app::WebTools& tools_;
  const settings::Settings& settings_;
  QMenu* menu_ = nullptr;  // Mn_Commands
  QAction* hatena_ = nullptr;
  QAction* delicious_ = nullptr;
  QAction* mail_ = nullptr;
};

}  // namespace ui
