// SPDX-License-Identifier: MIT
#include "app/registration/ChannelFormRules.h"

#include "app/registration/ChannelFormFields.h"
#include "fetch/FeedLinks.h"
#include "platform/Ascii.h"
#include "platform/Files.h"
#include "settings/Credentials.h"
#include "store/BloglinesAddress.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace app {
namespace {

// The address box's empty state. AddressAccepted rejects it just as it rejects an empty string,
// and ClipboardPrefill returns it whenever the clipboard holds no usable feed address.
constexpr std::string_view kEmptyAddress = "http://";

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Depth-first with each parent before its children, so a group's entry is followed by its
// subgroups, and channels are left out. Entry 0 is always the root, which PreselectedEntry falls
// back to.
void AddGroups(store::TTreeNodeExt* node, int depth, std::vector<TreeEntry>& entries) {
  entries.push_back(TreeEntry{node, depth, node->Caption()});
  for (size_t index = 0; index < node->ChildCount(); ++index) {
    store::TTreeNodeExt* child = node->Child(index);
    if (child->Kind() == store::NodeKind::kGroup) AddGroups(child, depth + 1, entries);
  }
}

}  // namespace

ChannelFormEnabling FormEnabling(const ChannelFormValues& values) {
  ChannelFormEnabling enabling;
  enabling.ok = AddressAccepted(values.address);
  // Date comparison is off for HTML extraction. The pattern field and the interval field follow
  // their check boxes.
  enabling.dateCompare = !values.htmlRss;
  // Link extraction cannot send credentials; a pattern channel can.
  enabling.credentials = !values.htmlRss || !values.regexpr.empty();
  enabling.regexpr = values.htmlRss;
  enabling.refreshTime = values.refresh;
  return enabling;
}

std::string AutoDownloadHint(bool mediaProgramInstalled) {
  return mediaProgramInstalled ? std::string() : text::J("Podhall がインストールされていないため使用できません");
}

bool AddressAccepted(std::string_view address) {
  return !address.empty() && address != kEmptyAddress;
}

std::string ClipboardPrefill(std::string_view clipboard) {
  const std::string text = text::TrimJ(clipboard);
  const std::string lower = fetch::LowerAddress(text);
  for (std::string_view page : {".htm", ".html", ".shtm", ".shtml"}) {
    if (EndsWith(lower, page)) return std::string(kEmptyAddress);
  }
  if (lower.starts_with("http:") && text::FindJ(lower, "http:", 5) == std::string::npos) return text;
  if (lower.starts_with("feed:") && (lower.size() <= 10 || text::FindJ(lower, "http:", 10) == std::string::npos)) {
    return text.substr(5);
  }
  return std::string(kEmptyAddress);
}

ChannelFormValues NewChannelValues(const settings::Settings& settings) {
  ChannelFormValues values;
  values.fullText = settings.FullTextDefault;
  return values;
}

store::ChannelOptions OptionsFromForm(const ChannelFormValues& values) {
  store::ChannelOptions options;
  StoreFieldOptions(values, options);
  // The interval is stored as clamped minutes, with 0 meaning off, so a checked box with 400
  // stores 300. Credentials are stored only when either one is filled.
  options.refresh = values.refresh ? ClampedNumber(values, &ChannelFormValues::refreshTime) : 0;
  if (!values.user.empty() || !values.password.empty()) {
    options.authorize = settings::StoreCredential(settings::Credential{values.user, values.password});
  }
  return options;
}

formats::TDefParamType DefaultsFromForm(const ChannelFormValues& values) {
  formats::TDefParamType defaults;
  defaults.Options() = OptionsFromForm(values);
  defaults.Present = 1;
  return defaults;
}

ChannelFormValues FormValuesOf(const store::ChannelOptions& options, int refreshTime) {
  ChannelFormValues values;
  LoadFieldOptions(options, values);
  values.refresh = options.refresh != 0;
  // A stored 0 means the channel has no interval of its own: the box shows unchecked, and the
  // field shows the refreshTime passed in.
  values.refreshTime = options.refresh != 0 ? options.refresh : refreshTime;
  const settings::Credential credential = settings::ReadCredential(options.authorize);
  values.user = credential.User;
  values.password = credential.Password;
  return values;
}

std::vector<TreeEntry> TreeEntries(const store::TChannelTree& tree) {
  std::vector<TreeEntry> entries;
  AddGroups(tree.RootNode(), 0, entries);
  return entries;
}

int PreselectedEntry(const std::vector<TreeEntry>& entries, const store::TTreeNodeExt* target) {
  if (target == nullptr) return 0;
  // A channel target preselects its parent group. A group that is not listed, like a null target,
  // gives entry 0, the root.
  const store::TTreeNodeExt* group = target->Kind() == store::NodeKind::kGroup ? target : target->Parent();
  for (size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].node == group) return static_cast<int>(index);
  }
  return 0;
}

FormTexts FormTextsFor(bool bloglinesMode, bool keywordMode) {
  if (bloglinesMode) return {text::J("Bloglines 全チャンネルの追加"), text::J("Bloglinesのチャンネルを全て追加します")};
  if (keywordMode)
    return {text::J("チャンネル クチコミの監視"), text::J("キーワードに一致するクチコミ情報を監視します")};
  return {text::J("チャンネル(Feed/OPML)の追加"),
          text::J("このパネルにブラウザなどからドラッグ＆ドロップでも追加できます")};
}

std::string BloglinesListAddress(const settings::Settings& settings) {
  if (!settings.BloglinesSync) return {};
  return store::BloglinesListAddress(settings);
}

std::string GmailFeedAddress() {
  return "https://mail.google.com/mail/feed/atom";
}

std::optional<std::string> InternetShortcutAddress(std::string_view fileText) {
  bool inSection = false;
  size_t start = 0;
  // Walks the text line by line and tracks whether the current section header is
  // [InternetShortcut], in any letter case. The first non-empty URL= value in that section wins,
  // and a text without one gives nothing.
  while (start < fileText.size()) {
    size_t end = fileText.find('\n', start);
    if (end == std::string_view::npos) end = fileText.size();
    const std::string line = text::TrimJ(fileText.substr(start, end - start));
    start = end + 1;
    if (line.starts_with("[")) {
      inSection = platform::EqualsAsciiNoCase(line, "[InternetShortcut]");
    } else if (inSection && platform::StartsWithAsciiNoCase(line, "URL=")) {
      std::string address = text::TrimJ(std::string_view(line).substr(4));
      if (!address.empty()) return address;
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadInternetShortcut(const std::string& path) {
  const std::optional<std::string> contents = platform::ReadWholeFile(path);
  // An unreadable file gives nothing, the same as a file without an address.
  if (!contents) return std::nullopt;
  return InternetShortcutAddress(*contents);
}

std::string EnclosureQuestion() {
  return text::J("このFeedには添付ファイルがあります。 次回からPodhallを使用しますか？") + "\r\n" +
         text::J("(後からでもプロパティパネルから設定が可能です)");
}

}  // namespace app
