// SPDX-License-Identifier: MIT
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/Settings.h"

// The settings dialog as data: its pages, and every control of every page with its
// caption, kind, range, the setting it is bound to and the rule that enables it. The
// dialog's rules and the window's view both walk this one table, so a control cannot be
// shown by one and forgotten by the other. Captions are written in UTF-8, as in the
// sources everywhere; the view shows them as they are.
namespace app {

// The pages of the dialog, in the order of its navigation tree.
enum class SettingsPage {
  kKihon,        // 基本設定
  kChannel,      // チャンネルリスト
  kHeadline,     // ヘッドラインリスト
  kBrowser,      // ブラウザ
  kConnect,      // 接続 (under ブラウザ)
  kSecure,       // セキュリティ (under ブラウザ)
  kInfoBar,      // 情報バー (under ブラウザ)
  kFeature,      // 互換設定 (under ブラウザ)
  kMouseButton,  // マウス
  kAction,       // ゼスチャ (under マウス)
  kFtpSync,      // 同期 (FTPSync)
  kHtml,         // HTML抽出機能
  kWebServices,  // Web Services
  kExt,          // その他
};

struct SettingsPageEntry {
  SettingsPage Page;
  std::string_view Name;     // the page's component name, e.g. "TB_Kihon"
  std::string_view Caption;  // the tree node's text, which is also the page's caption
  bool Child = false;        // listed under the page before it that is not a child
};

// The pages in tree order.
std::span<const SettingsPageEntry> SettingsPages();
const SettingsPageEntry& PageEntry(SettingsPage page);

enum class ControlKind {
  kGroup,        // a framed group; the controls naming it as their group lie inside
  kCheck,        // a check box: `checked`
  kList,         // a drop-down list of Items: `index`
  kNumber,       // a number field with a spin button: `text`, read by the number rule
  kText,         // a text field: `text`
  kPassword,     // a text field that shows no characters: `text`
  kTextChoices,  // a text field with a drop-down of Items to pick from: `text`
  kFontSize,     // a text field with the sizes 8 to 14 to pick from, read by its digits
  kMemo,         // several lines of text: `text`, lines separated by "\n"
  kButton,       // a push button; bound to nothing
  kNote,         // a fixed text of the page
  kGestures,     // the gesture list and its editor (see GestureEditor)
};

// The values that stand for more than one plain member.
enum class SpecialBinding {
  kKidokuOn,           // KidokuTime >= 0
  kKidokuSeconds,      // KidokuTime while it is on, else 0
  kProxyUser,          // ProxySetting.User
  kProxyPassword,      // ProxySetting.Password
  kFtpUser,            // the name of the scrambled FTPUserName pair
  kFtpPassword,        // its password
  kBloglinesUser,      // the name of the scrambled BloglinesUser pair
  kBloglinesPassword,  // its password
  kFtpSyncExt,         // FTPSyncExt: empty (once trimmed) reads back as "syn"
  kExceptionList,      // the HTML extraction's exception list, one fragment a line
};

using ControlBinding =
    std::variant<std::monostate, bool settings::Settings::*, int settings::Settings::*,
                 std::string settings::Settings::*, settings::TrayMode settings::Settings::*,
                 settings::SearchDisplay settings::Settings::*, settings::SyncPlace settings::Settings::*,
                 settings::FtpTls settings::Settings::*, SpecialBinding>;

// When a control is enabled, by the value of another control of the dialog.
enum class EnableTest {
  kAlways,
  kChecked,     // the source check box is checked
  kUnchecked,   // the source check box is not checked
  kIndexIs,     // the source list shows entry Value
  kIndexBelow,  // the source list shows an entry below Value
};

struct EnableRule {
  EnableTest Test = EnableTest::kAlways;
  std::string_view Source;
  int Value = 0;
};

// One control of the dialog. Captions and items are UTF-8; an item list of a kList binds
// the entry's position to the setting's value.
struct SettingsControl {
  SettingsPage Page;
  std::string_view Name;  // the component name, e.g. "CB_Tray"; unique in the dialog
  ControlKind Kind;
  std::string_view Caption;  // before the field, or the check box's text; may be empty
  ControlBinding Binding{};
  // A number field's key in plover.ini: its range is the one settings::SettingRules()
  // gives the key, which plover-cli config checks too. Empty for the fields below.
  std::string_view Key;
  int Min = INT_MIN;  // the range of a kNumber without a key, and of a kFontSize's entries
  int Max = INT_MAX;
  int Step = 1;                        // kNumber: the spin button's step
  bool Bold = false;                   // an emphasised caption: it changes how the program feels
  std::string_view Group;              // the name of the kGroup control it lies in; empty for none
  std::string_view Unit;               // a label right after the field ("分毎", "秒")
  bool SameLine = false;               // placed on the line of the control before it
  std::span<const char* const> Items;  // kList entries, kTextChoices and kFontSize choices
  EnableRule Enable{};
  // A list of the mouse commands: "- 割り当てない -" and the 31 command names, so that
  // the entry's position is the stored value.
  bool MouseCommandList = false;
};

// Every control of the dialog, page by page in tree order, each page's controls in the
// order they are laid out.
std::span<const SettingsControl> SettingsControls();

// The entries a list or a drop-down offers, in code page 932.
std::vector<std::string> ControlItems(const SettingsControl& control);

// The position of a control in SettingsControls(); none for an unknown name.
std::optional<size_t> ControlIndex(std::string_view name);
const SettingsControl& Control(std::string_view name);

// What one control holds while the dialog is open; which member counts is the kind's
// (see ControlKind). A list that shows no entry has index -1.
struct ControlValue {
  bool checked = false;
  int index = -1;
  std::string text;  // code page 932

