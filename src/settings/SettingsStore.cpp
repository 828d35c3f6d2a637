// SPDX-License-Identifier: MIT
#include "settings/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <variant>

#include "settings/Credentials.h"
#include "settings/KeyringSettings.h"
#include "settings/SettingsFile.h"
#include "settings/private/SettingsKeys.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace settings {

namespace {

constexpr int kDateMaxUnset = -1;
constexpr int kDateMaxDefault = 60;

// The name of a row's numbered entry `index` (from 0): "Address1", "Address2", ...
std::string NumberedKey(const SettingsKey& row, size_t index) {
  std::string key(EntryPrefix(row.Entries.Key));
  key += std::to_string(index + 1);
  return key;
}

// Any kind other than kAddressList yields the keyword history; callers pass only the two list
// kinds.
std::array<std::string, kHistoryMax>& HistoryOf(Settings& settings, KeyKind kind) {
  return kind == KeyKind::kAddressList ? settings.Address : settings.Keyword;
}

// Integers and the named values stored as numbers: kept within the key's KeptMin..KeptMax.
template <typename Number>
void ReadNumber(const IniFile& ini, std::string_view section, const SettingsKey& key, Number& value) {
  // The member's current value is the default, so a missing key keeps it, but it is clamped too:
  // ReaderFontSize stored as 60 with kept bounds 10..48 becomes 48.
  const int stored = ini.ReadInteger(section, key.Key(), static_cast<int>(value));
  value = static_cast<Number>(std::clamp(stored, key.KeptMin, key.KeptMax));
}

template <typename Number>
void WriteNumber(IniFile& ini, std::string_view section, const SettingsKey& key, Number& value) {
  // Clamps the member in memory as well as in the file, so after a save Settings holds what was
  // written.
  value = static_cast<Number>(std::clamp(static_cast<int>(value), key.KeptMin, key.KeptMax));
  ini.WriteInteger(section, key.Key(), static_cast<int>(value));
}

// Merges the lambdas below into one visitor; std::visit picks the exact monostate, bool and string
// overloads first and sends every other member pointer to the generic one.
template <typename... Forms>
struct Overloaded : Forms... {
  using Forms::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments by themselves.
template <typename... Forms>
Overloaded(Forms...) -> Overloaded<Forms...>;

// Rows with no member hold std::monostate and read nothing here; each read passes the current
// value as the default, so a missing key leaves the built-in value.
void ReadMember(const IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings) {
  std::visit(
      Overloaded{
          [](std::monostate) {},
          [&](bool Settings::*flag) { settings.*flag = ini.ReadBool(section, key.Key(), settings.*flag); },
          [&](std::string Settings::*text) { settings.*text = ini.ReadString(section, key.Key(), settings.*text); },
          [&](auto number) { ReadNumber(ini, section, key, settings.*number); },
      },
      key.Member);
}

void WriteMember(IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings) {
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&](bool Settings::*flag) { ini.WriteBool(section, key.Key(), settings.*flag); },
                 [&](std::string Settings::*text) { ini.WriteString(section, key.Key(), settings.*text); },
                 [&](auto number) { WriteNumber(ini, section, key, settings.*number); },
             },
             key.Member);
}

void DropLeadingSlash(std::string& folder) {
  // Only one slash goes: "/pub" becomes "pub", "//pub" becomes "/pub".
  if (!folder.empty() && folder.front() == '/') folder.erase(0, 1);
}

void ReadHistory(const IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings) {
  ReadMember(ini, section, key, settings);
  // ReadMember has already clamped the count to the row's 0..kHistoryMax, so every slot index
  // below stays inside the array; slots at or past the count keep whatever they held. std::get
  // requires the count member to be an int pointer.
  int count = settings.*std::get<int Settings::*>(key.Member);
  std::array<std::string, kHistoryMax>& slots = HistoryOf(settings, key.Kind);
  for (int i = 0; i < count; ++i) {
    size_t slot = static_cast<size_t>(i);
    slots[slot] = ini.ReadString(section, NumberedKey(key, slot), slots[slot]);
  }
}

void WriteHistory(IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings) {
  WriteMember(ini, section, key, settings);
  // The count is clamped again by WriteMember; entries past it are not written, and WriteSettings
  // has cleared the section, so they leave the file.
  int count = settings.*std::get<int Settings::*>(key.Member);
  const std::array<std::string, kHistoryMax>& slots = HistoryOf(settings, key.Kind);
  for (int i = 0; i < count; ++i) {
    size_t slot = static_cast<size_t>(i);
    ini.WriteString(section, NumberedKey(key, slot), slots[slot]);
  }
}

