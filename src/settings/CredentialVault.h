// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/SecretStore.h"

namespace settings {

// Keeps stored credentials (the scrambled form of Credentials.h) in the desktop's keyring
// instead of the data files, where there is one. A credential in the keyring is filed
// under a random name that the data file keeps in its place (the marker); the scrambled
// field itself is then left empty there. The vault never removes a credential from the
// keyring: an older copy of the data file (a backup) may still name it.
//
// It never loses a credential: a credential the keyring did not take stays in its field
// as before, and a marker whose credential the keyring cannot give (another machine, no
// keyring, a locked one) is kept as it is, so the next run with the keyring finds it
// again. Such credentials are noted as missing, for the one message that asks the user
// to enter them again.
class CredentialVault {
 public:
  // `store` null: no keyring; every credential stays in the data files.
  explicit CredentialVault(platform::SecretStore* store = nullptr) : store_(store) {}
  CredentialVault(const CredentialVault&) = delete;
  CredentialVault& operator=(const CredentialVault&) = delete;

  void SetStore(platform::SecretStore* store) { store_ = store; }
  // Whether a keyring is there to take credentials (asked of the store once).
  bool HasKeyring() const { return store_ != nullptr && store_->Available(); }

  // A new marker: 32 hexadecimal digits from the system's random source.
  static std::string NewMarker();

  // Whether a marker is one this program could have written: 1 to 64 letters, digits or
  // "-". Anything else in a data file is left alone and never handed to the keyring.
  static bool IsMarker(const std::string& text);

  // The credential filed under `marker`; empty when the keyring does not give it.
  std::string Fetch(const std::string& marker);

  // Whether the keyring holds `stored` under `marker` now: true when this run fetched or
  // filed that very value already, otherwise after filing it under `label` (UTF-8). False
  // without a keyring or when it did not take the credential: the caller keeps the
  // credential in its field then.
  bool Keep(const std::string& marker, const std::string& stored, const std::string& label);

  // Whether this run read a credential under `marker` from the keyring.
  bool Fetched(const std::string& marker) const { return fetched_.count(marker) != 0; }

  // The marker of a credential of the settings file, by its key ("FTPUserName"); empty
  // when it has none. The settings reader and writer keep them here.
  std::string SettingMarker(const std::string& key) const;
  void SetSettingMarker(const std::string& key, std::string marker);

  // What had a marker but no credential from the keyring, in the words of the message
  // that asks for it again (code page 932); each entry once.
  void NoteMissing(const std::string& what);
  const std::vector<std::string>& Missing() const { return missing_; }
  void ClearMissing() { missing_.clear(); }

 private:
  platform::SecretStore* store_;
  std::map<std::string, std::string> held_;  // marker -> the value the keyring holds
  std::set<std::string> fetched_;
  std::map<std::string, std::string> settingMarkers_;
  std::vector<std::string> missing_;
};

// The message that asks for the credentials `missing` names again; empty when none.
std::string MissingCredentialsMessage(const std::vector<std::string>& missing);

}  // namespace settings
