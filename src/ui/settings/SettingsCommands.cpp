// SPDX-License-Identifier: MIT
#include "ui/settings/SettingsCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QWebEngineView>

#include "app/settings/SettingsAssembly.h"
#include "app/settings/SettingsEffects.h"
#include "shell/tabs/BrowserTabs.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/qt/QtText.h"
#include "ui/settings/SetForm.h"
#include "ui/settings/SettingsSideDialogs.h"
#include "ui/settings/ViewSettingsMenu.h"
#include "ui/tree/ChannelTreePane.h"

namespace ui {

SettingsCommands::SettingsCommands(app::SettingsAssembly& settings, Parts parts)
    : QObject(&parts.window), parts_(parts) {
  settings.SetWindow(this);
  // The action belongs to the window, where FindCommand finds it.
  settingsAction_ = new QAction(J("設定(&E)..."), &parts.window);
  settingsAction_->setObjectName(QStringLiteral("Mn_Env"));
  settingsAction_->setIconText(J("設定"));
  connect(settingsAction_, &QAction::triggered, this, [&settings] { settings.Open(); });
  // At the top of "機能(&N)", above the web service commands when they are there.
  QMenu* menu = MenuBarMenu(parts.window, J("機能"));
  if (menu == nullptr) menu = parts.window.menuBar()->addMenu(J("機能(&N)"));
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  menu->insertAction(first, settingsAction_);
  QAction* startup = new QAction(J("スタートアップに登録/解除(&U)"), menu);
  startup->setObjectName(QStringLiteral("Mn_Startup"));
  menu->insertSeparator(first);
  menu->insertAction(first, startup);
  if (first != nullptr) menu->insertSeparator(first);
  connect(startup, &QAction::triggered, this, [&settings] { settings.ToggleStartup(); });

  QToolBar* bar = parts.window.addToolBar(J("設定"));
  bar->setObjectName(QStringLiteral("ToolBar_Setup"));
  bar->addAction(settingsAction_);
  if (QWidget* button = bar->widgetForAction(settingsAction_)) button->setObjectName(QStringLiteral("Tb_Env"));
}

void SettingsCommands::EndLabelEdit() {
  parts_.tree.EndLabelEdit();
}

std::unique_ptr<app::SettingsDialogView> SettingsCommands::CreateSettingsView(app::SettingsDialog& dialog) {
  auto form = std::make_unique<SetForm>(dialog, &parts_.engine.Profile(), &parts_.window);
  if (formCreated_) formCreated_(*form);
  return form;
}

bool SettingsCommands::ActiveViewShowsPage() const {
  const QWebEngineView* view = parts_.browser.ActiveView();
  return view != nullptr && !view->url().isEmpty();
}

void SettingsCommands::ApplySettings(app::ListStartLayout listLayout, app::TreeBoldRefresh refreshBold) {
  // The theme, the tree, the list, the toolbars, the tooltips, the tab row and every
  // view's restrictions and engine options, and the other browser.
  parts_.effects.ApplySettings(listLayout, refreshBold);
}

void SettingsCommands::ApplyInternetOptions() {
  // An engine that has not started yet takes the options when it starts.
  if (parts_.engine.Started()) ApplyEngineOptions(parts_.engine.Profile(), parts_.session.Settings());
  parts_.tabs.ApplySettings();
}

}  // namespace ui