// A count of -1 (or none) keeps the built-in bindings; 0 means no bindings at all.
void ReadMouseActions(const IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings) {
  // -1 as the default tells a missing key from a stored 0; a count above KeptMax (kMouseActLimit)
  // is cut down to it, and each entry missing from the file is parsed from "".
  int count = ini.ReadInteger(section, key.Key(), -1);
  if (count < 0) return;
  count = std::min(count, key.KeptMax);
  settings.MouseAct.assign(static_cast<size_t>(count), TMouseActionType{});
  for (size_t i = 0; i < settings.MouseAct.size(); ++i) {
    settings.MouseAct[i] = ParseMouseAct(ini.ReadString(section, NumberedKey(key, i), ""));
  }
}

void WriteMouseActions(IniFile& ini, std::string_view section, const SettingsKey& key, const Settings& settings) {
  // The count written is the vector's size, with no cap; entries are numbered from 1 as in
  // ReadMouseActions.
  ini.WriteInteger(section, key.Key(), static_cast<int32_t>(settings.MouseAct.size()));
  for (size_t i = 0; i < settings.MouseAct.size(); ++i) {
    ini.WriteString(section, NumberedKey(key, i), FormatMouseAct(settings.MouseAct[i]));
  }
}

void ReadKey(const IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings,
             const SettingsState& state) {
  switch (key.Kind) {
    case KeyKind::kRefreshTime: {
      // The current value, formatted, is the default, and a stored text that does not parse also
      // leaves the current value in place.
      std::string stored = ini.ReadString(section, key.Key(), FormatRefreshTime(settings.RefreshTime));
      settings.RefreshTime = ParseRefreshTime(stored).value_or(settings.RefreshTime);
      break;
    }
    case KeyKind::kProxySetting:
      settings.ProxySetting = ReadCredential(ini.ReadString(section, key.Key(), ""));
      break;
    case KeyKind::kKeyringPair:
      ReadKeyringCredential(ini, section, key.Key(), settings.*std::get<std::string Settings::*>(key.Member), state);
      break;
    case KeyKind::kFolderName:
      ReadMember(ini, section, key, settings);
      DropLeadingSlash(settings.FTPFolderName);
      break;
    case KeyKind::kSecureMode:
      if (ini.ReadBool(section, key.Key(), false)) settings.SecureMode = true;
      break;
    case KeyKind::kDateMax:
      settings.DateMax = ini.ReadInteger(section, key.Key(), kDateMaxUnset);
      // -1 stands for "never chosen" (a new installation, or an old file without the
      // key); the program then keeps items for two months.
      if (settings.DateMax == kDateMaxUnset) settings.DateMax = kDateMaxDefault;
      break;
    case KeyKind::kFormViewMode:
      if (!state.ViewModeFromCommandLine) ReadMember(ini, section, key, settings);
      break;
    case KeyKind::kAddressList:
    case KeyKind::kKeywordList:
      ReadHistory(ini, section, key, settings);
      break;
    case KeyKind::kMouseActList:
      ReadMouseActions(ini, section, key, settings);
      break;
    case KeyKind::kColumnWidths:
      for (size_t column = 0; column < kListColumns; ++column) {
        int& width = settings.LstWidth[column];
        // Widths are taken as stored, with the current width as the default for a missing key.
        width = ini.ReadInteger(section, NumberedKey(key, column), width);
      }
      break;
    default:
      ReadMember(ini, section, key, settings);
      break;
  }
}

