// SPDX-License-Identifier: MIT
#include "app/registration/RegistrationAssembly.h"

#include "app/registration/ChannelFormRules.h"
#include "platform/Ascii.h"

namespace app {

// The registrar gets window_ as its registration view, and the synchronisation list's Ftp() serves
// as both its pre-run step and its sync marks.
RegistrationAssembly::RegistrationAssembly(const Parts& parts)
    : parts_(parts),
      window_(parts.Run, parts.ListView),
      registrar_(parts.Session, RegistrarParts{parts.Session.Dialogs(), parts.Web, window_, &parts.Update.Html(),
                                               &parts.Update.Media(), &parts.Update.HandOver(), &parts.Sync.Ftp(),
                                               &parts.Sync.Ftp(), parts.ItemsChanged}),
      properties_(parts.Session.Settings(), parts.Session.Store(), parts.Session.Dialogs(), parts.Session.Xml(),
                  parts.Web) {}

bool RegistrationAssembly::Run(const std::string& address, store::TTreeNodeExt* node, bool bloglinesMode,
                               bool keywordMode) {
  // Without a host no dialog can be shown, so nothing is registered.
  if (host_ == nullptr) return false;
  DataSession& session = parts_.Session;
  AddChannelServices services{session.Settings(), session.Store(), session.Dialogs(), registrar_.Registration(),
                              parts_.SearchCount, *host_,          parts_.Lock};
  UpdateAssembly& update = parts_.Update;
  fetch::UpdateScheduler& scheduler = parts_.Scheduler;
  shell::BrowserTabs& tabs = parts_.Tabs;
  // The callbacks capture the parts by reference, so they ask for the offline state, found feeds
  // and Podhall's presence when the dialog needs them, not when the services are built.
  services.CheckOffline = [&update](bool ask) { return update.Run().CheckOffline(ask); };
  services.PeriodicTimer = [&scheduler](bool enable) { scheduler.SetPeriodicTimer(enable); };
  services.FoundFeeds = [&tabs] { return tabs.ActiveFoundFeeds(); };
  services.PodhallInstalled = [&update] { return update.HandOver().PodhallInstalled(); };
  services.Presets = &parts_.Sync;
  const bool registered = AddChannelDialog(services).Run(address, node, bloglinesMode, keywordMode);
  // After a successful registration the synchronisation list is told of the first channel
  // registered.
  if (registered) parts_.Sync.Registered(registrar_.Registration().FirstChannel());
  return registered;
}

bool RegistrationAssembly::AddChannelCommand() {
  // The address is the active tab's first found feed that is not a separator; with none, it stays
  // empty.
  std::string first;
  for (const std::string& feed : parts_.Tabs.ActiveFoundFeeds()) {
    if (feed != shell::kFoundFeedSeparator) {
      first = feed;
      break;
    }
  }
  return Run(first, parts_.Run.SelectedNode());
}

bool RegistrationAssembly::DropOnTree(const std::string& dropped, bool file, store::TTreeNodeExt* node) {
  store::TTreeNodeExt* root = parts_.Session.Tree().RootNode();
  if (node == nullptr || !node->IsSameOrBelow(root)) return false;
  // The dropped text is cut at its first NUL, so "a\0b" becomes "a"; text without a NUL is kept
  // whole.
  std::string address = dropped.substr(0, dropped.find('\0'));
  if (file && platform::EndsWithAsciiNoCase(address, ".url")) {
    // An unreadable shortcut, or one with no URL line, leaves the file path itself as the address.
    if (std::optional<std::string> target = ReadInternetShortcut(address)) address = *target;
  }
  // The dialog is run with the run window's selected node. After a registration the list shows the
  // selected node again, so the new items appear.
  if (!Run(address, parts_.Run.SelectedNode())) return false;
  parts_.List.ShowNode(parts_.List.SelectedNode(), true);
  return true;
}

std::unique_ptr<PatternPreview> RegistrationAssembly::MakePatternPreview() {
  // Each preview gets its own page reads, using the settings as they are at each read, and a copy
  // of the update's exception list.
  return std::make_unique<PatternPreview>(parts_.Loop, HttpPageFetch(parts_.Session.Settings()),
                                          parts_.Update.Exceptions());
}

}  // namespace app
