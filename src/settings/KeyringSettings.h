// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsState.h"

// The credentials of the settings file in the desktop's keyring (the FTP account): the
// key keeps its value empty in plover.ini, and a key of the same name with "Keyring"
// after it names the credential in the keyring (older versions read no such key, and see
// an empty account). Without a keyring, or when it does not take the credential, the
// scrambled value stays in plover.ini as before.
namespace settings {

// The key that names the keyring's credential of `key`.
std::string KeyringKey(std::string_view key);

// Reads `key` (a scrambled pair) into `value`, and the name of its credential in the
// keyring into the vault, when there is one.
void ReadKeyringCredential(const IniFile& ini, std::string_view section, std::string_view key, std::string& value,
                           const SettingsState& state);

// Writes `value` of `key`: into the keyring when it takes it (the file then keeps its
// name), else into the file as it is. A credential the user removed after it came from
// the keyring loses its name too; a name whose credential never came stays.
void WriteKeyringCredential(IniFile& ini, std::string_view section, std::string_view key, const std::string& value,
                            const Settings& settings, const SettingsState& state);

// Takes the credentials named in the keyring back into the settings whose value is
// empty; one the keyring does not give is noted in the vault as missing. Run once the
// vault has its keyring.
void FetchSettingsCredentials(Settings& settings, const SettingsState& state);

}  // namespace settings
