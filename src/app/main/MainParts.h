// SPDX-License-Identifier: MIT
#pragma once

#include "app/main/KeywordBox.h"
#include "app/main/MainWindowView.h"
#include "app/main/OfflineAssembly.h"
#include "app/main/SiteIconUpkeep.h"
#include "app/main/WebTools.h"
#include "app/registration/ChannelProperties.h"
#include "app/registration/RegistrationAssembly.h"
#include "app/settings/SettingsAssembly.h"
#include "app/settings/ViewModes.h"
#include "app/sync/SyncCommands.h"
#include "fetch/ModifierKeys.h"
#include "fetch/UpdateRunView.h"
#include "platform/UiLock.h"
#include "present/HeadlineAssembly.h"
#include "present/HeadlineView.h"
#include "present/Styles.h"
#include "settings/SaveAllHost.h"
#include "shell/navigation/SummaryDisplay.h"
#include "shell/pages/HeadlinePageCommands.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tabs/BrowserTabsHost.h"
#include "shell/tabs/BrowsingHistory.h"
#include "shell/tools/OtherBrowser.h"
#include "store/SearchCountControl.h"
#include "store/TreeEditHost.h"
#include "store/TreeEditor.h"

namespace app {

// The window's parts as the controllers see them. The desktop program implements them
// with its widgets; tests record what they are asked.
struct MainViews {
  MainWindowView& Window;
  fetch::UpdateRunView& Run;
  present::HeadlineView& Headlines;
  shell::BrowserTabsView& Tabs;
  shell::BrowserTabsHost& TabsHost;
  shell::SummaryPageServer& PageServer;
  shell::PageCommandsHost& Commands;
  store::TreeEditHost& TreeHost;
  fetch::ModifierKeys& Keys;
  ViewModeView& Modes;
  settings::SaveAllHost& Layout;
  // Held while an update run or a dialog has the window: the tree editor, the headline
  // list, the update run and the registration dialog all ask this one lock.
  const platform::UiLock& Lock;
};

// The rules the window's widgets work with. The controller hands them to the window once,
// when it has made them: each widget keeps the references it uses for as long as the
// controller lives, instead of reaching through the controller for them.
struct MainParts {
  present::HeadlineAssembly& Headlines;
  shell::BrowserTabs& Tabs;
  present::PageDisplay& Display;
  present::Styles& Styles;
  store::TreeEditor& Editor;
  KeywordBox& Keywords;
  ChannelProperties& Properties;
  store::SearchCountControl& SearchCount;
  shell::OtherBrowser& OtherBrowser;
  SyncCommands& Sync;
  WebTools& Tools;
  shell::BrowsingHistory& History;
  SiteIconUpkeep& SiteIcons;
  OfflineAssembly& Offline;
  RegistrationAssembly& Registration;
  SettingsAssembly& Settings;
};

}  // namespace app
