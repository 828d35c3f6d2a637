// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/EventLoop.h"
#include "settings/Settings.h"
#include "shell/offline/OfflineCopyLookup.h"
#include "shell/pages/PageCommands.h"
#include "shell/tabs/BrowserTabsHost.h"
#include "shell/tabs/BrowserTabsView.h"
#include "shell/tools/OtherBrowser.h"

namespace shell {

// Everything the tab list works with. The application owns each of them.
struct BrowserTabsServices {
  settings::Settings& settings;
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  BrowserTabsView& view;
  BrowserTabsHost& host;
  PageCommands& pageCommands;
  OfflineCopyLookup& offlineCopies;
  OtherBrowser& otherBrowser;
  std::string dataFolder;  // where plover.tab lives
  // Told of the user's browsing in the tabs (the periodic update waits for a quiet spell);
  // empty: nobody listens.
  std::function<void()> browsingActivity = {};
};

}  // namespace shell