void WriteKey(IniFile& ini, std::string_view section, const SettingsKey& key, Settings& settings,
              const SettingsState& state) {
  switch (key.Kind) {
    case KeyKind::kRefreshTime:
      ini.WriteString(section, key.Key(), FormatRefreshTime(settings.RefreshTime));
      break;
    case KeyKind::kProxySetting: {
      const Credential& proxy = settings.ProxySetting;
      // With neither user nor password the key is written empty rather than passed through
      // StoreCredential.
      bool none = proxy.User.empty() && proxy.Password.empty();
      ini.WriteString(section, key.Key(), none ? std::string() : StoreCredential(proxy));
      break;
    }
    case KeyKind::kFolderName:
      // Strips the slash in memory too, so the member and the file agree after the save.
      DropLeadingSlash(settings.FTPFolderName);
      WriteMember(ini, section, key, settings);
      break;
    case KeyKind::kKeyringPair:
      WriteKeyringCredential(ini, section, key.Key(), settings.*std::get<std::string Settings::*>(key.Member), settings,
                             state);
      break;
    case KeyKind::kFormViewMode:
      if (!state.ViewModeFromCommandLine) WriteMember(ini, section, key, settings);
      break;
    case KeyKind::kViewState:
      // While ViewSetSave pins the view state, the file keeps the state last written, and the
      // current SortNum, SortUpDown, DateMode and MidokuOnly are not written.
      if (!settings.ViewSetSave) WriteMember(ini, section, key, settings);
      break;
    case KeyKind::kExtViewState:
      if (!settings.ExtViewSetSave) WriteMember(ini, section, key, settings);
      break;
    case KeyKind::kThemeName:
      break;  // written together with StyleName
    case KeyKind::kStyleName:
      WriteMember(ini, section, key, settings);
      // ThemeName's own row writes nothing, so this is its only write, always right after
      // StyleName.
      ini.WriteString(section, "ThemeName", settings.ThemeName);
      break;
    case KeyKind::kAddressList:
    case KeyKind::kKeywordList:
      WriteHistory(ini, section, key, settings);
      break;
    case KeyKind::kMouseActList:
      WriteMouseActions(ini, section, key, settings);
      break;
    case KeyKind::kColumnWidths:
      for (size_t column = 0; column < kListColumns; ++column) {
        ini.WriteInteger(section, NumberedKey(key, column), settings.LstWidth[column]);
      }
      break;
    default:
      WriteMember(ini, section, key, settings);
      break;
  }
}

std::string DamagedSettingsText(const std::string& copy) {
  // The second line of the message: one fixed sentence when no copy could be made, otherwise a
  // sentence followed by the copy's path.
  std::string where = text::J("元のファイルを別の名前で残すことはできませんでした。");
  if (!copy.empty()) {
    // Paths are UTF-8; the texts the user sees are code page 932.
    const std::string path = text::Utf8ToSjis(copy);
    where = text::J("元のファイルは次の名前で残しました: ") + (path.empty() ? copy : path);
  }
  return text::J("設定ファイル plover.ini が壊れているため、読み取れた設定だけを使用します。") + "\r\n" + where +
         "\r\n" +
         text::J(
             "設定を保存するまで、設定ファイルは書き換えず、記事の保存件数と保存期間による記事の削除もおこないません"
             "。");
}

// The leading run of an integer: blanks, a sign and decimal digits.
std::string_view IntegerPrefix(std::string_view text) {
  // Takes leading blanks, one sign and the digits after it: " 12x" gives " 12", "x12" gives "",
  // "-" gives "-".
  size_t end = 0;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text.substr(0, end);
}

}  // namespace

void ReadSettings(const IniFile& ini, Settings& settings, const SettingsState& state) {
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& key : section.Keys) ReadKey(ini, section.Name, key, settings, state);
  }
}

void WriteSettings(IniFile& ini, Settings& settings, const SettingsState& state) {
  for (const SettingsSection& section : SettingsSections()) {
    // Cleared first so numbered entries beyond the current counts, left from an earlier longer
    // list, are removed; keys in other sections that the table does not name stay as parsed from
    // the file.
    if (section.ClearBeforeWrite) ini.ClearSection(section.Name);
    for (const SettingsKey& key : section.Keys) WriteKey(ini, section.Name, key, settings, state);
  }
}

bool LoadSettings(const std::string& path, Settings& settings, SettingsState& state, platform::Dialogs* dialogs) {
  SettingsFile file = OpenSettingsFile(path);
  // Runs before the outcome is checked: for a missing or unreadable file nothing was parsed into
  // the ini, so every key keeps its built-in value.
  ReadSettings(file.Ini(), settings, state);
  // SettingsLoaded stays false, so every later SaveSettings refuses and the unreadable file is not
  // overwritten with defaults.
  if (file.Unreadable()) return false;
  if (file.Damaged()) {
    // What could be read is used, and the user's file is kept under another name; the
    // limits that would drop items wait until the user has confirmed the settings.
    state.SettingsFileDamaged = true;
    state.DamagedSettingsCopy = SetAsideDamagedSettings(path, std::time(nullptr));
    settings.ItemLimitsHeld = true;
    if (dialogs != nullptr) {
      dialogs->ShowMessageBox(DamagedSettingsText(state.DamagedSettingsCopy), platform::MessageType::kInformation);
    }
  }
  // Reached for a read, damaged or missing file; a missing file is written fresh by the first
  // save.
  state.SettingsLoaded = true;
  return true;
}

