// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "app/main/UpdateAssembly.h"
#include "app/registration/AddChannelDialog.h"
#include "app/registration/ChannelProperties.h"
#include "app/registration/ChannelRegistrar.h"
#include "app/registration/PatternPreview.h"
#include "app/registration/RegistrationWindow.h"
#include "app/session/DataSession.h"
#include "app/sync/SyncCommands.h"
#include "fetch/UpdateScheduler.h"
#include "present/HeadlineList.h"
#include "shell/tabs/BrowserTabs.h"
#include "store/SearchCountControl.h"

namespace app {

// Registering channels in the window, wired once: the registration dialog over the
// registrar, what registration shows, the channels' property panel and the previews of
// HTML-to-feed patterns for both.
class RegistrationAssembly {
 public:
  struct Parts {
    platform::EventLoop& Loop;
    DataSession& Session;
    formats::DocumentSource& Web;
    fetch::UpdateRunView& Run;
    present::HeadlineView& ListView;
    const platform::UiLock& Lock;
    UpdateAssembly& Update;
    SyncCommands& Sync;
    store::SearchCountControl& SearchCount;
    present::HeadlineList& List;
    shell::BrowserTabs& Tabs;
    fetch::UpdateScheduler& Scheduler;
    // A registration changed the items of the selected node.
    std::function<void()> ItemsChanged;
  };

  explicit RegistrationAssembly(const Parts& parts);
  RegistrationAssembly(const RegistrationAssembly&) = delete;
  RegistrationAssembly& operator=(const RegistrationAssembly&) = delete;

  // The window supplies the registration form and the rest of what the dialog needs of
  // it; without it no dialog opens.
  void SetHost(AddChannelHost* host) { host_ = host; }
  // The dialog for `address` with `node` as the target (none: the root). True when a
  // channel was registered.
  bool Run(const std::string& address, store::TTreeNodeExt* node, bool bloglinesMode = false, bool keywordMode = false);
  // The dialog for an address (a "feed:" link, a feed the page announced): registered
  // under the root.
  bool AddChannel(const std::string& address) { return Run(address, nullptr); }
  // The add command: the dialog with the first feed the active tab found, registering
  // next to the selected node.
  bool AddChannelCommand();
  // Text or a file dropped on the tree over `node`: the dialog with that address. Only
  // drops on the user's tree count. `file` is a file name; an Internet shortcut gives the
  // address it points to.
  bool DropOnTree(const std::string& dropped, bool file, store::TTreeNodeExt* node);

  // A preview of an HTML-to-feed pattern for the registration dialog or the property
  // panel: it reads pages with the current network settings and the data folder's list
  // of sites whose pages are cleaned first.
  std::unique_ptr<PatternPreview> MakePatternPreview();

  ChannelProperties& Properties() { return properties_; }

 private:
  Parts parts_;
  RegistrationWindow window_;
  ChannelRegistrar registrar_;
  ChannelProperties properties_;
  AddChannelHost* host_ = nullptr;
};

}  // namespace app
