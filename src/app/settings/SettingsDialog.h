// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/DataFolder.h"
#include "app/settings/GestureEditor.h"
#include "app/settings/InternetOptions.h"
#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsDialogView.h"
#include "app/startup/StartupRegistration.h"
#include "app/startup/SystemFacts.h"
#include "formats/html/HtmlExceptionList.h"
#include "platform/Dialogs.h"
#include "platform/UiLock.h"
#include "settings/Settings.h"
#include "settings/SettingsState.h"
#include "store/ChannelStore.h"

namespace app {

// Everything the settings dialog works with, owned by the application.
struct SettingsDialogServices {
  settings::Settings& Settings;
  settings::SettingsState& State;
  store::ChannelStore& Store;
  platform::Dialogs& Dialogs;
  // Held while an update run has the user interface: the dialog does not open then.
  const platform::UiLock& Lock;
  formats::HtmlExceptionList& Exceptions;
  std::string DataFolder;
  SettingsWindow& Window;
  SettingsApply& Apply;
  // The log-on start entry; none: the question after a change of TrayRefreshMode is not
  // asked.
  StartupEntry* Startup = nullptr;
  // Where the proxy button looks for the system's proxy.
  Environment Variables;
};

// The server and port of a proxy as the dialog's fields hold them.
struct ProxyAddress {
  std::string Server;
  std::string Port;  // empty when the setting names none

  bool operator==(const ProxyAddress&) const = default;
};

// The proxy the environment names for the proxy button ("環境変数の設定値を取得"):
// http_proxy (or HTTP_PROXY, https_proxy, HTTPS_PROXY) without its scheme, account and
// path; the host goes to the server, the leading digits after its ":" to the port. None
// when no variable is set.
std::optional<ProxyAddress> ProxyFromEnvironment(const Environment& environment);

// The data compaction "既存データの圧縮": the texts that `supportTags` no longer keeps are
// dropped from every item of every channel (0: descriptions and content, 1: content), and
// an item left without any of them loses its xml:base too. Returns how many items changed.
size_t CompactItemTexts(store::TChannelTree& tree, int supportTags);

// The command "スタートアップに登録/解除": the log-on start entry is written when it is
// missing and removed when it is there, and the user is told which happened.
void ToggleStartupRegistration(StartupEntry& entry, platform::Dialogs& dialogs);

// The settings dialog TSetForm and the command that opens it (Mn_EnvClick). It is modal:
// the controls are filled from the settings, nothing changes while it is open, and on OK
// every value is written back, the window applies them and the settings are saved;
// Cancel changes nothing. Only the data compaction and the engine's options act at once.
class SettingsDialog {
 public:
  explicit SettingsDialog(SettingsDialogServices services);

  // Mn_EnvClick: opens the dialog and carries out the user's choice. True for OK.
  bool Mn_EnvClick();

  // While the dialog is open, its view hands over the user's buttons.
  // OKBtnClick: whether the dialog may close with these values (a value that cannot be
  // stored, named in a message, or a question may keep it open).
  bool OkClicked(const SettingsFormValues& values);
  // "既存データの圧縮" with the entry CB_SupportTag shows: asks, then compacts at once.
  void CompactData(const SettingsFormValues& values);
  // The proxy button: the environment's proxy into the proxy fields; nothing changes
  // when the environment names none. True when the fields changed.
  bool TakeProxyFromEnvironment(SettingsFormValues& values);
  // "･･･" of the other browser and of the scrap folder: a chooser, and its choice into
  // the field. True when something was chosen.
  bool ChooseBrowser(SettingsFormValues& values);
  bool ChooseScrapFolder(SettingsFormValues& values);
  // The gesture page's list and editor.
  GestureEditor& Gestures() { return *gestures_; }
  // "システム情報(&W)": the program's facts, with the toolkit's and the engine's from the
  // window.
  std::vector<SystemFact> Facts(const std::vector<SystemFact>& platformFacts) const;
  // "インターネットオプション": the engine's options, and their change, which acts at once.
  InternetOptions CurrentInternetOptions() const;
  void ChangeInternetOptions(const InternetOptions& options);

 private:
  void WriteBack(const SettingsFormValues& values);
  void ApplyChanges(const settings::Settings& before);
  void AskLogonStart(settings::TrayMode mode);

  SettingsDialogServices services_;
  std::unique_ptr<GestureEditor> gestures_;
};

}  // namespace app