  bool operator==(const ControlValue&) const = default;
};

// The values of all controls, in the order of SettingsControls().
using SettingsFormValues = std::vector<ControlValue>;

// The range of a number field (its key's rule, else its own Min..Max) or of a font size
// list's entries.
struct FieldRange {
  int Min = INT_MIN;
  int Max = INT_MAX;
};
FieldRange RangeOf(const SettingsControl& control);

// The number rule of the dialog's number fields: the text as a decimal number (blanks
// around it allowed, a fraction and an exponent too) rounded half away from zero, 0 when
// the text is not a number, then brought into min..max.
int NumberFieldValue(std::string_view text, int min, int max);

// A font size list's value: the leading decimal digits of its text (0 when there are
// none), brought into min..max.
int FontSizeFieldValue(std::string_view text, int min, int max);

// The controls filled from the settings; the memo gets `exceptionList`, one entry a line.
SettingsFormValues FillControls(const settings::Settings& settings, const std::vector<std::string>& exceptionList);

// Every bound control copied into its setting, with the dialog's conversions (number rule
// and ranges, KidokuTime -1 while its box is unchecked, the FTP and Bloglines pairs joined
// and scrambled even when both parts are empty, an empty extension "syn"). A list that
// shows no entry leaves its setting as it was: it held a number the list has no entry for.
// Returns the lines of the exception memo.
std::vector<std::string> ReadBackControls(const SettingsFormValues& values, settings::Settings& settings);

// Why the dialog cannot store the values shown: the message of the first text field that
// holds a control character, or of an account whose user name and password cannot be
// stored whole, naming its key of plover.ini (the rules of settings::TextValueRefusal and
// settings::CredentialRefusal, which plover-cli config applies too). Nothing when every
// value can be stored.
std::optional<std::string> RefusedControlValue(const SettingsFormValues& values);

// Which controls are enabled for the values shown (in table order): each control by its
// own rule and by its group's.
std::vector<bool> ControlEnabling(const SettingsFormValues& values);

}  // namespace app
