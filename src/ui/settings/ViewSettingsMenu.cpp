// SPDX-License-Identifier: MIT
#include "ui/settings/ViewSettingsMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/session/DataSession.h"
#include "app/settings/SettingsEffects.h"
#include "app/settings/ViewStateCommands.h"
#include "ui/qt/QtText.h"

namespace ui {

// Each caption is cut at its first "(&" before comparing, so "表示(&V)" matches "表示"; a caption
// without "(&" is compared whole. Actions without a submenu are skipped, and the first match is
// returned.
QMenu* MenuBarMenu(const QMainWindow& window, const QString& caption) {
  for (QAction* action : window.menuBar()->actions()) {
    QString text = action->text();
    const qsizetype key = text.indexOf(QStringLiteral("(&"));
    if (key >= 0) text.truncate(key);
    if (action->menu() != nullptr && text == caption) return action->menu();
  }
  return nullptr;
}

ViewSettingsMenu::ViewSettingsMenu(QMainWindow& window, app::DataSession& session, app::SettingsEffects& effects)
    : QObject(&window), session_(session), effects_(effects) {
  // Uses the window's existing view menu or appends one. The separator sets these commands apart
  // from what the menu already holds.
  QMenu* view = MenuBarMenu(window, J("表示"));
  if (view == nullptr) view = window.menuBar()->addMenu(J("表示(&V)"));
  view->addSeparator();

  QMenu* saving = view->addMenu(J("ソート/フィルタの保存(&S)"));
  // The group makes the two entries exclusive, so checking one unchecks the other.
  auto* group = new QActionGroup(saving);
  QAction* automatic = saving->addAction(J("ソート/フィルタは自動"));
  QAction* pinned = saving->addAction(J("現在の状態を保存"));
  for (QAction* action : {automatic, pinned}) {
    action->setCheckable(true);
    group->addAction(action);
  }
  // Choosing an entry changes the session. The check marks are set again from the settings each
  // time the submenu opens, so they show the stored state.
  connect(automatic, &QAction::triggered, this, [this] { app::MakeViewStateAutomatic(session_); });
  connect(pinned, &QAction::triggered, this, [this] { app::PinCurrentViewState(session_); });
  // The menu shows how the view in front keeps its state.
  connect(saving, &QMenu::aboutToShow, this, [this, automatic, pinned] {
    const bool isPinned = app::ViewStatePinned(session_.Settings());
    pinned->setChecked(isPinned);
    automatic->setChecked(!isPinned);
  });

  lockToolbars_ = view->addAction(J("ツールバーを固定する(&B)"));
  lockToolbars_->setCheckable(true);
  connect(lockToolbars_, &QAction::triggered, this, [this](bool locked) { effects_.SetToolbarsLocked(locked); });
  // The lock entry is also set from effects_ each time the view menu opens, so a lock changed
  // elsewhere shows here.
  connect(view, &QMenu::aboutToShow, this, [this] { lockToolbars_->setChecked(effects_.ToolbarsLocked()); });

  themes_ = view->addMenu(J("テーマ(&E)"));
  connect(themes_, &QMenu::aboutToShow, this, [this] { ShowThemes(); });
}

// The menu is rebuilt on each opening: old actions are cleared and the old group deleted before a
// new group is made. The entries therefore follow ThemeNames every time, and the entry equal to
// CurrentTheme is the one checked.
void ViewSettingsMenu::ShowThemes() {
  themes_->clear();
  delete themeGroup_;
  themeGroup_ = new QActionGroup(themes_);
  const std::string current = effects_.CurrentTheme();
  for (const std::string& name : effects_.ThemeNames()) {
    QAction* action = themes_->addAction(ToQString(name));
    action->setCheckable(true);
    action->setChecked(name == current);
    themeGroup_->addAction(action);
    // The name is captured by value, so each action chooses its own theme after the loop has moved
    // on.
    connect(action, &QAction::triggered, this, [this, name] { effects_.ChooseTheme(name); });
  }
}

}  // namespace ui
