// SPDX-License-Identifier: MIT
// The settings dialog as data: its pages, its controls and their bindings, the number
// rule, filling the controls and reading them back, and which controls are enabled.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/settings/SettingsControls.h"
#include "settings/Credentials.h"
#include "settings/MouseCommands.h"
#include "settings/SettingRules.h"
#include "text/Literal.h"

namespace app {
namespace {

// A default-constructed Settings that every test starts from. Tests copy it before changing
// anything, so one test's edits never reach another.
const settings::Settings kDefaults;

// Looks a control up by name. An unknown name records a non-fatal failure and returns 0, so the
// test goes on and reports the bad name instead of stopping.
size_t Index(std::string_view name) {
  const std::optional<size_t> index = ControlIndex(name);
  EXPECT_TRUE(index.has_value()) << name;
  return index.value_or(0);
}

// Gives a writable reference to the named control's entry in the form values, using the same index
// as the control table. An unknown name lands on entry 0 after Index has reported it.
ControlValue& Value(SettingsFormValues& values, std::string_view name) {
  return values[Index(name)];
}

// A control counts as bound when its Binding holds anything but std::monostate, that is, when it
// points at some setting to edit.
bool Bound(const SettingsControl& control) {
  return !std::holds_alternative<std::monostate>(control.Binding);
}

// Pins the page tree exactly: these fourteen entries in this order, each with its caption, name
// and Child flag. PageEntry must return the very entry held in the table.
TEST(SettingsPagesTest, TheTreeListsEveryPageInOrderWithItsChildren) {
  struct Expected {
    const char* caption;
    const char* name;
    bool child;
  };
  const Expected expected[] = {
      {"基本設定", "TB_Kihon", false},
      {"チャンネルリスト", "Tb_Cannel", false},
      {"ヘッドラインリスト", "TB_Headline", false},
      {"ブラウザ", "TB_Brows", false},
      {"接続", "TB_Connect", true},
      {"セキュリティ", "TB_Secure", true},
      {"情報バー", "TB_InfoBar", true},
      {"互換設定", "TB_Feature", true},
      {"マウス", "TB_MouseButton", false},
      {"ゼスチャ", "TB_Action", true},
      {"同期 (FTPSync)", "TB_FTPSync", false},
      {"HTML抽出機能", "TB_Html", false},
      {"Web Services", "TB_WebServices", false},
      {"その他", "TB_Ext", false},
  };
  const std::span<const SettingsPageEntry> pages = SettingsPages();
  // Asserting the count first keeps the loop from reading past the end of expected.
  ASSERT_EQ(pages.size(), std::size(expected));
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].Caption, expected[i].caption);
    EXPECT_EQ(pages[i].Name, expected[i].name);
    EXPECT_EQ(pages[i].Child, expected[i].child) << expected[i].caption;
    // Comparing addresses shows that PageEntry hands back a reference into the SettingsPages table
    // itself. So a page value and its table entry agree in both directions.
    EXPECT_EQ(&PageEntry(pages[i].Page), &pages[i]);
  }
}

