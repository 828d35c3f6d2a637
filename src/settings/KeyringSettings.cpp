// SPDX-License-Identifier: MIT
#include "settings/KeyringSettings.h"

#include "settings/CredentialVault.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace settings {
namespace {

constexpr std::string_view kFtpKey = "FTPUserName";

// Gives the label shown for a credential: the FTP key's label names the configured server, and any
// other key is shown as "Plover: " followed by the key itself.
std::string Label(std::string_view key, const Settings& settings) {
  if (key == kFtpKey) return "Plover: FTP " + settings.FTPServerName;
  return "Plover: " + std::string(key);
}

}  // namespace

std::string KeyringKey(std::string_view key) {
  return std::string(key) + "Keyring";
}

void ReadKeyringCredential(const IniFile& ini, std::string_view section, std::string_view key, std::string& value,
                           const SettingsState& state) {
  // The current value serves as the default, so a missing key leaves it as it was.
  value = ini.ReadString(section, key, value);
  if (state.Vault == nullptr) return;
  // The marker is set even when the file has none (empty), so no marker from an earlier read
  // lingers.
  state.Vault->SetSettingMarker(std::string(key), ini.ReadString(section, KeyringKey(key), ""));
}

void WriteKeyringCredential(IniFile& ini, std::string_view section, std::string_view key, const std::string& value,
                            const Settings& settings, const SettingsState& state) {
  CredentialVault* vault = state.Vault;
  const std::string name(key);
  std::string marker = vault != nullptr ? vault->SettingMarker(name) : std::string();
  if (value.empty()) {
    // A credential the user cleared after it came from the keyring loses its name; a name whose
    // credential was never fetched stays.
    if (vault != nullptr && vault->Fetched(marker)) marker.clear();
  } else if (vault != nullptr && vault->HasKeyring()) {
    // An existing name is reused so the credential is filed under the name the file already holds.
    const std::string filed = CredentialVault::IsMarker(marker) ? marker : CredentialVault::NewMarker();
    // The keyring's manager shows the label; it names the server (UTF-8 there).
    if (vault->Keep(filed, value, text::SjisToUtf8(Label(key, settings)))) {
      vault->SetSettingMarker(name, filed);
      ini.WriteString(section, key, "");
      ini.WriteString(section, KeyringKey(key), filed);
      return;
    }
  }
  // Reached with an empty value, without a keyring, or when the keyring refused it: the value goes
  // into the file as it is.
  if (vault != nullptr) vault->SetSettingMarker(name, marker);
  ini.WriteString(section, key, value);
  // A name that is gone is written empty, and only where the file had one.
  if (!marker.empty() || ini.ValueExists(section, KeyringKey(key))) ini.WriteString(section, KeyringKey(key), marker);
}

void FetchSettingsCredentials(Settings& settings, const SettingsState& state) {
  CredentialVault* vault = state.Vault;
  // Only an empty account is filled in; a value read from the file wins.
  if (vault == nullptr || !settings.FTPUserName.empty()) return;
  const std::string marker = vault->SettingMarker(std::string(kFtpKey));
  if (!CredentialVault::IsMarker(marker)) return;
  std::string stored = vault->Fetch(marker);
  // An empty fetch counts as missing: it is noted and the account stays empty.
  if (stored.empty()) {
    vault->NoteMissing(text::J("FTP同期のアカウント"));
    return;
  }
  settings.FTPUserName = std::move(stored);
}

}  // namespace settings
