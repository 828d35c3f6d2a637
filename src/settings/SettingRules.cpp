// SPDX-License-Identifier: MIT
#include "settings/SettingRules.h"

#include <algorithm>
#include <charconv>
#include <climits>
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

constexpr int kDateModes[] = {0, 1, 3, 7};
// BrowserPanel: 2 shows the history, every other value the favourites.
constexpr int kBrowserPanels[] = {1, 2};
// The largest a count of seconds, items or days may be: what the dialog's fields offer.
constexpr int kFieldMax = 65000;
constexpr int kPortMax = 65535;

// The key names of the numbered families, as the rules spell them.
constexpr std::string_view kNumbered = "<n>";

constexpr SettingRule kRules[] = {
    {"ProgramTitle", F::kStartupOnly},
    // Ev_Main
    {"Pausetime", F::kNumber, 0, 300},
    {"MhtSaveDate", F::kNumber, 1, 30},
    {"MhtSaveRun", F::kNumber, INT_MIN, INT_MAX},
    {"ScrapMhtFolder", F::kText},
    {"ScraptFolderOpt", F::kChoice, 0, 4},
    {"MhtImages", F::kFlag},
    {"MhtBGSounds", F::kFlag},
    {"MhtObjects", F::kFlag},
    {"MhtStyleSheets", F::kFlag},
    {"MhtFrames", F::kFlag},
    {"EvwSeekMax", F::kNumber, 1, 50},
    {"SearchThread", F::kChoice, 0, 2},
    {"RefreshTime", F::kDecimal},
    {"AutoUpdate", F::kFlag},
    {"MidokuSave", F::kFlag},
    {"DupAction", F::kChoice, 0, 2},
    {"TreeOpen", F::kChoice, 0, 3},
    {"DialogQues", F::kFlag},
    {"ListBold", F::kFlag},
    {"TreeBold", F::kFlag},
    {"FolderSeek", F::kFlag},
    {"SearchAll", F::kFlag},
    {"Cscroll", F::kFlag},
    {"TreeFontSize", F::kNumber, 8, 14},
    {"ListFontSize", F::kNumber, 8, 14},
    {"ItemMax", F::kNumber, 0, kFieldMax},
    {"DateMax", F::kNumber, 0, kFieldMax},
    {"SearchEngine", F::kText},
    {"HomePage", F::kText},
    {"BrankStart", F::kFlag},
    {"TrayRefreshMode", F::kChoice, 0, 3},
    // The dialog offers 30 to 300 minutes, and the file keeps what the dialog offers.
    {"TrayRefreshTime", F::kNumber, 30, 300},
    {"TaskIconMode", F::kFlag},
    {"NoBalloon", F::kChoice, 0, 2},
    // -1 switches the read delay off.
    {"KidokuTime", F::kNumber, -1, 99},
    {"NoTreeFocus", F::kFlag},
    {"NoListSelect", F::kChoice, 0, 1},
    {"LinkOpen", F::kChoice, 0, 2},
    {"ReadChange", F::kChoice, 0, 2},
    {"OneClickEdit", F::kFlag},
    {"SupportTags", F::kChoice, 0, 2},
    {"SearchTitle", F::kFlag},
    {"SearchDesc", F::kFlag},
    {"SearchCreate", F::kFlag},
    {"SearchCagory", F::kFlag},
    {"HTTPTimeout", F::kNumber, 0, 999},
    {"HTTPTotalTimeout", F::kNumber, 0, 86400},
    {"ViewStyle", F::kChoice, 0, 2},
    {"ViewName", F::kText},
    {"MultiLineTab", F::kFlag},
    {"MaxDescription", F::kNumber, 0, kFieldMax},
    {"ListNoAddin", F::kFlag},
    {"NormalNoAddin", F::kFlag},
    {"EvwNoAddin", F::kFlag},
    {"SeekGroup", F::kFlag},
    {"HttpThreadMax", F::kNumber, 1, 99},
    {"HttpPerHostMax", F::kNumber, 1, 99},
    {"UseCacheMaxAge", F::kFlag},
    {"InternetPreConfig", F::kChoice, 0, 2},
    {"ProxyServer", F::kText},
    {"ProxyPort", F::kNumber, 1, kPortMax},
    {"ProxySetting", F::kCredential},
    {"ProxyAddUrl", F::kFlag},
    {"AutoAtom", F::kFlag},
    {"AutoPopup", F::kFlag},
    {"FullTextDefault", F::kFlag},
    {"FullTextMax", F::kNumber, 1, 999},
    {"ReaderVertical", F::kFlag},
    {"ReaderFontSize", F::kNumber, 10, 48},
    {"SiteIcons", F::kFlag},
    // Ev_Secure
    {"SecureMode", F::kFlag},
    {"ListNoScript", F::kFlag},
    {"ListNoFrame", F::kFlag},
    {"ListNoVideo", F::kFlag},
    {"ListNoSound", F::kFlag},
    {"ListNoImage", F::kFlag},
    {"SecNoScript", F::kFlag},
    {"SecNoFrame", F::kFlag},
    {"SecNoVideo", F::kFlag},
    {"SecNoSound", F::kFlag},
    {"SecNoImage", F::kFlag},
    {"Silent", F::kFlag},
    {"ActiveXInstall", F::kFlag},
    {"FileDownload", F::kFlag},
    {"PopupBlock", F::kFlag},
    {"LocalLockDown", F::kFlag},
    {"ProtocolLockDown", F::kFlag},
    {"BlockInputPrompt", F::kFlag},
    // Ev_Address, Ev_Keyword
    {"AddressMax", F::kListEntry},
    {"Address<n>", F::kListEntry},
    {"KeywordMax", F::kListEntry},
    {"Keyword<n>", F::kListEntry},
    // Ev_Action: a mouse button's value is 0 for no command or n for command n - 1.
    {"MouseAction", F::kFlag},
    {"MouseActMax", F::kListEntry},
    {"MouseAct<n>", F::kListEntry},
    {"MouseButtonLR", F::kChoice, 0, 31},
    {"MouseButtonRL", F::kChoice, 0, 31},
    {"MouseButtonLSU", F::kChoice, 0, 31},
    {"MouseButtonLSD", F::kChoice, 0, 31},
    {"MouseButtonRSU", F::kChoice, 0, 31},
    {"MouseButtonRSD", F::kChoice, 0, 31},
    {"MouseButtonMid", F::kChoice, 0, 31},
    {"MouseButtonFour", F::kChoice, 0, 31},
    {"MouseButtonFive", F::kChoice, 0, 31},
    // Ev_FTP
    {"FTPSync", F::kFlag},
    {"FTPSyncExt", F::kText},
    {"FTPTimeOut", F::kNumber, 3, 999},
    {"FTPPassive", F::kFlag},
    {"FTPPort", F::kNumber, 1, kPortMax},
    {"FTPServerName", F::kText},
    {"FTPFolderName", F::kText},
    {"FTPUserName", F::kCredential},
    {"FTPSyncPlace", F::kChoice, 0, 2},
    {"FTPSecure", F::kChoice, 0, 2},
    // Ev_WebService
    {"Hatenabook", F::kFlag},
    {"Delicious", F::kFlag},
    {"HatenabookAddress", F::kText},
    {"DeliciousAddress", F::kText},
    {"DeliciousName", F::kText},
    // Ev_Bloglines
    {"BloglinesSync", F::kFlag},
    {"BloglinesFlag", F::kFlag},
    {"BloglinesClone", F::kFlag},
    {"BloglinesDbl", F::kFlag},
    {"BloglinesUser", F::kCredential},
    {"BloglinesServiceBase", F::kText},
    {"BloglinesWebBase", F::kText},
    // Ev_Html
    {"HtmlExceptLen", F::kNumber, 0, 99},
    // Ev_Browser: the web engine's options
    {"GPURendering", F::kFlag},
    {"CookiePolicy", F::kChoice, 0, 2},
    {"CacheMode", F::kChoice, 0, 2},
    {"SiteScripts", F::kFlag},
    {"SiteImages", F::kFlag},
    // Sz_Headlist
    {"LstWidth_<n>", F::kNumber, 0, 32767},
    // Sz_ViewMode
    {"ViewSetSave", F::kFlag},
    {"ExtViewSetSave", F::kFlag},
    {"AllowDrag", F::kFlag},
    {"BrowserIconB", F::kFlag},
    {"ToolCaption", F::kFlag},
    {"FormViewMode", F::kChoice, 1, 4},
    {"RestoreTab", F::kChoice, 0, 2},
    {"BrowserPanel", F::kChoice, 0, 0, kBrowserPanels},
    {"ThemeName", F::kText},
    {"StyleName", F::kText},
    {"GridLineColor", F::kFlag},
    {"ListHeader", F::kFlag},
    {"ListAdjust", F::kFlag},
    {"GridLines", F::kFlag},
    {"CursorTop", F::kFlag},
    {"TabLock", F::kChoice, 0, 3},
    {"EvwTabLock", F::kChoice, 0, 3},
    {"BrwTabLock", F::kChoice, 0, 3},
    {"TabAdd", F::kFlag},
    {"TabDelLeft", F::kFlag},
    {"SortNum", F::kChoice, 0, 5},
    {"EvwSortNum", F::kChoice, 0, 5},
    {"SortUpDown", F::kFlag},
    {"EvwSortUpDown", F::kFlag},
    {"DateMode", F::kChoice, 0, 0, kDateModes},
    {"EvwDateMode", F::kChoice, 0, 0, kDateModes},
    {"MidokuOnly", F::kChoice, 0, 3},
    {"EvwMidokuOnly", F::kChoice, 0, 3},
    {"AddDetail", F::kFlag},
};

