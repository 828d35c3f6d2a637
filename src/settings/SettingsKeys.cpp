// SPDX-License-Identifier: MIT
#include "settings/private/SettingsKeys.h"

#include <climits>
#include <string>
#include <variant>

namespace settings {

namespace {

using S = Settings;
using K = KeyKind;
using F = ValueForm;

// The only values DateMode and EvwDateMode may hold; their rows give this list as the rule's
// Choices with a 0..0 range, and the static_assert below checks each entry against the row's
// KeptMin..KeptMax.
constexpr int kDateModes[] = {0, 1, 3, 7};
// BrowserPanel: 2 shows the history, every other value the favourites.
constexpr int kBrowserPanels[] = {1, 2};
// The largest a count of seconds, items or days may be: what the dialog's fields offer.
constexpr int kFieldMax = 65000;
// The largest port number a 16-bit port field holds; the ProxyPort and FTPPort rules allow 1 up to
// it.
constexpr int kPortMax = 65535;

// A key whose value the loader keeps within the range the user may choose.
constexpr SettingsKey Kept(SettingRule rule, KeyMember member, KeyKind kind = KeyKind::kPlain) {
  // KeptMin and KeptMax copy the rule's own bounds, so ReadNumber and WriteNumber clamp to exactly
  // what the rule allows: TrayRefreshTime stored as 10 is read as 30, and 500 as 300.
  return {rule, member, kind, rule.Min, rule.Max};
}

// Each row pairs a rule (key name, form, range, optional choice list) with the Settings member it
// fills, an optional kind that picks special handling in ReadKey and WriteKey, optional kept
// bounds and an optional numbered-entry rule; rows are read and written in this order. A row with
// {} for its member, such as RefreshTime, is handled only through its kind.
constexpr SettingsKey kMain[] = {
    {{"Pausetime", F::kNumber, 0, 300}, &S::Pausetime},
    {{"MhtSaveDate", F::kNumber, 1, 30}, &S::MhtSaveDate},
    {{"MhtSaveRun", F::kNumber, INT_MIN, INT_MAX}, &S::MhtSaveRun},
    {{"ScrapMhtFolder", F::kText}, &S::ScrapMhtFolder},
    {{"ScraptFolderOpt", F::kChoice, 0, 4}, &S::ScraptFolderOpt},
    {{"MhtImages", F::kFlag}, &S::MhtImages},
    {{"MhtBGSounds", F::kFlag}, &S::MhtBGSounds},
    {{"MhtObjects", F::kFlag}, &S::MhtObjects},
    {{"MhtStyleSheets", F::kFlag}, &S::MhtStyleSheets},
    {{"MhtFrames", F::kFlag}, &S::MhtFrames},
    Kept({"EvwSeekMax", F::kNumber, 1, 50}, &S::EvwSeekMax),
    {{"SearchThread", F::kChoice, 0, 2}, &S::SearchThread},
    {{"RefreshTime", F::kDecimal}, {}, K::kRefreshTime},
    {{"AutoUpdate", F::kFlag}, &S::AutoUpdate},
    {{"MidokuSave", F::kFlag}, &S::MidokuSave},
    {{"DupAction", F::kChoice, 0, 2}, &S::DupAction},
    {{"TreeOpen", F::kChoice, 0, 3}, &S::TreeOpen},
    {{"DialogQues", F::kFlag}, &S::DialogQues},
    {{"ListBold", F::kFlag}, &S::ListBold},
    {{"TreeBold", F::kFlag}, &S::TreeBold},
    {{"FolderSeek", F::kFlag}, &S::FolderSeek},
    {{"SearchAll", F::kFlag}, &S::SearchAll},
    {{"Cscroll", F::kFlag}, &S::Cscroll},
    {{"TreeFontSize", F::kNumber, 8, 14}, &S::TreeFontSize},
    {{"ListFontSize", F::kNumber, 8, 14}, &S::ListFontSize},
    {{"ItemMax", F::kNumber, 0, kFieldMax}, &S::ItemMax},
    {{"DateMax", F::kNumber, 0, kFieldMax}, &S::DateMax, K::kDateMax},
    {{"SearchEngine", F::kText}, &S::SearchEngine},
    {{"HomePage", F::kText}, &S::HomePage},
    {{"BrankStart", F::kFlag}, &S::BrankStart},
    {{"TrayRefreshMode", F::kChoice, 0, 3}, &S::TrayRefreshMode},
    // The dialog offers 30 to 300 minutes, and the file keeps what the dialog offers.
    Kept({"TrayRefreshTime", F::kNumber, 30, 300}, &S::TrayRefreshTime),
    {{"TaskIconMode", F::kFlag}, &S::TaskIconMode},
    {{"NoBalloon", F::kChoice, 0, 2}, &S::NoBalloon},
    // -1 switches the read delay off.
    {{"KidokuTime", F::kNumber, -1, 99}, &S::KidokuTime},
    {{"NoTreeFocus", F::kFlag}, &S::NoTreeFocus},
    {{"NoListSelect", F::kChoice, 0, 1}, &S::NoListSelect},
    {{"LinkOpen", F::kChoice, 0, 2}, &S::LinkOpen},
    {{"ReadChange", F::kChoice, 0, 2}, &S::ReadChange},
    {{"OneClickEdit", F::kFlag}, &S::OneClickEdit},
    {{"SupportTags", F::kChoice, 0, 2}, &S::SupportTags},
    {{"SearchTitle", F::kFlag}, &S::SearchTitle},
    {{"SearchDesc", F::kFlag}, &S::SearchDesc},
    {{"SearchCreate", F::kFlag}, &S::SearchCreate},
    {{"SearchCagory", F::kFlag}, &S::SearchCagory},
    {{"HTTPTimeout", F::kNumber, 0, 999}, &S::HTTPTimeout},
    {{"HTTPTotalTimeout", F::kNumber, 0, 86400}, &S::HTTPTotalTimeout},
    {{"ViewStyle", F::kChoice, 0, 2}, &S::ViewStyle},
    {{"ViewName", F::kText}, &S::ViewName},
    {{"MultiLineTab", F::kFlag}, &S::MultiLineTab},
    {{"MaxDescription", F::kNumber, 0, kFieldMax}, &S::MaxDescription},
    {{"ListNoAddin", F::kFlag}, &S::ListNoAddin},
    {{"NormalNoAddin", F::kFlag}, &S::NormalNoAddin},
    {{"EvwNoAddin", F::kFlag}, &S::EvwNoAddin},
    {{"SeekGroup", F::kFlag}, &S::SeekGroup},
    // With no fetch allowed at a time an update run would never end.
    {{"HttpThreadMax", F::kNumber, 1, 99}, &S::HttpThreadMax, K::kPlain, 1},
    // One at a time to each host is the least: a run must still fetch every channel.
    {{"HttpPerHostMax", F::kNumber, 1, 99}, &S::HttpPerHostMax, K::kPlain, 1},
    {{"UseCacheMaxAge", F::kFlag}, &S::UseCacheMaxAge},
    {{"InternetPreConfig", F::kChoice, 0, 2}, &S::InternetPreConfig},
    {{"ProxyServer", F::kText}, &S::ProxyServer},
    {{"ProxyPort", F::kNumber, 1, kPortMax}, &S::ProxyPort},
    {{"ProxySetting", F::kCredential}, {}, K::kProxySetting},
    {{"ProxyAddUrl", F::kFlag}, &S::ProxyAddUrl},
    {{"AutoAtom", F::kFlag}, &S::AutoAtom},
    {{"AutoPopup", F::kFlag}, &S::AutoPopup},
    {{"FullTextDefault", F::kFlag}, &S::FullTextDefault},
    Kept({"FullTextMax", F::kNumber, 1, 999}, &S::FullTextMax),
    {{"ReaderVertical", F::kFlag}, &S::ReaderVertical},
    Kept({"ReaderFontSize", F::kNumber, 10, 48}, &S::ReaderFontSize),
    {{"SiteIcons", F::kFlag}, &S::SiteIcons},
};

// SecureMode's kind lets the loader only turn it on: a stored false leaves a true value in memory
// as it was, while a save still writes the flag as it stands.
constexpr SettingsKey kSecure[] = {
    {{"SecureMode", F::kFlag}, &S::SecureMode, K::kSecureMode},
    {{"ListNoScript", F::kFlag}, &S::ListNoScript},
    {{"ListNoFrame", F::kFlag}, &S::ListNoFrame},
    {{"ListNoVideo", F::kFlag}, &S::ListNoVideo},
    {{"ListNoSound", F::kFlag}, &S::ListNoSound},
    {{"ListNoImage", F::kFlag}, &S::ListNoImage},
    {{"SecNoScript", F::kFlag}, &S::SecNoScript},
    {{"SecNoFrame", F::kFlag}, &S::SecNoFrame},
    {{"SecNoVideo", F::kFlag}, &S::SecNoVideo},
    {{"SecNoSound", F::kFlag}, &S::SecNoSound},
    {{"SecNoImage", F::kFlag}, &S::SecNoImage},
    {{"Silent", F::kFlag}, &S::Silent},
    {{"ActiveXInstall", F::kFlag}, &S::ActiveXInstall},
    {{"FileDownload", F::kFlag}, &S::FileDownload},
    {{"PopupBlock", F::kFlag}, &S::PopupBlock},
    {{"LocalLockDown", F::kFlag}, &S::LocalLockDown},
    {{"ProtocolLockDown", F::kFlag}, &S::ProtocolLockDown},
    {{"BlockInputPrompt", F::kFlag}, &S::BlockInputPrompt},
};

// The count key's kept bounds 0..kHistoryMax clamp the stored count, which ReadHistory and
// WriteHistory use as the number of Address<n> entries, so slot indexes stay inside the history
// array. The section is cleared before each write, so entries past a smaller count leave the file.
constexpr SettingsKey kAddress[] = {
    {{"AddressMax", F::kListEntry}, &S::AddressMax, K::kAddressList, 0, kHistoryMax, {"Address<n>", F::kListEntry}},
};

// Same layout as Ev_Address for the keyword history; HistoryOf picks the Keyword array from this
// row's kind.
constexpr SettingsKey kKeyword[] = {
    {{"KeywordMax", F::kListEntry}, &S::KeywordMax, K::kKeywordList, 0, kHistoryMax, {"Keyword<n>", F::kListEntry}},
};

// A mouse button's value is 0 for no command or n for command n - 1.
constexpr SettingsKey kAction[] = {
    {{"MouseAction", F::kFlag}, &S::MouseAction},
    {{"MouseActMax", F::kListEntry}, {}, K::kMouseActList, -1, kMouseActLimit, {"MouseAct<n>", F::kListEntry}},
    {{"MouseButtonLR", F::kChoice, 0, 31}, &S::MouseButtonLR},
    {{"MouseButtonRL", F::kChoice, 0, 31}, &S::MouseButtonRL},
    {{"MouseButtonLSU", F::kChoice, 0, 31}, &S::MouseButtonLSU},
    {{"MouseButtonLSD", F::kChoice, 0, 31}, &S::MouseButtonLSD},
    {{"MouseButtonRSU", F::kChoice, 0, 31}, &S::MouseButtonRSU},
    {{"MouseButtonRSD", F::kChoice, 0, 31}, &S::MouseButtonRSD},
    {{"MouseButtonMid", F::kChoice, 0, 31}, &S::MouseButtonMid},
    {{"MouseButtonFour", F::kChoice, 0, 31}, &S::MouseButtonFour},
    {{"MouseButtonFive", F::kChoice, 0, 31}, &S::MouseButtonFive},
};

// FTPFolderName loses one leading slash on both read and write; FTPUserName goes through the
// keyring helpers rather than a plain string read.
constexpr SettingsKey kFtp[] = {
    {{"FTPSync", F::kFlag}, &S::FTPSync},
    {{"FTPSyncExt", F::kText}, &S::FTPSyncExt},
    {{"FTPTimeOut", F::kNumber, 3, 999}, &S::FTPTimeOut},
    {{"FTPPassive", F::kFlag}, &S::FTPPassive},
    {{"FTPPort", F::kNumber, 1, kPortMax}, &S::FTPPort},
    {{"FTPServerName", F::kText}, &S::FTPServerName},
    {{"FTPFolderName", F::kText}, &S::FTPFolderName, K::kFolderName},
    {{"FTPUserName", F::kCredential}, &S::FTPUserName, K::kKeyringPair},
    Kept({"FTPSyncPlace", F::kChoice, 0, 2}, &S::FTPSyncPlace),
    Kept({"FTPSecure", F::kChoice, 0, 2}, &S::FTPSecure),
};

// Plain flags and texts: each is read with its current value as the default, so a missing key
// leaves the built-in value.
constexpr SettingsKey kWebService[] = {
    {{"Hatenabook", F::kFlag}, &S::Hatenabook},
    {{"Delicious", F::kFlag}, &S::Delicious},
    {{"HatenabookAddress", F::kText}, &S::HatenabookAddress},
    {{"DeliciousAddress", F::kText}, &S::DeliciousAddress},
    {{"DeliciousName", F::kText}, &S::DeliciousName},
};

// BloglinesUser has the credential form but no special kind, so ReadMember and WriteMember move it
// as a plain string; RuleFitsRow accepts that because its member is a string.
constexpr SettingsKey kBloglines[] = {
    {{"BloglinesSync", F::kFlag}, &S::BloglinesSync},
    {{"BloglinesFlag", F::kFlag}, &S::BloglinesFlag},
    {{"BloglinesClone", F::kFlag}, &S::BloglinesClone},
    {{"BloglinesDbl", F::kFlag}, &S::BloglinesDbl},
    {{"BloglinesUser", F::kCredential}, &S::BloglinesUser},
    {{"BloglinesServiceBase", F::kText}, &S::BloglinesServiceBase},
    {{"BloglinesWebBase", F::kText}, &S::BloglinesWebBase},
};

constexpr SettingsKey kHtml[] = {
    {{"HtmlExceptLen", F::kNumber, 0, 99}, &S::HtmlExceptLen},
};

// The web engine's options.
constexpr SettingsKey kBrowser[] = {
    {{"GPURendering", F::kFlag}, &S::GPURendering},       Kept({"CookiePolicy", F::kChoice, 0, 2}, &S::CookiePolicy),
    Kept({"CacheMode", F::kChoice, 0, 2}, &S::CacheMode), {{"SiteScripts", F::kFlag}, &S::SiteScripts},
    {{"SiteImages", F::kFlag}, &S::SiteImages},
};

// No count key: the empty rule key makes EveryRuleFitsItsRow skip RuleFitsRow here, and the widths
// are read and written as LstWidth_1 to LstWidth_<kListColumns>, the count EntryLimit gives for
// this kind instead of the INT_MAX kept bound.
constexpr SettingsKey kHeadlist[] = {
    {{}, {}, K::kColumnWidths, INT_MIN, INT_MAX, {"LstWidth_<n>", F::kNumber, 0, 32767}},
};

// Rows of kind kViewState or kExtViewState are written only while ViewSetSave or ExtViewSetSave is
// false; ThemeName is skipped on its own and written right after StyleName.
constexpr SettingsKey kViewMode[] = {
    {{"ViewSetSave", F::kFlag}, &S::ViewSetSave},
    {{"ExtViewSetSave", F::kFlag}, &S::ExtViewSetSave},
    {{"AllowDrag", F::kFlag}, &S::AllowDrag},
    {{"BrowserIconB", F::kFlag}, &S::BrowserIconB},
    {{"ToolCaption", F::kFlag}, &S::ToolCaption},
    Kept({"FormViewMode", F::kChoice, 1, 4}, &S::FormViewMode, K::kFormViewMode),
    {{"RestoreTab", F::kChoice, 0, 2}, &S::RestoreTab},
    {{"BrowserPanel", F::kChoice, 0, 0, kBrowserPanels}, &S::BrowserPanel},
    {{"ThemeName", F::kText}, &S::ThemeName, K::kThemeName},
    {{"StyleName", F::kText}, &S::StyleName, K::kStyleName},
    {{"GridLineColor", F::kFlag}, &S::GridLineColor},
    {{"ListHeader", F::kFlag}, &S::ListHeader},
    {{"ListAdjust", F::kFlag}, &S::ListAdjust},
    {{"GridLines", F::kFlag}, &S::GridLines},
    {{"CursorTop", F::kFlag}, &S::CursorTop},
    {{"TabLock", F::kChoice, 0, 3}, &S::TabLock},
    {{"EvwTabLock", F::kChoice, 0, 3}, &S::EvwTabLock},
    {{"BrwTabLock", F::kChoice, 0, 3}, &S::BrwTabLock},
    {{"TabAdd", F::kFlag}, &S::TabAdd},
    {{"TabDelLeft", F::kFlag}, &S::TabDelLeft},
    // The headline list has six sortable columns.
    Kept({"SortNum", F::kChoice, 0, 5}, &S::SortNum, K::kViewState),
    Kept({"EvwSortNum", F::kChoice, 0, 5}, &S::EvwSortNum, K::kExtViewState),
    {{"SortUpDown", F::kFlag}, &S::SortUpDown, K::kViewState},
    {{"EvwSortUpDown", F::kFlag}, &S::EvwSortUpDown, K::kExtViewState},
    {{"DateMode", F::kChoice, 0, 0, kDateModes}, &S::DateMode, K::kViewState},
    {{"EvwDateMode", F::kChoice, 0, 0, kDateModes}, &S::EvwDateMode, K::kExtViewState},
    {{"MidokuOnly", F::kChoice, 0, 3}, &S::MidokuOnly, K::kViewState},
    {{"EvwMidokuOnly", F::kChoice, 0, 3}, &S::EvwMidokuOnly, K::kExtViewState},
    {{"AddDetail", F::kFlag}, &S::AddDetail},
};

// The third field marks the sections WriteSettings clears before writing, those holding numbered
// entries whose count can shrink. Each name starts with Ev_ or Sz_, the prefixes
// SettingsBytesLookDamaged must find at least once before it accepts a file as not damaged.
constexpr SettingsSection kSections[] = {
    {"Ev_Main", kMain},
    {"Ev_Secure", kSecure},
    {"Ev_Address", kAddress, true},
    {"Ev_Keyword", kKeyword, true},
    {"Ev_Action", kAction, true},
    {"Ev_FTP", kFtp},
    {"Ev_WebService", kWebService},
    {"Ev_Bloglines", kBloglines},
    {"Ev_Html", kHtml},
    {"Ev_Browser", kBrowser},
    {"Sz_Headlist", kHeadlist, true},
    {"Sz_ViewMode", kViewMode},
};

// True when the row's member variant holds a pointer of exactly the type Member.
template <typename Member>
constexpr bool Holds(const SettingsKey& row) {
  return std::holds_alternative<Member>(row.Member);
}

// Whether the member a row fills can hold every value its rule allows, and the loader
// keeps every one of them.
constexpr bool RuleFitsRow(const SettingsKey& row) {
  const SettingRule& rule = row.Rule;
  // The forms other than number and choice are settled by the member's type or the row's kind
  // alone; kStartupOnly always fails, so no table row can use it without stopping the build.
  switch (rule.Form) {
    case F::kFlag:
      return Holds<bool S::*>(row);
    case F::kText:
      return Holds<std::string S::*>(row);
    case F::kDecimal:
      // Only the RefreshTime row may be a decimal: ReadKey and WriteKey move it through
      // FormatRefreshTime and ParseRefreshTime, not through a member pointer.
      return row.Kind == K::kRefreshTime;
    case F::kCredential:
      // A credential is either the proxy setting, moved by its kind, or a string member.
      return row.Kind == K::kProxySetting || Holds<std::string S::*>(row);
    case F::kListEntry:
      return !row.Entries.Key.empty();
    case F::kStartupOnly:
      return false;
    case F::kNumber:
    case F::kChoice:
      break;
  }
  // A number or choice needs a numeric member: with no member, a flag or a text there would be
  // nothing ReadNumber could clamp and store.
  if (Holds<std::monostate>(row) || Holds<bool S::*>(row) || Holds<std::string S::*>(row)) return false;
  // Every value of an explicit choice list, such as kDateModes or kBrowserPanels, must pass the
  // clamp unchanged.
  for (int choice : rule.Choices) {
    if (choice < row.KeptMin || choice > row.KeptMax) return false;
  }
  // The rule's range must lie within the kept range, so clamping on read never alters a value the
  // rule allows. Example: HttpThreadMax has rule 1..99 and KeptMin 1, so 1 >= 1 holds, and a
  // stored 0 is still raised to 1.
  return rule.Min >= row.KeptMin && rule.Max <= row.KeptMax;
}

// Walks every row of every section at compile time; rows without a top-level key, such as the
// column widths, only have their entry pattern checked.
constexpr bool EveryRuleFitsItsRow() {
  for (const SettingsSection& section : kSections) {
    for (const SettingsKey& row : section.Keys) {
      if (!row.Rule.Key.empty() && !RuleFitsRow(row)) return false;
      // NumberedKey builds entry names from EntryPrefix of this pattern plus a 1-based number, so
      // each pattern must end in the placeholder.
      if (!row.Entries.Key.empty() && !row.Entries.Key.ends_with("<n>")) return false;
    }
  }
  return true;
}

// Stops the build as soon as any row in the tables above breaks RuleFitsRow or the entry-pattern
// rule, so a mismatched row never reaches the loader.
static_assert(EveryRuleFitsItsRow(), "a key's rule allows a value its member or the loader cannot keep");

}  // namespace

// How many numbered entries a row can have: 0 for rows without an entry pattern, kListColumns for
// the column widths, whose KeptMax is INT_MAX, and otherwise KeptMax, e.g. kHistoryMax for
// Address.
int EntryLimit(const SettingsKey& row) {
  if (row.Entries.Key.empty()) return 0;
  return row.Kind == KeyKind::kColumnWidths ? static_cast<int>(kListColumns) : row.KeptMax;
}

// A view of the static table, valid for the whole run; its order is the order in which
// ReadSettings and WriteSettings visit sections.
std::span<const SettingsSection> SettingsSections() {
  return kSections;
}

}  // namespace settings