// Structural checks over the whole control table. Names must be unique and pages must not
// decrease. Groups must come before their members on the same page, and enable rules must name an
// existing source. Each kind has its own rule for whether it is bound and has a range.
TEST(SettingsControlsTest, TheTableHoldsTogether) {
  const std::span<const SettingsControl> controls = SettingsControls();
  std::set<std::string_view> names;
  std::set<SettingsPage> pagesWithControls;
  for (size_t i = 0; i < controls.size(); ++i) {
    const SettingsControl& control = controls[i];
    SCOPED_TRACE(std::string(control.Name));
    // std::set::insert reports false in .second when the name is already present, which catches a
    // duplicate control name.
    EXPECT_TRUE(names.insert(control.Name).second) << "the name is taken twice";
    pagesWithControls.insert(control.Page);
    // Pages come in tree order, so every page is one run of the table.
    if (i > 0) {
      // The page values are compared as ints, and equal neighbours are allowed. A page's controls
      // may span many rows, but a page can never come back after another has started.
      EXPECT_LE(static_cast<int>(controls[i - 1].Page), static_cast<int>(control.Page));
    }
    // An empty Group means the control sits directly on its page. Otherwise the name must resolve
    // to an earlier kGroup row on the same page. A dialog built top to bottom therefore always has
    // the container before its contents.
    if (!control.Group.empty()) {
      const std::optional<size_t> group = ControlIndex(control.Group);
      ASSERT_TRUE(group.has_value());
      EXPECT_LT(*group, i) << "a group comes before what it holds";
      EXPECT_EQ(controls[*group].Kind, ControlKind::kGroup);
      EXPECT_EQ(controls[*group].Page, control.Page);
    }
    // Only kAlways rules may lack a source. Every conditional rule must name a control that
    // exists, or ControlEnabling would have no value to test.
    if (control.Enable.Test != EnableTest::kAlways) {
      EXPECT_TRUE(ControlIndex(control.Enable.Source).has_value());
    }
    switch (control.Kind) {
      case ControlKind::kList:
        // A list needs at least two entries to offer a choice. It then falls through to the bound
        // check shared with the other editing kinds.
        EXPECT_GE(ControlItems(control).size(), 2u);
        [[fallthrough]];
      case ControlKind::kCheck:
      case ControlKind::kText:
      case ControlKind::kPassword:
      case ControlKind::kTextChoices:
      case ControlKind::kMemo:
        EXPECT_TRUE(Bound(control)) << "a control that edits nothing";
        break;
      case ControlKind::kNumber:
      case ControlKind::kFontSize:
        EXPECT_TRUE(Bound(control));
        // Min equal to Max is allowed. The INT_MAX check rejects a range left open at the top, and
        // Step must be positive so that stepping moves the value.
        EXPECT_LE(RangeOf(control).Min, RangeOf(control).Max);
        EXPECT_GT(control.Step, 0);
        EXPECT_LT(RangeOf(control).Max, INT_MAX) << "every number field has a range";
        break;
      case ControlKind::kGroup:
      case ControlKind::kButton:
      case ControlKind::kNote:
      case ControlKind::kGestures:
        // Groups, buttons, notes and the gestures grid edit no single setting, so a binding on any
        // of them counts as an error in the table.
        EXPECT_FALSE(Bound(control));
        break;
    }
  }
  // The set of pages seen must be as large as the page table, so every page in the tree owns at
  // least one control row.
  EXPECT_EQ(pagesWithControls.size(), SettingsPages().size()) << "a page without controls";
}

// A number field offers what plover-cli config accepts for the key it edits: it names that
// key, and the key's rule is its range.
TEST(SettingsControlsTest, NumberFieldsTakeTheirRangeFromTheirKeysRule) {
  // Only kNumber fields whose Binding is a pointer to an int member of Settings are checked. Font
  // sizes and fields bound any other way are skipped.
  for (const SettingsControl& control : SettingsControls()) {
    const auto* member = std::get_if<int settings::Settings::*>(&control.Binding);
    if (control.Kind != ControlKind::kNumber || member == nullptr) continue;
    SCOPED_TRACE(std::string(control.Name));
    // The control's Key must be a known setting key with a numeric rule. The field's range must
    // equal that rule's Min and Max exactly.
    const std::optional<settings::SettingKey> key = settings::FindSettingKey(control.Key);
    ASSERT_TRUE(key.has_value()) << "no key named " << control.Key;
    ASSERT_EQ(key->Rule->Form, settings::ValueForm::kNumber);
    EXPECT_EQ(RangeOf(control).Min, key->Rule->Min);
    EXPECT_EQ(RangeOf(control).Max, key->Rule->Max);
    // The key is the one the field is bound to: setting it changes the bound member.
    for (int value : {key->Rule->Min, key->Rule->Max}) {
      settings::Settings settings = kDefaults;
      ASSERT_EQ(settings::SetStoredValue(settings, *key, std::to_string(value)), std::nullopt);
      // settings.*(*member) reads the int through the pointer-to-member held in the binding.
      EXPECT_EQ(settings.*(*member), value);
    }
  }
}