// A numbered family: the name before "<n>" and how many entries its list may hold.
struct Family {
  std::string_view Prefix;
  int Max;
};

constexpr Family kFamilies[] = {
    {"Address", kHistoryMax},
    {"Keyword", kHistoryMax},
    {"MouseAct", kMouseActLimit},
    {"LstWidth_", static_cast<int>(kListColumns)},
};

// The entry number of `key` in `family` (from 1), or nothing.
std::optional<int> EntryNumber(std::string_view key, const Family& family) {
  if (!platform::StartsWithAsciiNoCase(key, family.Prefix)) return std::nullopt;
  const std::string_view digits = key.substr(family.Prefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || digits.front() == '0' || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  if (number < 1 || number > family.Max) return std::nullopt;
  return number;
}

const SettingRule* RuleNamed(std::string_view key) {
  for (const SettingRule& rule : kRules) {
    if (platform::EqualsAsciiNoCase(rule.Key, key)) return &rule;
  }
  return nullptr;
}

std::string FamilyRuleName(const Family& family) {
  return std::string(family.Prefix) + std::string(kNumbered);
}

// The entry number of a numbered key whose family `prefix` names, or 0.
int NumberOf(const SettingKey& key, std::string_view prefix) {
  for (const Family& family : kFamilies) {
    if (family.Prefix != prefix) continue;
    return EntryNumber(key.Key, family).value_or(0);
  }
  return 0;
}

bool IsFamily(const SettingKey& key, std::string_view prefix) {
  return key.Rule != nullptr && key.Rule->Key == FamilyRuleName(Family{prefix, 0});
}

// The row of the file's table that reads `key`, or nullptr (ProgramTitle, the numbered
// entries).
const SettingsKey* TableKey(std::string_view key) {
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& entry : section.Keys) {
      if (platform::EqualsAsciiNoCase(entry.Key, key)) return &entry;
    }
  }
  return nullptr;
}

