// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/registration/ChannelFormRules.h"
#include "app/session/DataSession.h"
#include "formats/feeds/DocumentSource.h"
#include "platform/EventLoop.h"
#include "store/TTreeNodeExt.h"
#include "sync/FtpSync.h"
#include "sync/SyncPanel.h"

namespace app {

// What the synchronisation's commands ask of the window's other parts.
struct SyncHooks {
  // The registration dialog for `address` (the account's whole list in its own mode); true
  // when something was registered.
  std::function<bool(const std::string& address, bool accountListMode)> Register;
  std::function<void(const std::string& address, bool newTab)> OpenAddress;
  // Deletes a channel the way the tree's deletion does.
  std::function<void(store::TTreeNodeExt* node)> DeleteChannel;
  // The channel's own site, as every "open the site" command opens it.
  std::function<std::string(const store::TTreeNodeExt* node)> SiteAddress;
};

// The synchronisation of the desktop program: the list of this run with its pre-run step,
// marks and save, and the panel beside the tree with the registration presets of its rows
// and the double click on the tree. The window's panel view and its parts' hooks are
// handed in once they exist.
class SyncCommands : public syncing::SyncPanelHost, public RegistrationPresetSource {
 public:
  // The list's transfers run in the background and report through `loop`.
  SyncCommands(platform::EventLoop& loop, DataSession& session, formats::DocumentSource& web);
  SyncCommands(const SyncCommands&) = delete;
  SyncCommands& operator=(const SyncCommands&) = delete;

  void SetHooks(SyncHooks hooks) { hooks_ = std::move(hooks); }
  syncing::FtpSync& Ftp() { return ftp_; }
  syncing::SyncPanel& Panel() { return panel_; }

  // A channel was registered by the dialog (from the panel or not): the panel marks it.
  void Registered(const store::TTreeNodeExt* channel);
  // The double click on a node of the tree: a channel's page at the account service or
  // its own site, in the current tab.
  void TreeDoubleClick(const store::TTreeNodeExt* node);
  // A row dragged onto the tree carries its registration preset until the drag ends.
  void BeginRowDrag();
  void EndRowDrag() { preset_.reset(); }

  // syncing::SyncPanelHost
  bool RegisterRow(const syncing::RowRegistration& registration) override;
  bool ImportAccountList(const std::string& listAddress) override;
  void OpenAddress(const std::string& address, bool newTab) override;
  bool CreateDesktopShortcut(const std::string& name, const std::string& address) override;
  void DeleteChannel(store::TTreeNodeExt* node) override;
  void RefreshChannelIcons() override {}

  // RegistrationPresetSource
  std::optional<RegistrationPreset> TakePreset() override;

 private:
  static RegistrationPreset PresetOf(const syncing::RowRegistration& registration);

  DataSession& session_;
  SyncHooks hooks_;
  syncing::FtpSync ftp_;
  syncing::SyncPanel panel_;
  std::optional<RegistrationPreset> preset_;
};

}  // namespace app