bool SaveSettings(const std::string& path, Settings& settings, SettingsState& state) {
  if (!state.SettingsLoaded) {
    state.SettingsSaveFailed = true;
    return false;
  }
  // Counted as success so SettingsSaveFailed is not set; nothing is written until
  // SettingsSavedByUser clears the flag.
  if (state.SettingsFileDamaged) return true;
  // The file is read again for each save, so keys and sections the table does not name survive the
  // write, and a file changed on disk since start-up is judged afresh.
  SettingsFile file = OpenSettingsFile(path);
  // A file that turned damaged since loading is set aside before being replaced; if no copy can be
  // made the save stops.
  if (!PrepareForWriting(file, std::time(nullptr))) {
    state.SettingsSaveFailed = true;
    return false;
  }
  WriteSettings(file.Ini(), settings, state);
  // FlushSettingsFile also refuses an unreadable file, so one that cannot be read now is left
  // untouched.
  if (!FlushSettingsFile(file)) {
    state.SettingsSaveFailed = true;
    return false;
  }
  return true;
}

void SettingsSavedByUser(Settings& settings, SettingsState& state) {
  // The next SaveSettings writes again; if plover.ini on disk is still damaged, PrepareForWriting
  // sets it aside, and SameEarlierCopy finds the copy made at load time when the bytes are
  // unchanged, so no second copy appears.
  state.SettingsFileDamaged = false;
  settings.ItemLimitsHeld = false;
}

bool PrepareForWriting(SettingsFile& file, std::time_t now) {
  if (!file.Damaged()) return true;
  // No write without a copy of the damaged bytes; FlushSettingsFile refuses any file still
  // reporting Damaged(), so the content is dropped only after the copy exists.
  if (SetAsideDamagedSettings(file.Path(), now).empty()) return false;
  file.DiscardDamagedContent();
  return true;
}

// Unpins the view state of the one view chosen, so every later save writes it.
void SetViewStateAutomatic(Settings& settings, bool inViewMode) {
  (inViewMode ? settings.ExtViewSetSave : settings.ViewSetSave) = false;
}

bool SaveCurrentViewState(const std::string& path, Settings& settings, SettingsState& state, bool inViewMode) {
  bool& pinned = inViewMode ? settings.ExtViewSetSave : settings.ViewSetSave;
  // Unpinned for this one save so it writes the current view state, then pinned again whatever it
  // was before and whether or not the save worked.
  pinned = false;
  bool saved = SaveSettings(path, settings, state);
  pinned = true;
  return saved;
}

std::string FormatRefreshTime(double value) {
  char buffer[64];
  // std::to_chars gives the shortest text that reads back to the same double, always with a dot:
  // 45678.5 becomes "45678.5"; 64 bytes is more than any such text needs.
  std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseRefreshTime(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  // A file written where the decimal point is a comma holds "45678,5".
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', '.');
  double value = 0;
  const char* end = number.data() + number.size();
  // The whole text must parse: " 45678,5 " becomes 45678.5, while "1.5x", "1,234.5" (two dots
  // after the swap) and "+1" (from_chars takes no plus sign) give nullopt, as do infinities and
  // NaN.
  std::from_chars_result result = std::from_chars(number.data(), end, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

TMouseActionType ParseMouseAct(std::string_view value) {
  // The first three characters hold the command and the rest, if any, the gesture; when
  // ParseIniInteger rejects the three, their integer prefix is tried, so "5abLR" gives command 5
  // and gesture "LR", and a value with no leading number gives 0.
  std::string_view digits = value.substr(0, std::min<size_t>(value.size(), 3));
  std::optional<int32_t> command = ParseIniInteger(digits);
  if (!command) command = ParseIniInteger(IntegerPrefix(digits));
  TMouseActionType action;
  action.Command = command.value_or(0);
  if (value.size() > 3) action.Gesture = std::string(value.substr(3));
  return action;
}

std::string FormatMouseAct(const TMouseActionType& action) {
  bool negative = action.Command < 0;
  // The 64-bit cast keeps std::abs defined for INT_MIN.
  std::string digits = std::to_string(std::abs(static_cast<int64_t>(action.Command)));
  size_t width = negative ? 2 : 3;
  // Pads to three characters, two digits after a minus: 7 gives "007", -1 gives "-01"; longer
  // results keep their last three characters, so 1234 gives "234", and the gesture follows right
  // after, where ParseMouseAct splits.
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  std::string stored = negative ? "-" + digits : digits;
  if (stored.size() > 3) stored.erase(0, stored.size() - 3);
  return stored + action.Gesture;
}

}  // namespace settings