std::string ShownCredential(const Credential& credential) {
  if (credential.User.empty() && credential.Password.empty()) return std::string();
  return credential.Password.empty() ? credential.User : credential.User + text::J(" (パスワードあり)");
}

struct TextOfMember {
  const Settings& settings;
  std::string operator()(std::monostate) const { return std::string(); }
  std::string operator()(bool Settings::*flag) const { return settings.*flag ? "1" : "0"; }
  std::string operator()(std::string Settings::*text) const { return settings.*text; }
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
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return number;
}

std::string Named(const SettingKey& key, std::string_view utf8) {
  return key.Key + text::J(utf8);
}

std::string ChoiceList(const SettingRule& rule) {
  std::string list;
  for (int choice : rule.Choices) list += (list.empty() ? "" : ", ") + std::to_string(choice);
  return list;
}

// The message that refuses `value` for a key of a number form, or nothing.
std::optional<std::string> NumberRefusal(const SettingKey& key, std::string_view value, int& number) {
  const SettingRule& rule = *key.Rule;
  const std::optional<int> parsed = ParseWholeNumber(value);
  if (parsed && rule.Allows(*parsed)) {
    number = *parsed;
    return std::nullopt;
  }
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
  void operator()(auto member) const {
    using Number = std::remove_reference_t<decltype(settings.*member)>;
    settings.*member = static_cast<Number>(number);
  }
};