// Pins the captions, ranges and steps of specific fields, the full set of bold controls, and the
// layout of the mouse command lists. An empty caption in a row means the control shows none.
TEST(SettingsControlsTest, CaptionsRangesAndEmphasisAreTheDialogsOwn) {
  struct Row {
    const char* name;
    const char* caption;
    int min, max, step;
  };
  const Row rows[] = {
      {"CB_RefreshTime", "", 30, 300, 5},
      {"CB_PauseTime", "スタートアップ時に更新開始までの遅延時間(&U) :", 0, 300, 10},
      {"CB_ItemMax", "チャンネル毎の保存数(&M) :", 0, 65000, 10},
      {"CB_DateMax", "", 0, 65000, 5},
      {"CB_KidokuCount", "", 0, 99, 1},
      {"ED_HTTPTimeout", "タイムアウト(&O):", 0, 999, 1},
      {"CB_HttpThread", "非同期接続数(&T):", 1, 99, 1},
      {"CB_FTPTimeOut", "タイムアウト(&O):", 3, 999, 1},
      {"CB_HtmlExceptLen", "", 0, 99, 1},
      {"CB_ExtViewSeekMax", "1ページに表示する記事の数(&I):", 1, 50, 1},
      {"CB_MhtSaveDate", "オフライン用データを保持する最大日数(&W):", 1, 30, 1},
      {"CB_PortNumber", "ポート(&V):", 1, 65535, 1},
      {"CB_FTPPort", "ポート番号(&N):", 1, 65535, 1},
  };
  for (const Row& row : rows) {
    const SettingsControl& control = Control(row.name);
    EXPECT_EQ(control.Caption, row.caption) << row.name;
    EXPECT_EQ(RangeOf(control).Min, row.min) << row.name;
    EXPECT_EQ(RangeOf(control).Max, row.max) << row.name;
    EXPECT_EQ(control.Step, row.step) << row.name;
  }
  // The whole set of controls with Bold is compared, so adding or dropping emphasis anywhere fails
  // the test.
  std::set<std::string_view> bold;
  for (const SettingsControl& control : SettingsControls()) {
    if (control.Bold) bold.insert(control.Name);
  }
  EXPECT_EQ(bold, (std::set<std::string_view>{"CB_DialogQues", "CB_NoTreeFocus", "CB_OneClickEdit", "CB_CenterScroll",
                                              "CB_KidokuTime"}));
  // The mouse lists: no command first, then the 31 commands, so the position is the
  // stored value.
  const std::vector<std::string> mouse = ControlItems(Control("CB_MouseButtonFive"));
  // There are 32 entries: index 0 is the entry for no command and indexes 1 to 31 are the
  // commands. Index 31, for example, stores 31.
  ASSERT_EQ(mouse.size(), 32u);
  EXPECT_EQ(mouse[31], text::J("リーダーモード"));
  EXPECT_EQ(mouse[0], text::J("- 割り当てない -"));
  EXPECT_EQ(mouse[1], text::J("前に戻る"));
  EXPECT_EQ(mouse[30], text::J("次の未読"));
}

// One row of the number rule: the field's text, the range it is clamped to, and the int it must
// give.
struct NumberCase {
  const char* name;
  const char* text;
  int min, max;
  int expected;
};

class NumberRuleTest : public testing::TestWithParam<NumberCase> {};

// NumberFieldValue turns free text into an int within [min, max]. The cases below trace the rule.
TEST_P(NumberRuleTest, TheFieldsTextGivesTheNumber) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(NumberFieldValue(c.text, c.min, c.max), c.expected);
}

