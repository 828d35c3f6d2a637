// SPDX-License-Identifier: MIT
#include "settings/SettingRules.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <variant>

#include "platform/Ascii.h"
#include "settings/SettingsStore.h"
#include "settings/private/SettingsKeys.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace settings {
namespace {

using F = ValueForm;

// The one key outside the sections the loader reads: the start-up reads it on its own.
constexpr std::string_view kStartupSection = "Ev_Extension";
// ProgramTitle's rule takes no range: its kStartupOnly form makes SetStoredValue refuse it, and
// AllRules and SettingKeys both put it first.
constexpr SettingRule kProgramTitle = {"ProgramTitle", F::kStartupOnly};

// Every rule, in the order of the file: each row's own key, then its numbered entries.
const std::vector<SettingRule>& AllRules() {
  // Built once on first use and never changed afterwards, so the pointers that RuleNamed and
  // FindSettingRule return into this vector stay valid for the whole run.
  static const std::vector<SettingRule> rules = [] {
    std::vector<SettingRule> all{kProgramTitle};
    for (const SettingsSection& section : SettingsSections()) {
      for (const SettingsKey& row : section.Keys) {
        // A row whose rule key is empty has no key of its own to list, and a row whose Entries key
        // is empty has no numbered family.
        if (!row.Rule.Key.empty()) all.push_back(row.Rule);
        if (!row.Entries.Key.empty()) all.push_back(row.Entries);
      }
    }
    return all;
  }();
  return rules;
}

// A numbered family: the name before "<n>" and how many entries its list may hold.
struct Family {
  std::string_view Prefix;
  int Max;
};

Family FamilyOf(const SettingsKey& row) {
  return {EntryPrefix(row.Entries.Key), EntryLimit(row)};
}

// The entry number of `key` in `family` (from 1), or nothing.
std::optional<int> EntryNumber(std::string_view key, const Family& family) {
  // Only the prefix ignores ASCII case; everything after it must be the number alone.
  if (!platform::StartsWithAsciiNoCase(key, family.Prefix)) return std::nullopt;
  const std::string_view digits = key.substr(family.Prefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The empty test comes first, so front() is never read on an empty view. A leading zero is
  // refused so that each entry has one spelling, and the end test refuses trailing text. With
  // prefix "Address" and Max 20, "address7" gives 7, while "Address07", "Address", "Address7x",
  // "Address21" and "Address-1" give nothing; the last two fail the range test below.
  if (digits.empty() || digits.front() == '0' || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  if (number < 1 || number > family.Max) return std::nullopt;
  return number;
}

// A linear scan of every rule that ignores ASCII case, so "itemmax" finds the rule whose key is
// "ItemMax"; the first match wins.
const SettingRule* RuleNamed(std::string_view key) {
  for (const SettingRule& rule : AllRules()) {
    if (platform::EqualsAsciiNoCase(rule.Key, key)) return &rule;
  }
  return nullptr;
}

// A numbered entry: the row of its list and its index there (from 0).
struct Entry {
  const SettingsKey* Row;
  size_t Index;
};

// The list entry `key` names, or nothing for a key of its own.
std::optional<Entry> EntryOf(const SettingKey& key) {
  // A key without a rule names nothing. Rows are matched against the family rule's key exactly,
  // without ignoring case. The first matching row decides: a number outside that family's range
  // ends the search with nothing and does not fall through to another row.
  if (key.Rule == nullptr) return std::nullopt;
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& row : section.Keys) {
      if (row.Entries.Key.empty() || row.Entries.Key != key.Rule->Key) continue;
      const std::optional<int> number = EntryNumber(key.Key, FamilyOf(row));
      if (!number) return std::nullopt;
      // Entry numbers start at 1 and indexes at 0, so LstWidth_2 lands at index 1.
      return Entry{&row, static_cast<size_t>(*number - 1)};
    }
  }
  return std::nullopt;
}

// The row of the file's table that reads `key`, or nullptr (ProgramTitle, the numbered
// entries).
const SettingsKey* TableKey(std::string_view key) {
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& entry : section.Keys) {
      // Rows are compared by their own key, ignoring ASCII case; the first match wins.
      if (platform::EqualsAsciiNoCase(entry.Key(), key)) return &entry;
    }
  }
  return nullptr;
}

