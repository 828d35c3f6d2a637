// SPDX-License-Identifier: MIT
#pragma once

#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/SettingRules.h"
#include "settings/Settings.h"

// The layout of plover.ini as a table: which sections the loader reads, in which order,
// which member of the settings record each key fills, and what a user may choose for it.
// Loading and saving walk this one table, and the rules the settings dialog and
// "plover-cli config" follow are read from the same rows, so no key can be known to one
// of them and missing from another.
namespace settings {

// How a key moves between the file and the record.
enum class KeyKind {
  kPlain,         // the member as it is; integers are kept within Min..Max
  kRefreshTime,   // the double RefreshTime as decimal text with "."
  kProxySetting,  // the proxy pair, plain in memory and scrambled in the file
  kFolderName,    // FTPFolderName: a leading "/" is dropped both ways
  kSecureMode,    // reading can only switch secure mode on
  kDateMax,       // read with -1 as default; -1 becomes 60
  kFormViewMode,  // left alone when the command line chose the view mode
  kViewState,     // written only while ViewSetSave is false
  kExtViewState,  // written only while ExtViewSetSave is false
  kThemeName,     // written right after StyleName
  kStyleName,     // written followed by ThemeName
  kAddressList,   // AddressMax, then Address1 ... Address<n>
  kKeywordList,   // KeywordMax, then Keyword1 ... Keyword<n>
  kMouseActList,  // MouseActMax, then MouseAct1 ... MouseAct<n>
  kColumnWidths,  // LstWidth_1 ... LstWidth_5
  kKeyringPair,   // a scrambled pair the desktop's keyring may hold (KeyringSettings.h)
};

// The named values are stored as their numbers, like the integers.
using KeyMember = std::variant<std::monostate, int Settings::*, bool Settings::*, std::string Settings::*,
                               TrayMode Settings::*, SearchDisplay Settings::*, TabBehaviour Settings::*,
                               SyncPlace Settings::*, FtpTls Settings::*, ViewMode Settings::*>;

struct SettingsKey {
  // The key's name and what the user may choose for it. A row of numbered entries with no
  // key of its own (the column widths) leaves the name empty.
  SettingRule Rule;
  KeyMember Member;
  KeyKind Kind = KeyKind::kPlain;
  // What the loader keeps: an integer read from the file is moved into this range. It may
  // be wider than the user's choice, so that a value set by hand survives a restart.
  int KeptMin = INT_MIN;
  int KeptMax = INT_MAX;
  // The rule of the numbered entries that go with the key ("Address<n>" with AddressMax);
  // no name when there are none.
  SettingRule Entries = {};

  std::string_view Key() const { return Rule.Key; }
};

// The name a numbered entry's number follows: "Address" of "Address<n>".
constexpr std::string_view EntryPrefix(std::string_view entriesKey) {
  return entriesKey.substr(0, entriesKey.find('<'));
}

struct SettingsSection {
  std::string_view Name;
  std::span<const SettingsKey> Keys;
  // Sections of numbered lists are emptied before they are written, so that no entry
  // beyond the new count survives from an earlier, longer list.
  bool ClearBeforeWrite = false;
};

// Most gesture bindings read from a file. The count comes from the file, and a damaged
// or hostile count must not make the program reserve memory for billions of entries.
inline constexpr int kMouseActLimit = 1000;

// How many numbered entries of `row` there may be at most (0 for a row without them).
int EntryLimit(const SettingsKey& row);

// The sections LoadSettings reads, in the order it reads them, each with its keys in order.
std::span<const SettingsSection> SettingsSections();

}  // namespace settings
