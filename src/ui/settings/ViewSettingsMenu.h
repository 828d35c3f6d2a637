// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace app {
class DataSession;
class SettingsEffects;
}  // namespace app

namespace ui {

// The menu bar's menu whose caption, without its access key, is `caption`; nullptr when
// there is none.
QMenu* MenuBarMenu(const QMainWindow& window, const QString& caption);

// The view menu's commands about settings: how the sort and filter state is kept
// ("ソート/フィルタは自動", "現在の状態を保存"), "ツールバーを固定する" and the theme. They are
// added to the menu "表示" of the window.
class ViewSettingsMenu : public QObject {
  Q_OBJECT

 public:
  ViewSettingsMenu(QMainWindow& window, app::DataSession& session, app::SettingsEffects& effects);

  QMenu& ThemeMenu() const { return *themes_; }
  QAction& LockToolbarsAction() const { return *lockToolbars_; }

 private:
  void ShowThemes();

  app::DataSession& session_;
  app::SettingsEffects& effects_;
  QMenu* themes_ = nullptr;
  QActionGroup* themeGroup_ = nullptr;
  QAction* lockToolbars_ = nullptr;
};

}  // namespace ui