std::string ShownCredential(const Credential& credential) {
  // Shows the user name and only whether a password exists, never the password itself. {"user",
  // ""} gives "user", {"user", "pw"} gives "user (パスワードあり)", and an empty pair gives an empty
  // text.
  if (credential.User.empty() && credential.Password.empty()) return std::string();
  return credential.Password.empty() ? credential.User : credential.User + text::J(" (パスワードあり)");
}

struct TextOfMember {
  const Settings& settings;
  std::string operator()(std::monostate) const { return std::string(); }
  std::string operator()(bool Settings::*flag) const { return settings.*flag ? "1" : "0"; }
  std::string operator()(std::string Settings::*text) const { return settings.*text; }
  // The bool and string overloads are exact matches and win over this template, so it takes every
  // other member kind, numbers and enums alike. The cast to int makes an enum print as its number:
  // TrayMode::kResident prints "2".
  std::string operator()(auto number) const { return std::to_string(static_cast<int>(settings.*number)); }
};

std::string MemberText(const Settings& settings, const KeyMember& member) {
  return std::visit(TextOfMember{settings}, member);
}

std::optional<int> ParseWholeNumber(std::string_view value) {
  int number = 0;
  const char* first = value.data();
  const char* last = value.data() + value.size();
  // A sign of its own is allowed, but only in front of digits.
  if (first != last && *first == '+') {
    ++first;
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
  }
  const auto [end, error] = std::from_chars(first, last, number);
  // from_chars takes a leading '-' but not '+', which is why '+' is handled above. These tests
  // refuse an empty text, text after the digits and a number outside int. "+12" gives 12 and "-3"
  // gives -3, while "+", "", " 5", "5x" and "99999999999" give nothing.
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return number;
}

std::string Named(const SettingKey& key, std::string_view utf8) {
  // The key name is appended as it is; only the message literal goes through text::J.
  return key.Key + text::J(utf8);
}

std::string ChoiceList(const SettingRule& rule) {
  std::string list;
  // Choices {0, 2, 5} give "0, 2, 5"; a rule without choices gives an empty text.
  for (int choice : rule.Choices) list += (list.empty() ? "" : ", ") + std::to_string(choice);
  return list;
}

// The message that refuses `value` for a key of a number form, or nothing.
std::optional<std::string> NumberRefusal(const SettingKey& key, std::string_view value, int& number) {
  // `number` is written only when the value is accepted. Allows is false for every form except
  // kNumber and kChoice, so a key of any other form is always refused here.
  const SettingRule& rule = *key.Rule;
  const std::optional<int> parsed = ParseWholeNumber(value);
  if (parsed && rule.Allows(*parsed)) {
    number = *parsed;
    return std::nullopt;
  }
  // When there is a list of choices, the message names it instead of Min..Max, just as Allows
  // checks it instead of the range.
  if (!rule.Choices.empty()) return Named(key, " には次のいずれかの数を指定してください: ") + ChoiceList(rule);
  return Named(key, " には ") + std::to_string(rule.Min) + text::J(" から ") + std::to_string(rule.Max) +
         text::J(" までの整数を指定してください。");
}

struct AssignToMember {
  Settings& settings;
  std::string_view value;
  int number;
  void operator()(std::monostate) const {}
  void operator()(bool Settings::*flag) const { settings.*flag = number != 0; }
  void operator()(std::string Settings::*text) const { settings.*text = std::string(value); }
  // Covers every remaining member kind, numbers and enums: `number` is cast to the member's own
  // type, so a 3 stored into TrayRefreshMode becomes kResidentPeriodic. Flags take any non-zero
  // number as true, texts take `value` and ignore `number`, and a monostate member is left alone.
  void operator()(auto member) const {
    using Number = std::remove_reference_t<decltype(settings.*member)>;
    settings.*member = static_cast<Number>(number);
  }
};

void AssignMember(Settings& settings, const KeyMember& member, std::string_view value, int number) {
  std::visit(AssignToMember{settings, value, number}, member);
}

