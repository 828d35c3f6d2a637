// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/settings/SettingsDialogView.h"

class QAction;
class QMainWindow;
class QWebEngineProfile;

namespace app {
class DataSession;
class SettingsAssembly;
class SettingsEffects;
}  // namespace app
namespace shell {
class BrowserTabs;
}

namespace ui {

class BrowserEngine;
class BrowserPane;
class ChannelTreePane;
class SetForm;

// The settings dialog from the window: the menu "機能(&N)" with "設定(&E)..." and the
// log-on start entry, the toolbar button "設定" (ToolBar_Setup), and the window's part of
// what the dialog's OK applies.
class SettingsCommands : public QObject, public app::SettingsWindow {
  Q_OBJECT

 public:
  struct Parts {
    QMainWindow& window;
    app::DataSession& session;
    shell::BrowserTabs& tabs;
    ChannelTreePane& tree;
    // What the settings change in the window, applied as a whole after OK.
    app::SettingsEffects& effects;
    BrowserPane& browser;
    BrowserEngine& engine;  // its profile once the dialog asks for it
  };

  SettingsCommands(app::SettingsAssembly& settings, Parts parts);

  // "設定(&E)..." (Mn_EnvClick), also the toolbar's "設定" (Tb_Env).
  QAction& SettingsAction() const { return *settingsAction_; }
  // Tests see each dialog before it is shown.
  void SetFormCreated(std::function<void(SetForm&)> created) { formCreated_ = std::move(created); }

  // app::SettingsWindow
  void EndLabelEdit() override;
  std::unique_ptr<app::SettingsDialogView> CreateSettingsView(app::SettingsDialog& dialog) override;
  bool ActiveViewShowsPage() const override;
  void ApplySettings(app::ListStartLayout listLayout, app::TreeBoldRefresh refreshBold) override;
  void ApplyInternetOptions() override;

 private:
  Parts parts_;
  QAction* settingsAction_ = nullptr;
  std::function<void(SetForm&)> formCreated_;
};

}  // namespace ui
