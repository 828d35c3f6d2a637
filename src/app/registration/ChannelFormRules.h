// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/feeds/TDefParamType.h"
#include "settings/Settings.h"
#include "store/ChannelOptions.h"
#include "store/ChannelTree.h"

namespace app {

// The values of the registration settings as the dialog's (and the property panel's)
// controls hold them. Texts are code page 932. Every member but the address is a field of
// the form's table (ChannelFormFields), which gives its control, caption and range.
struct ChannelFormValues {
  std::string address;  // Edit (Edit_Rdf in the property panel)
  int itemMax = 0;      // 0 = the global setting
  int dateMax = 0;      // 0 = the global setting
  bool refresh = false;
  int refreshTime = 60;
  bool noRead = false;
  bool dateCompare = false;
  std::string filter;
  std::string user;
  std::string password;
  bool htmlRss = false;
  std::string regexpr;
  bool autoDownload = false;
  bool enToJp = false;
  bool linkOpen = false;
  bool fullText = false;

  bool operator==(const ChannelFormValues&) const = default;
};

// Which controls are enabled for the values shown: the buttons that take the address
// (OKBtn and SB_Kakunin) by `ok`, a field of the form by the flag its row of the table names.
struct ChannelFormEnabling {
  bool ok = false;
  bool dateCompare = false;
  bool credentials = false;
  bool regexpr = false;
  bool refreshTime = false;
};
ChannelFormEnabling FormEnabling(const ChannelFormValues& values);

// CB_AutoDownload hands enclosures to the media program. Without the program the box is
// shown disabled with this hint; with it the hint is empty.
std::string AutoDownloadHint(bool mediaProgramInstalled);

// Whether the address box holds something to register: not empty, not exactly "http://".
bool AddressAccepted(std::string_view address);

// The text an empty address box starts with, from the clipboard text.
std::string ClipboardPrefill(std::string_view clipboard);

// The values a new registration starts from (the registration dialog's, and those
// plover-cli add registers with): the defaults of the form, with the settings' choice of
// fetching the full text.
ChannelFormValues NewChannelValues(const settings::Settings& settings);

// The channel options the values stand for: numbers brought into their fields' ranges,
// the credential scrambled (empty when user and password are), the interval only when
// checked. The form has no field for the Bloglines address, so `clone` stays empty.
store::ChannelOptions OptionsFromForm(const ChannelFormValues& values);

// The registration record of the values: their options, marked as present.
formats::TDefParamType DefaultsFromForm(const ChannelFormValues& values);

// The values that show a channel's options, every value but the address. An interval of
// 0 shows unchecked with `refreshTime`, the global interval.
ChannelFormValues FormValuesOf(const store::ChannelOptions& options, int refreshTime);

// One entry of CB_Tree: the root or a group, in tree order, with its depth (root 0).
struct TreeEntry {
  store::TTreeNodeExt* node = nullptr;
  int depth = 0;
  std::string caption;
};
std::vector<TreeEntry> TreeEntries(const store::TChannelTree& tree);
// The entry preselected for a target: the target itself when it is a group or the root,
// else its parent; 0 (the root) when neither is listed.
int PreselectedEntry(const std::vector<TreeEntry>& entries, const store::TTreeNodeExt* target);

// The caption and message of the dialog in its three modes.
struct FormTexts {
  std::string caption;
  std::string message;
};
FormTexts FormTextsFor(bool bloglinesMode, bool keywordMode);

// Ctrl+B and Ctrl+G in the address box: the Bloglines subscription list (only while
// BloglinesSync is on; empty otherwise) and the Gmail Atom feed.
std::string BloglinesListAddress(const settings::Settings& settings);
std::string GmailFeedAddress();

// The address an Internet shortcut file points to: the URL= line of its
// [InternetShortcut] section; none when the file cannot be read or holds none.
std::optional<std::string> ReadInternetShortcut(const std::string& path);
// The same for the text of such a file.
std::optional<std::string> InternetShortcutAddress(std::string_view fileText);

// A registration prepared by a synchronisation panel row.
struct RegistrationPreset {
  std::string title;
  std::string site;
  std::string address;
  std::string other;  // a Bloglines row's clone text, else the extraction pattern
  bool htmlRss = false;
};

// Where the dialog asks for the preset of the row the user chose. The default has none.
class RegistrationPresetSource {
 public:
  virtual ~RegistrationPresetSource() = default;
  virtual std::optional<RegistrationPreset> TakePreset() { return std::nullopt; }
};

// The enclosure question after a feed with enclosures was registered.
std::string EnclosureQuestion();

}  // namespace app
