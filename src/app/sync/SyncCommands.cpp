// SPDX-License-Identifier: MIT
#include "app/sync/SyncCommands.h"

#include "app/startup/DesktopLink.h"
#include "app/sync/FtpSyncSetup.h"
#include "store/TSiteList.h"
#include "text/Literal.h"

namespace app {

namespace {

// The window's synchronisation: the panel hears of a reset, the transfers before a run and
// at the save run in the background, and the whole tree is published when
// synchronisation is turned on.
syncing::FtpSyncServices WindowServices(platform::EventLoop& loop, DataSession& session, syncing::SyncPanel& panel) {
  // Starts from the services shared with plover-cli and adds what only the window has. The lambdas
  // capture the panel and the session by reference, so both must outlive the FtpSync that keeps
  // these services.
  syncing::FtpSyncServices services = FtpSyncServicesFor(session, session.Dialogs());
  services.ListReset = [&panel] { panel.FtpListReset(); };
  services.Loop = &loop;
  services.Subscriptions = [&session] { return session.Tree().RootNode(); };
  return services;
}

}  // namespace

// Members are initialised in declaration order, so ftp_ is built before panel_, and panel_ can be
// handed the finished ftp_ and *this as its host. Until then, ftp_'s ListReset only holds a
// reference to panel_; it reaches the panel when it is called later.
SyncCommands::SyncCommands(platform::EventLoop& loop, DataSession& session, formats::DocumentSource& web)
    : session_(session),
      ftp_(WindowServices(loop, session, panel_)),
      panel_(syncing::SyncPanel::Services{session.Settings(), session.Store(), session.Dialogs(), web, session.Xml(),
                                          ftp_, *this}) {}

// Copies the five fields the registration form presets. Any other field of the row's registration
// is not carried over.
RegistrationPreset SyncCommands::PresetOf(const syncing::RowRegistration& registration) {
  RegistrationPreset preset;
  preset.address = registration.address;
  preset.htmlRss = registration.htmlRss;
  preset.title = registration.title;
  preset.site = registration.site;
  preset.other = registration.other;
  return preset;
}

// preset_ is set only for the duration of the Register hook, so the dialog that opens can pick it
// up through TakePreset. It is reset afterwards so that a preset the dialog did not take cannot
// leak into a later registration. Without a Register hook, nothing is registered and the result is
// false.
bool SyncCommands::RegisterRow(const syncing::RowRegistration& registration) {
  if (!hooks_.Register) return false;
  preset_ = PresetOf(registration);
  const bool registered = hooks_.Register(registration.address, false);
  preset_.reset();
  return registered;
}

// Opens the registration in account-list mode with no row preset. The result is false when there
// is no Register hook.
bool SyncCommands::ImportAccountList(const std::string& listAddress) {
  return hooks_.Register && hooks_.Register(listAddress, true);
}

// When no row is selected, any earlier preset is cleared, so a drag never carries a stale row.
// Otherwise the preset stays until EndRowDrag or TakePreset.
void SyncCommands::BeginRowDrag() {
  const std::optional<syncing::RowRegistration> registration = panel_.SelectedRegistration();
  if (registration) {
    preset_ = PresetOf(*registration);
  } else {
    preset_.reset();
  }
}

// The preset can be taken only once. A moved-from optional still holds a value, so the reset is
// what makes a second call return nullopt.
std::optional<RegistrationPreset> SyncCommands::TakePreset() {
  std::optional<RegistrationPreset> preset = std::move(preset_);
  preset_.reset();
  return preset;
}

// The panel is told the channel's rdfurl. A null channel, or one without site data, sends an empty
// address instead.
void SyncCommands::Registered(const store::TTreeNodeExt* channel) {
  const store::TSiteList* list = channel != nullptr ? channel->Data() : nullptr;
  panel_.ChannelRegistered(list != nullptr ? list->Site.rdfurl : std::string());
}

void SyncCommands::OpenAddress(const std::string& address, bool newTab) {
  if (hooks_.OpenAddress) hooks_.OpenAddress(address, newTab);
}

// On failure, the user is shown an error box here, so the caller only needs the false result.
bool SyncCommands::CreateDesktopShortcut(const std::string& name, const std::string& address) {
  if (CreateDesktopLink(DesktopFolder(), name, address)) return true;
  session_.Dialogs().ShowMessageBox(text::J("デスクトップにショートカットを作成できませんでした。"),
                                    platform::MessageType::kError);
  return false;
}

void SyncCommands::DeleteChannel(store::TTreeNodeExt* node) {
  if (hooks_.DeleteChannel) hooks_.DeleteChannel(node);
}

// Acts only on channel nodes that have data. The account service's page for the channel is
// preferred; the SiteAddress hook is the fallback. Nothing opens when both give an empty address.
void SyncCommands::TreeDoubleClick(const store::TTreeNodeExt* node) {
  if (node == nullptr || node->Data() == nullptr || !store::IsChannelKind(node->Kind())) return;
  std::string address = panel_.AccountPageOf(node);
  if (address.empty() && hooks_.SiteAddress) address = hooks_.SiteAddress(node);
  if (!address.empty()) OpenAddress(address, false);
}

}  // namespace app
