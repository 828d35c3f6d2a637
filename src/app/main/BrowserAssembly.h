// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "app/main/SiteIconUpkeep.h"
#include "platform/Dialogs.h"
#include "platform/EventLoop.h"
#include "platform/Process.h"
#include "settings/Settings.h"
#include "shell/navigation/SummaryDisplay.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tabs/BrowsingHistory.h"
#include "shell/tools/DesktopOpener.h"
#include "shell/tools/OtherBrowser.h"
#include "store/ChannelTree.h"

namespace app {

// The folders where a program named without a folder is looked for (PATH).
std::string ProgramSearchPath();

// The browser side of the window, wired once: the tabs with the offline copies they look
// up and the pages they showed (history.txt, read when the assembly is made), the summary
// page's way into the tabs, the other browser and the desktop's opener, and the site
// icons of the tree and the tabs.
class BrowserAssembly {
 public:
  struct Parts {
    settings::Settings& Settings;
    platform::EventLoop& Loop;
    platform::Dialogs& Dialogs;
    store::TChannelTree& Tree;
    std::string DataFolder;
    shell::BrowserTabsView& View;
    shell::BrowserTabsHost& Host;
    shell::SummaryPageServer& PageServer;
    // The commands of the headline pages; the tabs only keep the reference while the
    // commands are made after them.
    shell::PageCommands& Commands;
    platform::ProcessLauncher& Launcher;
    // The user browsed in a tab.
    std::function<void()> BrowsingActivity;
  };

  explicit BrowserAssembly(const Parts& parts);
  BrowserAssembly(const BrowserAssembly&) = delete;
  BrowserAssembly& operator=(const BrowserAssembly&) = delete;

  shell::BrowserTabs& Tabs() { return tabs_; }
  shell::BrowsingHistory& History() { return history_; }
  shell::SummaryDisplay& Display() { return display_; }
  shell::OtherBrowser& OtherBrowser() { return otherBrowser_; }
  shell::DesktopOpener& Desktop() { return desktop_; }
  SiteIconUpkeep& SiteIcons() { return siteIcons_; }

 private:
  shell::OtherBrowser otherBrowser_;
  shell::DesktopOpener desktop_;
  shell::OfflineCopies offlineCopies_;
  // Before the tabs, which report to it, so that it outlives them.
  shell::BrowsingHistory history_;
  shell::BrowserTabs tabs_;
  shell::SummaryDisplay display_;
  SiteIconUpkeep siteIcons_;
};

}  // namespace app