// A text as the dialog keeps it.
std::string DialogText(const SettingsKey& row, std::string_view value) {
  // An FTPSyncExt that TrimRightJ leaves empty falls back to "syn", the member's default. Only one
  // leading "/" of a folder name is dropped: "/feeds" is kept as "feeds" and "//feeds" as
  // "/feeds".
  std::string kept(value);
  if (platform::EqualsAsciiNoCase(row.Key(), "FTPSyncExt") && text::TrimRightJ(kept).empty()) return "syn";
  if (row.Kind == KeyKind::kFolderName && kept.starts_with('/')) kept.erase(0, 1);
  return kept;
}

// No byte of a double-byte character is below 0x40, so a byte search finds only real
// control characters.
bool HasControlCharacter(std::string_view text) {
  // Tab (0x09) counts as a control character too.
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::optional<std::string> SetText(Settings& settings, const SettingKey& key, std::string_view value) {
  // The text checks run before anything is looked up or written, so a refused value leaves
  // `settings` as it was. A text key with no table row is refused rather than set. The 0 passed
  // below is unused by text members.
  if (std::optional<std::string> refused = TextValueRefusal(key.Key, value)) return refused;
  const SettingsKey* row = TableKey(key.Key);
  if (row == nullptr) return Named(key, " は変更できません。");
  AssignMember(settings, row->Member, DialogText(*row, value), 0);
  return std::nullopt;
}

std::optional<std::string> SetNumber(Settings& settings, const SettingKey& key, std::string_view value) {
  int number = 0;
  if (std::optional<std::string> refused = NumberRefusal(key, value, number)) return refused;
  // Column widths are the only numbered entries set here: LstWidth_3 with "120" writes 120 into
  // LstWidth[2]. Any other numbered key finds no table row below and is refused.
  if (const std::optional<Entry> entry = EntryOf(key); entry && entry->Row->Kind == KeyKind::kColumnWidths) {
    settings.LstWidth[entry->Index] = number;
    return std::nullopt;
  }
  const SettingsKey* row = TableKey(key.Key);
  if (row == nullptr) return Named(key, " は変更できません。");
  AssignMember(settings, row->Member, value, number);
  return std::nullopt;
}

}  // namespace

bool SettingRule::Allows(int value) const {
  // Flags, texts and every other form allow no number at all. A non-empty Choices list replaces
  // Min..Max entirely: with Choices {0, 2}, the value 1 is refused even when Min is 0 and Max is
  // 2.
  if (Form != ValueForm::kNumber && Form != ValueForm::kChoice) return false;
  if (!Choices.empty()) return std::find(Choices.begin(), Choices.end(), value) != Choices.end();
  return value >= Min && value <= Max;
}

int SettingRule::Clamp(int value) const {
  // A value outside the choices becomes the first choice, not the nearest one: Choices {1, 3} turn
  // 2 into 1. Without choices, Min 1 and Max 50 turn 80 into 50 and -4 into 1.
  if (!Choices.empty()) return Allows(value) ? value : Choices.front();
  return std::clamp(value, Min, Max);
}

// The span views the static vector from AllRules, so it stays valid for the whole run.
std::span<const SettingRule> SettingRules() {
  return AllRules();
}

const SettingRule* FindSettingRule(std::string_view key) {
  // A name containing '<' is a family's own rule key and goes straight to RuleNamed. Any other
  // name tries the families first: "address3" matches the Address family with number 3 and gives
  // the rule "Address<n>". A number beyond the family's limit matches no family and falls through
  // to the plain lookup.
  if (key.find('<') == std::string_view::npos) {
    for (const SettingsSection& section : SettingsSections()) {
      for (const SettingsKey& row : section.Keys) {
        if (!row.Entries.Key.empty() && EntryNumber(key, FamilyOf(row))) return RuleNamed(row.Entries.Key);
      }
    }
  }
  return RuleNamed(key);
}

