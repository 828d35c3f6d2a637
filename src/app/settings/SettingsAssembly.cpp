// SPDX-License-Identifier: MIT
#include "app/settings/SettingsAssembly.h"

#include <utility>

#include "app/session/DataFolder.h"
#include "app/session/private/EmbeddedFiles.h"
#include "app/settings/SettingsDialog.h"
#include "settings/SaveAll.h"

namespace app {
namespace {

// The built-in screen layout that a layout reset puts back.
std::string_view DefaultLayoutText() {
  const EmbeddedFile* file = FindEmbeddedFile("plover.ini");
  return file != nullptr ? file->Bytes() : std::string_view();
}

}  // namespace

SettingsAssembly::SettingsAssembly(Parts parts, SettingsBridge::Parts program)
    : parts_(std::move(parts)), program_(std::move(program)) {}

void SettingsAssembly::SaveAll() {
  DataSession& session = parts_.Session;
  CustomListsSaver host(parts_.Layout, parts_.Tools);
  settings::SaveAllSettings(session.IniFileName(), session.Settings(), session.SettingsState(), host, session.Dialogs(),
                            DefaultLayoutText());
}

StartupEntry SettingsAssembly::MakeStartupEntry() const {
  const std::string folder = parts_.ProgramFolder.empty() ? RunningProgramFolder() : parts_.ProgramFolder;
  return StartupEntry(ProcessEnvironment(), folder + "plover", parts_.Session.Settings().ProgramTitle);
}

bool SettingsAssembly::Open() {
  // One dialog at a time: the tray's command stays at hand while the dialog is open.
  if (window_ == nullptr || open_) return false;
  open_ = true;
  struct Closed {
    bool& open;
    ~Closed() { open = false; }
  } closed{open_};
  DataSession& session = parts_.Session;
  StartupEntry startup = MakeStartupEntry();
  SettingsDialogServices services{
      session.Settings(),  session.SettingsState(), session.Store(), session.Dialogs(), parts_.Lock,
      parts_.Exceptions,   session.DataFolder(),    *window_,        program_,          &startup,
      ProcessEnvironment()};
  syncing::FtpSync& ftp = parts_.Sync.Ftp();
  const bool syncBefore = ftp.IsFtpSyncConfigured();
  const bool applied = SettingsDialog(services).Mn_EnvClick();
  // Synchronisation turned on: every subscription travels, not only the feeds that
  // answer with something new.
  if (!syncBefore && ftp.IsFtpSyncConfigured()) ftp.PublishAtNextLoad();
  return applied;
}

void SettingsAssembly::ToggleStartup() {
  StartupEntry startup = MakeStartupEntry();
  ToggleStartupRegistration(startup, parts_.Session.Dialogs());
}

}  // namespace app
