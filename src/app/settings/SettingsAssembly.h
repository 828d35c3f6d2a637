// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "app/main/WebTools.h"
#include "app/session/DataSession.h"
#include "app/settings/SettingsBridge.h"
#include "app/settings/SettingsDialogView.h"
#include "app/startup/StartupRegistration.h"
#include "formats/html/HtmlExceptionList.h"
#include "platform/UiLock.h"
#include "settings/SaveAllHost.h"

namespace app {

// The settings' wiring of the window: the settings dialog with the window's part and the
// program's part of what it applies, the save of all settings (the window's layout and the
// custom lists with them) and the log-on start entry.
class SettingsAssembly {
 public:
  struct Parts {
    DataSession& Session;
    const platform::UiLock& Lock;
    formats::HtmlExceptionList& Exceptions;
    SyncCommands& Sync;
    settings::SaveAllHost& Layout;
    WebTools& Tools;
    // Where the program runs from (empty: the running program's folder).
    std::string ProgramFolder;
  };

  SettingsAssembly(Parts parts, SettingsBridge::Parts program);
  SettingsAssembly(const SettingsAssembly&) = delete;
  SettingsAssembly& operator=(const SettingsAssembly&) = delete;

  // The window supplies its dialog and its own part of what the dialog's OK applies;
  // without it no dialog opens.
  void SetWindow(SettingsWindow* window) { window_ = window; }
  // Mn_EnvClick: true when the dialog closed with OK.
  bool Open();
  // "スタートアップに登録/解除".
  void ToggleStartup();
  // Writes plover.ini with the window's layout and the custom lists.
  void SaveAll();

 private:
  StartupEntry MakeStartupEntry() const;

  Parts parts_;
  SettingsBridge program_;
  SettingsWindow* window_ = nullptr;
  bool open_ = false;
};

}  // namespace app