std::vector<SettingKey> SettingKeys(const Settings& settings) {
  std::vector<SettingKey> keys;
  // ProgramTitle comes first, under its own section, even though no section row holds it.
  keys.push_back({std::string(kStartupSection), std::string(kProgramTitle.Key), RuleNamed(kProgramTitle.Key)});
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& row : section.Keys) {
      if (!row.Rule.Key.empty()) {
        keys.push_back({std::string(section.Name), std::string(row.Key()), RuleNamed(row.Key())});
      }
      size_t count = 0;
      // Only these four row kinds have numbered entries; `continue` in the default case skips them
      // for every other row. Column widths always list all kListColumns, the histories list as
      // many as their Max member (a negative count lists none), and gestures list as many as
      // MouseAct holds. The cap below keeps each list within its family's limit, so AddressMax 3
      // yields Address1 to Address3.
      switch (row.Kind) {
        case KeyKind::kColumnWidths:
          count = kListColumns;
          break;
        case KeyKind::kAddressList:
        case KeyKind::kKeywordList:
          count = static_cast<size_t>(std::max(settings.*std::get<int Settings::*>(row.Member), 0));
          break;
        case KeyKind::kMouseActList:
          count = settings.MouseAct.size();
          break;
        default:
          continue;
      }
      count = std::min(count, static_cast<size_t>(EntryLimit(row)));
      const std::string_view prefix = EntryPrefix(row.Entries.Key);
      for (size_t i = 1; i <= count; ++i) {
        const std::string key = std::string(prefix) + std::to_string(i);
        keys.push_back({std::string(section.Name), key, RuleNamed(row.Entries.Key)});
      }
    }
  }
  return keys;
}

std::optional<SettingKey> FindSettingKey(std::string_view name) {
  std::string_view section;
  if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
    section = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  // The name is split at the first dot: "Ev_Main.ItemMax" gives section Ev_Main and key ItemMax.
  // An empty key, as in "Ev_Main.", and a family pattern such as "Address<n>" find nothing.
  if (name.empty() || name.find('<') != std::string_view::npos) return std::nullopt;
  // Every key of the largest lists: a numbered key is known whatever its list holds now.
  Settings full;
  full.AddressMax = kHistoryMax;
  full.KeywordMax = kHistoryMax;
  full.MouseAct.resize(kMouseActLimit);
  // The first key with this name decides: a section that does not match that key refuses the name
  // rather than searching further. A name given without a section takes whichever section that
  // first key is in.
  for (SettingKey& key : SettingKeys(full)) {
    if (!platform::EqualsAsciiNoCase(key.Key, name)) continue;
    if (!section.empty() && !platform::EqualsAsciiNoCase(key.Section, section)) return std::nullopt;
    return std::move(key);
  }
  return std::nullopt;
}

std::string StoredValue(const Settings& settings, const SettingKey& key) {
  if (key.Rule == nullptr) return std::string();
  // ProgramTitle has no table row, so it is recognised here by its rule.
  if (key.Rule->Key == kProgramTitle.Key) return settings.ProgramTitle;
  if (const std::optional<Entry> entry = EntryOf(key)) {
    const size_t index = entry->Index;
    switch (entry->Row->Kind) {
      case KeyKind::kAddressList:
        return settings.Address[index];
      case KeyKind::kKeywordList:
        return settings.Keyword[index];
      case KeyKind::kMouseActList:
        // A gesture number beyond the actions currently held gives an empty text, not an error.
        return index < settings.MouseAct.size() ? FormatMouseAct(settings.MouseAct[index]) : std::string();
      case KeyKind::kColumnWidths:
        return std::to_string(settings.LstWidth[index]);
      default:
        return std::string();
    }
  }
  const SettingsKey* row = TableKey(key.Key);
  if (row == nullptr) return std::string();
  // These kinds need formatting of their own: RefreshTime as text, ProxySetting as a pair shown
  // without its password, and the gestures row's own key as the number of actions held.
  switch (row->Kind) {
    case KeyKind::kRefreshTime:
      return FormatRefreshTime(settings.RefreshTime);
    case KeyKind::kProxySetting:
      return ShownCredential(settings.ProxySetting);
    case KeyKind::kMouseActList:
      return std::to_string(settings.MouseAct.size());
    default:
      break;
  }
  const std::string text = MemberText(settings, row->Member);
  // The other credential keys hold scrambled text; ReadCredential turns it back into a pair, so
  // only the user name and the password marker are shown.
  return key.Rule->Form == ValueForm::kCredential ? ShownCredential(ReadCredential(text)) : text;
}