// Blanks around the number and a leading plus are accepted, and exponent form is read (1e2 gives
// 100). Fractions round half away from zero: 12.5 gives 13 and -2.5 gives -3. Empty text, letters,
// trailing letters, hexadecimal, nan, inf and the FullWidthDigits bytes all give 0, which is then
// clamped: x in 1..99 gives 1. Values out of range clamp to the nearest end, even beyond int, so
// 20 nines in 0..65535 give 65535. The last lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Fields, NumberRuleTest,
    testing::Values(NumberCase{"Plain", "42", 0, 99, 42}, NumberCase{"Blanks", "  42 ", 0, 99, 42},
                    NumberCase{"FractionDown", "12.4", 0, 99, 12}, NumberCase{"FractionUp", "12.5", 0, 99, 13},
                    NumberCase{"NegativeHalf", "-2.5", -10, 10, -3}, NumberCase{"Plus", "+7", 0, 99, 7},
                    NumberCase{"Exponent", "1e2", 0, 999, 100}, NumberCase{"Empty", "", 0, 99, 0},
                    NumberCase{"Letters", "abc", 0, 99, 0}, NumberCase{"TrailingLetters", "12abc", 0, 99, 0},
                    NumberCase{"Hexadecimal", "0x10", 0, 99, 0}, NumberCase{"FullWidthDigits", "\x82\x50", 0, 99, 0},
                    NumberCase{"NotANumber", "nan", 0, 99, 0}, NumberCase{"Infinite", "inf", 0, 99, 0},
                    NumberCase{"AboveTheRange", "5000", 0, 999, 999}, NumberCase{"BelowTheRange", "-4", 3, 999, 3},
                    NumberCase{"NoNumberBelowTheRange", "x", 1, 99, 1},
                    NumberCase{"BeyondInt", "99999999999999999999", 0, 65535, 65535}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// A font size is read from its leading decimal digits only, so 11pt gives 11. Text that starts
// with letters, an empty field and -3 all give 0 here. A digit run too long for an int clamps to
// the maximum, 72.
TEST(SettingsControlsTest, AFontSizeIsItsLeadingDigits) {
  EXPECT_EQ(FontSizeFieldValue("12", 0, 72), 12);
  EXPECT_EQ(FontSizeFieldValue("11pt", 0, 72), 11);
  EXPECT_EQ(FontSizeFieldValue("pt11", 0, 72), 0);
  EXPECT_EQ(FontSizeFieldValue("", 0, 72), 0);
  EXPECT_EQ(FontSizeFieldValue("-3", 0, 72), 0);
  EXPECT_EQ(FontSizeFieldValue("123456789012345", 0, 72), 72);
}

// A value of the control other than the one it shows.
ControlValue Changed(const SettingsControl& control, const ControlValue& value) {
  // Builds a value that differs from what the control shows yet stays valid for it. A check box is
  // flipped and a list moves to the next entry, wrapping to 0. A number goes up one Step, or wraps
  // to Min when that would pass Max: 300 in 30..300 with step 5 becomes 30. A font size toggles
  // between 13 and 11, the memo gets two fixed lines, and any other text gets a name-based string.
  ControlValue changed = value;
  switch (control.Kind) {
    case ControlKind::kCheck:
      changed.checked = !value.checked;
      break;
    case ControlKind::kList:
      // With 32 entries, index 31 wraps to 0. A list showing no entry (-1) also moves to 0.
      changed.index = (value.index + 1) % static_cast<int>(ControlItems(control).size());
      break;
    case ControlKind::kNumber: {
      const FieldRange range = RangeOf(control);
      // The shown text is parsed with the same rule the read-back uses, so the step starts from
      // the value that would actually be stored.
      const int now = NumberFieldValue(value.text, range.Min, range.Max);
      changed.text = std::to_string(now + control.Step <= range.Max ? now + control.Step : range.Min);
      break;
    }
    case ControlKind::kFontSize:
      changed.text = value.text == "13" ? "11" : "13";
      break;
    case ControlKind::kMemo:
      changed.text = "share.example/\nmailto:";
      break;
    default:
      changed.text = "changed-" + std::string(control.Name);
      break;
  }
  return changed;
}

// Every control changes its own setting and nothing else: changed, read back and shown
// again, it shows the change while every other control shows what it showed before.
TEST(SettingsControlsTest, EveryControlEditsItsOwnSetting) {
  // The memo starts with these fragments. Read-back must return them unchanged whenever the memo
  // itself is not the control being changed.
  const std::vector<std::string> exceptions = {"twitter.com/intent/", "mailto:"};
  const SettingsFormValues shown = FillControls(kDefaults, exceptions);
  // The baseline is the defaults filled in and read straight back. Any normalisation that
  // read-back applies to an untouched form is already in `unchanged`, so it does not count as a
  // change.
  settings::Settings unchanged = kDefaults;
  ReadBackControls(shown, unchanged);
  const std::span<const SettingsControl> controls = SettingsControls();
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!Bound(controls[i])) continue;
    SCOPED_TRACE(std::string(controls[i].Name));
    SettingsFormValues values = shown;
    // Only entry i differs from the baseline form, so any other difference in the result comes
    // from this one control.
    values[i] = Changed(controls[i], shown[i]);
    settings::Settings settings = kDefaults;
    std::vector<std::string> lines = ReadBackControls(values, settings);
    // The memo edits the returned line list rather than Settings, so its settings are not
    // compared. For every other control the settings must differ from the baseline and the lines
    // must come back as given.
    if (controls[i].Kind != ControlKind::kMemo) {
      EXPECT_NE(settings, unchanged) << "the control is bound to nothing that is kept";
      EXPECT_EQ(lines, exceptions);
    }
    // The form is filled again from the result and compared entry by entry. This shows the changed
    // control round-trips and that no other control's shown value moved.
    const SettingsFormValues again = FillControls(settings, lines);
    for (size_t j = 0; j < controls.size(); ++j) {
      EXPECT_EQ(again[j], values[j]) << "shown again: " << controls[j].Name;
    }
  }
}

