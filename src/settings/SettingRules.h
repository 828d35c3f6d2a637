// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Credentials.h"
#include "settings/Settings.h"

// What a user may choose for each key of plover.ini, and the keys as one flat catalogue
// with their stored texts. The settings dialog takes its ranges from here and
// "plover-cli config" its checks, so the two can never accept different values.
namespace settings {

// The kind of value a key holds, as the user chooses it.
enum class ValueForm {
  kFlag,         // "1" or "0"
  kNumber,       // a whole number within Min..Max
  kChoice,       // one of the numbers of Choices, or of Min..Max when there are none
  kText,         // any text on one line
  kDecimal,      // a decimal number (RefreshTime)
  kCredential,   // a user name and password pair, never shown or taken as text
  kListEntry,    // an entry of a numbered list the window keeps (a history, the gestures)
  kStartupOnly,  // read once at start-up and never written by the program (ProgramTitle)
};

// One key, or one family of numbered keys ("Address<n>" stands for Address1, Address2, ...).
struct SettingRule {
  std::string_view Key;
  ValueForm Form;
  int Min = 0;
  int Max = 0;
  std::span<const int> Choices = {};

  // Whether `value` is one the user may choose (kNumber and kChoice; false otherwise).
  bool Allows(int value) const;
  // `value` moved into Min..Max (kNumber and kChoice without a list of choices).
  int Clamp(int value) const;
};

// Every rule, in the order of the file (ProgramTitle first).
std::span<const SettingRule> SettingRules();

// The rule of a key given by its name (ASCII case ignored), numbered keys included
// ("Address3" gives "Address<n>"); nullptr for a name that is no key.
const SettingRule* FindSettingRule(std::string_view key);

// One key of plover.ini as the catalogue lists it.
struct SettingKey {
  std::string Section;  // e.g. "Ev_Main"
  std::string Key;      // e.g. "ItemMax", "Address3", "LstWidth_2"
  const SettingRule* Rule = nullptr;
};

// Every key the program reads, section by section in the order of the file, numbered
// lists with as many entries as `settings` holds (Address1 … Address<AddressMax>).
std::vector<SettingKey> SettingKeys(const Settings& settings);

// The key named `name`, "KEY" or "SECTION.KEY", ASCII case ignored; numbered entries up
// to the largest number their list can hold. Nothing for a name that is no key.
std::optional<SettingKey> FindSettingKey(std::string_view name);

// The value as plover.ini stores it (code page 932): "1"/"0", numbers as decimal text,
// texts as they are. A credential is never shown: its user name, with " (パスワードあり)"
// when a password is set, or "" when none is set.
std::string StoredValue(const Settings& settings, const SettingKey& key);

// Sets the key from the text the user gave (code page 932), as the settings file would
// store it. Texts keep the rules the dialog has: FTPSyncExt empty becomes "syn", a
// leading "/" of FTPFolderName goes. Returns the message that says why the value was
// refused (nothing changed then), or nothing when it was set.
std::optional<std::string> SetStoredValue(Settings& settings, const SettingKey& key, std::string_view value);

// Sets a credential key (ProxySetting, FTPUserName, BloglinesUser) as the settings
// dialog stores it. The message says why not when the key holds no credential or the
// pair cannot be stored (CredentialRefusal); nothing changes then.
std::optional<std::string> SetCredentialValue(Settings& settings, const SettingKey& key, const Credential& credential);

// Why `value` (code page 932) cannot be the text of the key named `key`: a line break or
// any other control character (a byte below 0x20, or 0x7F) would make plover.ini look
// damaged from then on. The message names the key. Nothing when the text can be stored.
// The settings dialog and plover-cli config both ask here.
std::optional<std::string> TextValueRefusal(std::string_view key, std::string_view value);

// Why the pair cannot be the credential of the key named `key`: its stored form keeps no
// more than kCredentialMaxBytes bytes of user name, separator and password, so a longer
// pair would lose its password without a word; and a control character has no place in
// either. The message names the key. Nothing when the pair can be stored whole.
std::optional<std::string> CredentialRefusal(std::string_view key, const Credential& credential);

// The key of plover.ini that holds the text member `member` of the record; empty for a
// member the file does not hold as a key of its own.
std::string KeyOfTextMember(std::string Settings::*member);

}  // namespace settings