std::optional<std::string> SetStoredValue(Settings& settings, const SettingKey& key, std::string_view value) {
  if (key.Rule == nullptr) return text::J("設定のキーがありません: ") + key.Key;
  switch (key.Rule->Form) {
    case ValueForm::kFlag:
      // Only the exact texts "1" and "0" are accepted; "true", " 1" and "01" are refused.
      if (value != "0" && value != "1") return Named(key, " には 1 か 0 を指定してください。");
      AssignMember(settings, TableKey(key.Key)->Member, value, value == "1" ? 1 : 0);
      return std::nullopt;
    case ValueForm::kNumber:
    case ValueForm::kChoice:
      return SetNumber(settings, key, value);
    case ValueForm::kText:
      return SetText(settings, key, value);
    case ValueForm::kDecimal:
      // If ParseRefreshTime refuses the text, RefreshTime keeps its old value.
      if (const std::optional<double> time = ParseRefreshTime(value)) {
        settings.RefreshTime = *time;
        return std::nullopt;
      }
      return Named(key, " には数値を指定してください (1899年12月30日からの日数)。");
    case ValueForm::kCredential:
      return Named(key, " はユーザー名とパスワードの組です。config set-credential で設定してください。");
    case ValueForm::kListEntry:
      return Named(key, " はウィンドウが管理する一覧の項目のため、変更できません。");
    case ValueForm::kStartupOnly:
      break;
  }
  // Only kStartupOnly keys reach this point; every other form returns inside the switch.
  return Named(key, " は起動時に読み込むだけの設定のため、plover.ini を直接編集してください。");
}

std::optional<std::string> SetCredentialValue(Settings& settings, const SettingKey& key, const Credential& credential) {
  if (key.Rule == nullptr || key.Rule->Form != ValueForm::kCredential) {
    return Named(key, " はユーザー名とパスワードの設定ではありません。");
  }
  // Both checks run before anything is written, so a refused pair leaves `settings` unchanged.
  if (std::optional<std::string> refused = CredentialRefusal(key.Key, credential)) return refused;
  const SettingsKey* row = TableKey(key.Key);
  if (row->Kind == KeyKind::kProxySetting) {
    // Plain in memory; the save scrambles it, and an empty pair is stored as nothing.
    settings.ProxySetting = credential;
    return std::nullopt;
  }
  // The FTP and Bloglines pairs are kept scrambled, an empty pair too.
  AssignMember(settings, row->Member, StoreCredential(credential), 0);
  return std::nullopt;
}

std::optional<std::string> TextValueRefusal(std::string_view key, std::string_view value) {
  // Line breaks are checked first, so "a\r\nb" gets the line-break message rather than the
  // control-character one.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    return std::string(key) + text::J(" には改行を含めることはできません。");
  }
  if (HasControlCharacter(value)) return std::string(key) + text::J(" には制御文字を含めることはできません。");
  return std::nullopt;
}

std::optional<std::string> CredentialRefusal(std::string_view key, const Credential& credential) {
  // Control characters are checked before the length, so a long pair that holds a tab gets the
  // control-character message.
  if (HasControlCharacter(credential.User) || HasControlCharacter(credential.Password)) {
    return std::string(key) + text::J(" のユーザー名とパスワードには制御文字を含めることはできません。");
  }
  if (JoinCredential(credential.User, credential.Password).size() > kCredentialMaxBytes) {
    return std::string(key) + text::J(" のユーザー名とパスワードは合わせて ") +
           std::to_string(kCredentialMaxBytes - 1) + text::J(" バイト (全角文字は2バイト) までにしてください。");
  }
  return std::nullopt;
}

std::string KeyOfTextMember(std::string Settings::*member) {
  // Member pointers are compared, so only a row whose member is exactly `member` counts, and the
  // first such row wins. A row that holds a number or flag member never matches.
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& entry : section.Keys) {
      const auto* text = std::get_if<std::string Settings::*>(&entry.Member);
      if (text != nullptr && *text == member) return std::string(entry.Key());
    }
  }
  return std::string();
}

}  // namespace settings