void AssignMember(Settings& settings, const KeyMember& member, std::string_view value, int number) {
  std::visit(AssignToMember{settings, value, number}, member);
}

// A text as the dialog keeps it.
std::string DialogText(const SettingKey& key, std::string_view value) {
  std::string kept(value);
  if (platform::EqualsAsciiNoCase(key.Key, "FTPSyncExt") && text::TrimRightJ(kept).empty()) return "syn";
  if (platform::EqualsAsciiNoCase(key.Key, "FTPFolderName") && kept.starts_with('/')) kept.erase(0, 1);
  return kept;
}

// No byte of a double-byte character is below 0x40, so a byte search finds only real
// control characters.
bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::optional<std::string> SetText(Settings& settings, const SettingKey& key, std::string_view value) {
  if (std::optional<std::string> refused = TextValueRefusal(key.Key, value)) return refused;
  const SettingsKey* row = TableKey(key.Key);
  if (row == nullptr) return Named(key, " は変更できません。");
  AssignMember(settings, row->Member, DialogText(key, value), 0);
  return std::nullopt;
}

std::optional<std::string> SetNumber(Settings& settings, const SettingKey& key, std::string_view value) {
  int number = 0;
  if (std::optional<std::string> refused = NumberRefusal(key, value, number)) return refused;
  if (const int column = NumberOf(key, "LstWidth_"); column > 0) {
    settings.LstWidth[static_cast<size_t>(column - 1)] = number;
    return std::nullopt;
  }
  const SettingsKey* row = TableKey(key.Key);
  if (row == nullptr) return Named(key, " は変更できません。");
  AssignMember(settings, row->Member, value, number);
  return std::nullopt;
}

}  // namespace

bool SettingRule::Allows(int value) const {
  if (Form != ValueForm::kNumber && Form != ValueForm::kChoice) return false;
  if (!Choices.empty()) return std::find(Choices.begin(), Choices.end(), value) != Choices.end();
  return value >= Min && value <= Max;
}

int SettingRule::Clamp(int value) const {
  if (!Choices.empty()) return Allows(value) ? value : Choices.front();
  return std::clamp(value, Min, Max);
}

std::span<const SettingRule> SettingRules() {
  return kRules;
}

const SettingRule* FindSettingRule(std::string_view key) {
  if (key.find('<') == std::string_view::npos) {
    for (const Family& family : kFamilies) {
      if (EntryNumber(key, family)) return RuleNamed(FamilyRuleName(family));
    }
  }
  return RuleNamed(key);
}