// KidokuTime -1 shows as an unchecked CB_KidokuTime with 0 in CB_KidokuCount. A positive stored
// value checks the box and shows the number in CB_KidokuCount.
TEST(SettingsControlsTest, TheReadDelayIsACheckBoxAndSeconds) {
  settings::Settings settings = kDefaults;
  settings.KidokuTime = -1;
  SettingsFormValues values = FillControls(settings, {});
  EXPECT_FALSE(Value(values, "CB_KidokuTime").checked);
  EXPECT_EQ(Value(values, "CB_KidokuCount").text, "0");
  // Unchecked, the seconds shown do not matter.
  Value(values, "CB_KidokuCount").text = "7";
  ReadBackControls(values, settings);
  // The box is unchecked, so the 7 is ignored and -1 is kept.
  EXPECT_EQ(settings.KidokuTime, -1);
  Value(values, "CB_KidokuTime").checked = true;
  ReadBackControls(values, settings);
  // Once the box is checked, the 7 typed earlier becomes the stored value.
  EXPECT_EQ(settings.KidokuTime, 7);
  settings.KidokuTime = 5;
  values = FillControls(settings, {});
  EXPECT_TRUE(Value(values, "CB_KidokuTime").checked);
  EXPECT_EQ(Value(values, "CB_KidokuCount").text, "5");
}

// FTPUserName is one stored string built by StoreCredential and split back into the user and
// password fields. ProxySetting is a Credential pair shown as it is. With the defaults,
// ED_BloglinesUserName shows empty.
TEST(SettingsControlsTest, AccountsAreSplitForTheFieldsAndStoredScrambled) {
  settings::Settings settings = kDefaults;
  settings.FTPUserName = settings::StoreCredential({"ftpuser", "secret"});
  settings.ProxySetting = {"proxyuser", "pw"};
  SettingsFormValues values = FillControls(settings, {});
  EXPECT_EQ(Value(values, "ED_FTPUserName").text, "ftpuser");
  EXPECT_EQ(Value(values, "ED_FTPPassword").text, "secret");
  EXPECT_EQ(Value(values, "ED_UserName").text, "proxyuser");
  EXPECT_EQ(Value(values, "ED_Password").text, "pw");
  EXPECT_EQ(Value(values, "ED_BloglinesUserName").text, "");

  // Both parts empty are still stored, as the scrambled form of the single NUL character.
  Value(values, "ED_FTPUserName").text.clear();
  Value(values, "ED_FTPPassword").text.clear();
  Value(values, "ED_UserName").text.clear();
  Value(values, "ED_Password").text.clear();
  ReadBackControls(values, settings);
  // BloglinesUser gets the same stored value as FTPUserName merely because its empty fields were
  // read back. ProxySetting, a plain Credential, simply becomes empty.
  EXPECT_EQ(settings.FTPUserName, settings::ScrambleText(std::string(1, '\0')));
  EXPECT_EQ(settings.BloglinesUser, settings::ScrambleText(std::string(1, '\0')));
  EXPECT_FALSE(settings.FTPUserName.empty());
  EXPECT_EQ(settings.ProxySetting, settings::Credential{});
}