std::vector<SettingKey> SettingKeys(const Settings& settings) {
  std::vector<SettingKey> keys;
  keys.push_back({"Ev_Extension", "ProgramTitle", RuleNamed("ProgramTitle")});
  auto numbered = [&keys](std::string_view section, std::string_view prefix, size_t count) {
    for (size_t i = 1; i <= count; ++i) {
      const std::string key = std::string(prefix) + std::to_string(i);
      keys.push_back({std::string(section), key, FindSettingRule(key)});
    }
  };
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& entry : section.Keys) {
      const std::string_view name = entry.Key;
      switch (entry.Kind) {
        case KeyKind::kColumnWidths:
          numbered(section.Name, name, kListColumns);
          continue;
        case KeyKind::kAddressList:
        case KeyKind::kKeywordList: {
          keys.push_back({std::string(section.Name), std::string(name), RuleNamed(name)});
          const int count = settings.*std::get<int Settings::*>(entry.Member);
          numbered(section.Name, name.substr(0, name.size() - 3),
                   static_cast<size_t>(std::clamp(count, 0, kHistoryMax)));
          continue;
        }
        case KeyKind::kMouseActList:
          keys.push_back({std::string(section.Name), std::string(name), RuleNamed(name)});
          numbered(section.Name, "MouseAct", std::min(settings.MouseAct.size(), static_cast<size_t>(kMouseActLimit)));
          continue;
        default:
          keys.push_back({std::string(section.Name), std::string(name), RuleNamed(name)});
          continue;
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
  if (name.empty() || name.find('<') != std::string_view::npos) return std::nullopt;
  // Every key of the largest lists: a numbered key is known whatever its list holds now.
  Settings full;
  full.AddressMax = kHistoryMax;
  full.KeywordMax = kHistoryMax;
  full.MouseAct.resize(kMouseActLimit);
  for (SettingKey& key : SettingKeys(full)) {
    if (!platform::EqualsAsciiNoCase(key.Key, name)) continue;
    if (!section.empty() && !platform::EqualsAsciiNoCase(key.Section, section)) return std::nullopt;
    return std::move(key);
  }
  return std::nullopt;
}

std::string StoredValue(const Settings& settings, const SettingKey& key) {
  if (key.Rule == nullptr) return std::string();
  if (key.Key == "ProgramTitle") return settings.ProgramTitle;
  if (key.Key == "RefreshTime") return FormatRefreshTime(settings.RefreshTime);
  if (key.Key == "ProxySetting") return ShownCredential(settings.ProxySetting);
  if (key.Key == "MouseActMax") return std::to_string(settings.MouseAct.size());
  if (const int n = NumberOf(key, "Address"); n > 0 && IsFamily(key, "Address")) {
    return settings.Address[static_cast<size_t>(n - 1)];
  }
  if (const int n = NumberOf(key, "Keyword"); n > 0 && IsFamily(key, "Keyword")) {
    return settings.Keyword[static_cast<size_t>(n - 1)];
  }
  if (const int n = NumberOf(key, "MouseAct"); n > 0 && IsFamily(key, "MouseAct")) {
    const size_t index = static_cast<size_t>(n - 1);
    return index < settings.MouseAct.size() ? FormatMouseAct(settings.MouseAct[index]) : std::string();
  }
  if (const int n = NumberOf(key, "LstWidth_"); n > 0)
    return std::to_string(settings.LstWidth[static_cast<size_t>(n - 1)]);
  const SettingsKey* row = TableKey(key.Key);
  if (row == nullptr) return std::string();
  const std::string text = MemberText(settings, row->Member);
  return key.Rule->Form == ValueForm::kCredential ? ShownCredential(ReadCredential(text)) : text;
}

std::optional<std::string> SetStoredValue(Settings& settings, const SettingKey& key, std::string_view value) {
  if (key.Rule == nullptr) return text::J("設定のキーがありません: ") + key.Key;
  switch (key.Rule->Form) {
    case ValueForm::kFlag:
      if (value != "0" && value != "1") return Named(key, " には 1 か 0 を指定してください。");
      AssignMember(settings, TableKey(key.Key)->Member, value, value == "1" ? 1 : 0);
      return std::nullopt;
    case ValueForm::kNumber:
    case ValueForm::kChoice:
      return SetNumber(settings, key, value);
    case ValueForm::kText:
      return SetText(settings, key, value);
    case ValueForm::kDecimal:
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
  return Named(key, " は起動時に読み込むだけの設定のため、plover.ini を直接編集してください。");
}

std::optional<std::string> SetCredentialValue(Settings& settings, const SettingKey& key, const Credential& credential) {
  if (key.Rule == nullptr || key.Rule->Form != ValueForm::kCredential) {
    return Named(key, " はユーザー名とパスワードの設定ではありません。");
  }
  if (std::optional<std::string> refused = CredentialRefusal(key.Key, credential)) return refused;
  if (key.Key == "ProxySetting") {
    // Plain in memory; the save scrambles it, and an empty pair is stored as nothing.
    settings.ProxySetting = credential;
    return std::nullopt;
  }
  // The FTP and Bloglines pairs are kept scrambled, an empty pair too.
  AssignMember(settings, TableKey(key.Key)->Member, StoreCredential(credential), 0);
  return std::nullopt;
}

std::optional<std::string> TextValueRefusal(std::string_view key, std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    return std::string(key) + text::J(" には改行を含めることはできません。");
  }
  if (HasControlCharacter(value)) return std::string(key) + text::J(" には制御文字を含めることはできません。");
  return std::nullopt;
}

std::optional<std::string> CredentialRefusal(std::string_view key, const Credential& credential) {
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
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& entry : section.Keys) {
      const auto* text = std::get_if<std::string Settings::*>(&entry.Member);
      if (text != nullptr && *text == member) return std::string(entry.Key);
    }
  }
  return std::string();
}

}  // namespace settings