// Stored values a control cannot show: DupAction 7 matches no list entry and shows as -1, and
// TreeFontSize 20 shows as its text. Reading the untouched form back keeps both, and keeps
// FTPSyncExt as well.
TEST(SettingsControlsTest, StoredValuesTheControlsCannotShowSurviveUnlessChanged) {
  settings::Settings settings = kDefaults;
  settings.DupAction = 7;
  settings.TreeFontSize = 20;
  settings.FTPSyncExt = "txt";
  SettingsFormValues values = FillControls(settings, {});
  EXPECT_EQ(Value(values, "CB_DupAction").index, -1);
  EXPECT_EQ(Value(values, "CB_TreeFontSize").text, "20");
  ReadBackControls(values, settings);
  EXPECT_EQ(settings.DupAction, 7);
  EXPECT_EQ(settings.TreeFontSize, 20);
  EXPECT_EQ(settings.FTPSyncExt, "txt");
  // An extension of blanks is no extension: the default comes back.
  for (const char* blank : {"", "   ", "\x81\x40"}) {
    Value(values, "CB_Ext").text = blank;
    ReadBackControls(values, settings);
    // The default syn comes back rather than the previous txt, so emptying the field resets the
    // extension instead of keeping it.
    EXPECT_EQ(settings.FTPSyncExt, "syn") << blank;
  }
}

// The memo joins the fragments with \n. Read-back splits at each line end, taking \r\n as one
// break, and returns every line, blank or space-only ones included. An empty memo gives an empty
// list, not one empty line.
TEST(SettingsControlsTest, TheExceptionMemoHoldsOneFragmentALine) {
  SettingsFormValues values = FillControls(kDefaults, {"a.example/", "mailto:"});
  EXPECT_EQ(Value(values, "Memo_Except").text, "a.example/\nmailto:");
  Value(values, "Memo_Except").text = "x/\r\n  \n\ny/";
  settings::Settings settings = kDefaults;
  // The lines go to the list as they are; the list drops the blank ones when it saves.
  EXPECT_EQ(ReadBackControls(values, settings), (std::vector<std::string>{"x/", "  ", "", "y/"}));
  Value(values, "Memo_Except").text.clear();
  EXPECT_TRUE(ReadBackControls(values, settings).empty());
}

// One enabling rule: the control that changes, how it changes, the dependent control, and that
// control's enabled state before and after, starting from the defaults.
struct EnableCase {
  const char* name;
  const char* source;
  std::function<void(ControlValue&)> change;
  const char* target;
  bool before;
  bool after;
};

class ControlEnablingTest : public testing::TestWithParam<EnableCase> {};

// ControlEnabling gives an enabled flag per control, indexed like the table and computed from the
// current form values. The target's flag is read before and after the source changes.
TEST_P(ControlEnablingTest, AControlFollowsTheOneItDependsOn) {
  const EnableCase& c = GetParam();
  SettingsFormValues values = FillControls(kDefaults, {});
  EXPECT_EQ(ControlEnabling(values)[Index(c.target)], c.before);
  c.change(Value(values, c.source));
  EXPECT_EQ(ControlEnabling(values)[Index(c.target)], c.after);
}

// Returns a change that selects list entry `index`. The index is captured by value, so the lambda
// stays valid inside the stored EnableCase.
auto SelectEntry(int index) {
  return [index](ControlValue& value) { value.index = index; };
}
// Returns a change that sets the check box, capturing the state by value for the same reason.
auto SetChecked(bool checked) {
  return [checked](ControlValue& value) { value.checked = checked; };
}

// Each row starts from the defaults, so the before column also pins the default state. CB_Tray's
// default entry leaves CB_RefreshTime disabled until entry 3 is chosen. Btn_TabClear is disabled
// at the default CB_SupportTag entry but enabled at both 0 and 1. The last row shows a control
// that stays enabled whatever CB_BloglinesSync does.
INSTANTIATE_TEST_SUITE_P(
    Rules, ControlEnablingTest,
    testing::Values(
        EnableCase{"RefreshTimeWithPeriodicUpdates", "CB_Tray", SelectEntry(3), "CB_RefreshTime", false, true},
        EnableCase{"SecondsWithTheReadDelay", "CB_KidokuTime", SetChecked(false), "CB_KidokuCount", true, false},
        EnableCase{"CompactionWithoutContent", "CB_SupportTag", SelectEntry(1), "Btn_TabClear", false, true},
        EnableCase{"CompactionWithTitlesOnly", "CB_SupportTag", SelectEntry(0), "Btn_TabClear", false, true},
        EnableCase{"OtherBrowserByName", "CB_ViewSet", SelectEntry(2), "ED_ViewSet", false, true},
        EnableCase{"OtherBrowserButton", "CB_ViewSet", SelectEntry(2), "SB_ViewSet", false, true},
        EnableCase{"ProxyGroup", "CB_PreConfig", SelectEntry(2), "GB_Proxy", false, true},
        EnableCase{"ProxyFieldsWithTheirGroup", "CB_PreConfig", SelectEntry(2), "ED_Password", false, true},
        EnableCase{"ProxyButtonWithItsGroup", "CB_PreConfig", SelectEntry(2), "Button5", false, true},
        EnableCase{"ListSelectionWithoutAutoOpen", "CB_LinkOpen", SelectEntry(1), "CB_NoListSelect", true, false},
        EnableCase{"AutoOpenWithoutOtherBrowser", "CB_NormalNoAddin", SetChecked(true), "CB_LinkOpen", true, false},
        EnableCase{"FtpFieldsWithSync", "CB_FTPSync", SetChecked(true), "ED_FTPServerName", false, true},
        EnableCase{"FtpExtensionWithSync", "CB_FTPSync", SetChecked(true), "CB_Ext", false, true},
        EnableCase{"BloglinesAccountWithSync", "CB_BloglinesSync", SetChecked(true), "ED_BloglinesPassword", false,
                   true},
        EnableCase{"BloglinesOptionsWithSync", "CB_BloglinesSync", SetChecked(true), "CB_BloglinesDbl", false, true},
        EnableCase{"WebMenuAlways", "CB_BloglinesSync", SetChecked(true), "CB_hatenabook", true, true}),
    [](const testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.name); });

// The place of the shared list decides which fields of the synchronisation page count: a
// folder needs no server, and only FTP has TLS and passive mode. The place and the TLS
// choice are kept as plover.ini keeps them.
TEST(SettingsControlsTest, ThePlaceOfTheSharedListDecidesWhichFieldsCount) {
  settings::Settings settings = kDefaults;
  // FTPSync is on, so the sync checkbox does not switch the page's fields off and only the place
  // decides.
  settings.FTPSync = true;
  settings.FTPSyncPlace = settings::SyncPlace::kSftp;
  settings.FTPSecure = settings::FtpTls::kRequired;
  SettingsFormValues values = FillControls(settings, {});
  // kSftp shows as entry 1 and kRequired as entry 2. The read-back at the end maps entry 2 to
  // kFolder and entry 0 to kOff.
  EXPECT_EQ(Value(values, "CB_FTPSyncPlace").index, 1);
  EXPECT_EQ(Value(values, "CB_FTPSecure").index, 2);
  struct Case {
    int place;
    bool server, tls, passive;
  };
  // Place 0 enables the server fields, TLS and passive mode, place 1 only the server fields, and
  // place 2 none of them. The folder name and the extension stay enabled at every place.
  for (const Case c : {Case{0, true, true, true}, Case{1, true, false, false}, Case{2, false, false, false}}) {
    SCOPED_TRACE(c.place);
    Value(values, "CB_FTPSyncPlace").index = c.place;
    const std::vector<bool> enabled = ControlEnabling(values);
    for (const char* field : {"ED_FTPServerName", "CB_FTPPort", "ED_FTPUserName", "ED_FTPPassword", "CB_FTPTimeOut"}) {
      EXPECT_EQ(enabled[Index(field)], c.server) << field;
    }
    EXPECT_EQ(enabled[Index("CB_FTPSecure")], c.tls);
    EXPECT_EQ(enabled[Index("CB_FTPPassive")], c.passive);
    EXPECT_TRUE(enabled[Index("ED_FTPFolderName")]);
    EXPECT_TRUE(enabled[Index("CB_Ext")]);
  }
  // The TLS choice is disabled at place 2, yet the entry 0 set here is still stored. Disabling a
  // field does not freeze its value.
  Value(values, "CB_FTPSyncPlace").index = 2;
  Value(values, "CB_FTPSecure").index = 0;
  ReadBackControls(values, settings);
  EXPECT_EQ(settings.FTPSyncPlace, settings::SyncPlace::kFolder);
  EXPECT_EQ(settings.FTPSecure, settings::FtpTls::kOff);
}

}  // namespace
}  // namespace app
