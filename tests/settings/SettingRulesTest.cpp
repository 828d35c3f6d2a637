// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/IniFile.h"
#include "settings/SettingRules.h"
#include "settings/Settings.h"
#include "settings/SettingsState.h"
#include "settings/SettingsStore.h"
#include "settings/private/SettingsKeys.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace settings {
namespace {

// A fixed packed time makes every call return an equal record, so tests can compare a changed
// record against Defaults() with ==.
Settings Defaults() {
  return DefaultSettings(DosPackedDateTime(2024, 5, 1, 12, 0, 0));
}

// Looks the name up and fails the current test if it is unknown. Returning a default SettingKey
// lets the test go on, so a bad name is reported once instead of stopping the run.
SettingKey Key(std::string_view name) {
  const std::optional<SettingKey> key = FindSettingKey(name);
  EXPECT_TRUE(key.has_value()) << name;
  return key.value_or(SettingKey{});
}

// The record written to a file and read back into a fresh record, as a restart does.
Settings Reloaded(Settings settings) {
  IniFile ini;
  SettingsState state;
  // The same state object goes to WriteSettings and to ReadSettings, so both sides see the same
  // flags.
  WriteSettings(ini, settings, state);
  // Reading starts from defaults rather than from the written record, so a value the write dropped
  // or clamped shows up as a difference.
  Settings read = Defaults();
  ReadSettings(ini, read, state);
  return read;
}

TEST(SettingRulesTest, EveryKeyOfTheFileHasExactlyOneRule) {
  // Every list holds an entry, so that every numbered family is listed.
  Settings full = Defaults();
  // With a count of at least one, SettingKeys lists a numbered Keyword entry, so that family's
  // rule also lands in the set.
  full.KeywordMax = 1;
  std::set<std::string> ruled;
  for (const SettingKey& key : SettingKeys(full)) {
    // Later tests dereference Rule without checking it, so a missing rule here would crash them.
    ASSERT_NE(key.Rule, nullptr) << key.Section << "." << key.Key;
    // Rule->Key is the rule's own name, such as the pattern name a numbered family shares, so
    // numbered keys fold into one name.
    ruled.insert(std::string(key.Rule->Key));
  }
  // Every row of the file's table reaches the catalogue, its numbered entries too, and
  // no rule is left over for a key the file no longer has.
  for (const SettingsSection& section : SettingsSections()) {
    for (const SettingsKey& row : section.Keys) {
      // A row must name a plain key or a numbered entry key, because the loop below would skip a
      // row that names neither.
      EXPECT_FALSE(row.Key().empty() && row.Entries.Key.empty()) << section.Name;
      for (std::string_view name : {row.Key(), row.Entries.Key}) {
        // The empty one of the two names is skipped, and the other must be a known rule name.
        EXPECT_TRUE(name.empty() || ruled.contains(std::string(name))) << name;
      }
    }
  }
  std::set<std::string> rules;
  // insert's second member is false on a repeat, which catches two rules that share a key.
  for (const SettingRule& rule : SettingRules()) EXPECT_TRUE(rules.insert(std::string(rule.Key)).second) << rule.Key;
  // Set equality checks both ways: every rule is reached from the catalogue, and every rule the
  // catalogue uses is in SettingRules.
  EXPECT_EQ(rules, ruled);
}

TEST(SettingRulesTest, EveryDefaultIsAValueTheUserMayChoose) {
  Settings settings = Defaults();
  for (const SettingKey& key : SettingKeys(settings)) {
    const ValueForm form = key.Rule->Form;
    // SetStoredValue refuses these forms (see the CredentialAsText, ListEntry and StartupOnly
    // cases), so they cannot round-trip here.
    if (form == ValueForm::kCredential || form == ValueForm::kListEntry || form == ValueForm::kStartupOnly) continue;
    // Setting the displayed text back must be accepted (nullopt means no refusal).
    EXPECT_EQ(SetStoredValue(settings, key, StoredValue(settings, key)), std::nullopt) << key.Key;
  }
  // The record must also come out unchanged, so StoredValue and SetStoredValue agree on the text
  // form of every default.
  EXPECT_EQ(settings, Defaults());
}

// Whatever the user may choose survives the next start unchanged: no range of a rule is
// wider than what the loader keeps.
TEST(SettingRulesTest, EveryValueTheUserMayChooseSurvivesARestart) {
  for (const SettingKey& key : SettingKeys(Defaults())) {
    const SettingRule& rule = *key.Rule;
    std::vector<std::string> values;
    // Each form gets sample values: 0 and 1 for flags, and for numbers and choices either both
    // ends of the range or every listed choice.
    switch (rule.Form) {
      case ValueForm::kFlag:
        values = {"0", "1"};
        break;
      case ValueForm::kNumber:
      case ValueForm::kChoice:
        if (rule.Choices.empty()) {
          values = {std::to_string(rule.Min), std::to_string(rule.Max)};
        } else {
          for (int choice : rule.Choices) values.push_back(std::to_string(choice));
        }
        break;
      case ValueForm::kText:
        values = {"abc", text::J("日本語のテキスト")};
        break;
      case ValueForm::kDecimal:
        // A fractional value, written with a point as FormatRefreshTime writes it.
        values = {"45678.25"};
        break;
      // Credentials, list entries, startup-only keys and any other form are left out.
      default:
        continue;
    }
    for (const std::string& value : values) {
      Settings settings = Defaults();
      ASSERT_EQ(SetStoredValue(settings, key, value), std::nullopt) << key.Key << "=" << value;
      // This compares text, so a reloaded number must render back to exactly the same string, not
      // just to an equal value.
      EXPECT_EQ(StoredValue(Reloaded(settings), key), value) << key.Key << "=" << value;
    }
  }
}

struct SetCase {
  const char* name;
  const char* key;
  const char* value;
  // Whether SetStoredValue should return nullopt.
  bool accepted;
  const char* stored;  // what the key then holds (when accepted)
};

class SetValueTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetValueTest, ChecksAndStoresTheValue) {
  const SetCase& c = GetParam();
  Settings settings = Defaults();
  const SettingKey key = Key(c.key);
  // Captured before the attempt, so a refusal can be shown to leave the key unchanged.
  const std::string before = StoredValue(settings, key);
  // The case text goes through text::J before it is set and comes back through SjisToUtf8, so the
  // table can hold readable text.
  const std::optional<std::string> refused = SetStoredValue(settings, key, text::J(c.value));
  if (c.accepted) {
    EXPECT_EQ(refused, std::nullopt);
    EXPECT_EQ(text::SjisToUtf8(StoredValue(settings, key)), c.stored);
  } else {
    ASSERT_TRUE(refused.has_value());
    // The message names the key, and nothing was changed.
    EXPECT_NE(refused->find(key.Key), std::string::npos) << text::SjisToUtf8(*refused);
    EXPECT_EQ(StoredValue(settings, key), before);
    // Comparing the whole record catches a refused set that still touched some other field.
    EXPECT_EQ(settings, Defaults());
  }
}

// Per form: flags take only 0 or 1. Numbers take plain decimal within range, so no hex, no leading
// space and no overflow, although the file reader accepts hex. Choices take a range or a list.
// Text refuses control bytes, tab, DEL and ESC. Some keys are normalised: blank FTPSyncExt becomes
// "syn", FTPFolderName loses a leading slash, and a decimal comma becomes a point.
const SetCase kSetCases[] = {
    {"FlagOne", "SearchDesc", "1", true, "1"},
    {"FlagZero", "SearchTitle", "0", true, "0"},
    {"FlagTwo", "SearchDesc", "2", false, ""},
    {"FlagWord", "SearchDesc", "true", false, ""},
    {"NumberInRange", "ItemMax", "250", true, "250"},
    {"NumberWithPlus", "ItemMax", "+25", true, "25"},
    {"NumberAboveRange", "ItemMax", "65001", false, ""},
    {"NumberNegative", "DateMax", "-1", false, ""},
    {"NumberNotANumber", "Pausetime", "ten", false, ""},
    {"NumberHexadecimal", "Pausetime", "0x10", false, ""},
    {"NumberWithSpace", "Pausetime", " 10", false, ""},
    {"NumberTooLong", "Pausetime", "99999999999999999999", false, ""},
    {"ReadDelayOff", "KidokuTime", "-1", true, "-1"},
    {"IntervalAtTheDialogsLeast", "TrayRefreshTime", "30", true, "30"},
    {"IntervalBelowTheFileRange", "TrayRefreshTime", "29", false, ""},
    {"ChoiceRange", "TrayRefreshMode", "3", true, "3"},
    {"ChoiceOutOfRange", "TrayRefreshMode", "4", false, ""},
    {"ChoiceListed", "DateMode", "7", true, "7"},
    {"ChoiceNotListed", "DateMode", "2", false, ""},
    {"ViewModeZero", "FormViewMode", "0", false, ""},
    {"ColumnWidth", "LstWidth_3", "250", true, "250"},
    {"Text", "HomePage", "https://example.jp/", true, "https://example.jp/"},
    {"JapaneseText", "ViewName", "ブラウザ", true, "ブラウザ"},
    {"TextWithLineBreak", "HomePage", "a\nb", false, ""},
    {"TextWithControlByte", "HomePage", "a\x01b", false, ""},
    {"TextWithTab", "ViewName", "a\tb", false, ""},
    {"TextWithDelete", "HomePage", "\x7f", false, ""},
    {"TextWithEscape", "ViewName", "\x1b[1m", false, ""},
    // Trail bytes that look like "\\", "|" and "[" are part of their characters.
    {"TextWithTrailBytes", "ViewName", "ポ表ソ能ー", true, "ポ表ソ能ー"},
    {"EmptyExtensionIsSyn", "FTPSyncExt", "  ", true, "syn"},
    {"FolderLosesItsSlash", "FTPFolderName", "/feeds/a", true, "feeds/a"},
    {"Decimal", "RefreshTime", "45678.5", true, "45678.5"},
    {"DecimalWithComma", "RefreshTime", "45678,5", true, "45678.5"},
    {"DecimalNotANumber", "RefreshTime", "yesterday", false, ""},
    {"CredentialAsText", "ProxySetting", "user", false, ""},
    {"ListEntry", "Address1", "http://example.jp/", false, ""},
    {"ListCount", "KeywordMax", "3", false, ""},
    {"StartupOnly", "ProgramTitle", "Other", false, ""},
};

// Each case's name becomes the test's name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, SetValueTest, ::testing::ValuesIn(kSetCases),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return info.param.name; });

TEST(SettingRulesTest, FindsKeysByNameOrBySectionAndName) {
  // Lookup ignores case and returns the catalogue's spelling.
  EXPECT_EQ(Key("itemmax").Key, "ItemMax");
  // A "Section.Key" name also resolves, with the section matched regardless of case.
  EXPECT_EQ(Key("ev_main.ITEMMAX").Section, "Ev_Main");
  // Numbered keys resolve for an index inside the family's range: Address20 is found, and
  // MouseAct1000 maps to the shared MouseAct<n> rule.
  EXPECT_EQ(Key("Address20").Section, "Ev_Address");
  EXPECT_EQ(Key("MouseAct1000").Rule, FindSettingRule("MouseAct<n>"));
  EXPECT_EQ(Key("Sz_Headlist.LstWidth_5").Key, "LstWidth_5");
  // Refused names: a known key under the wrong section, an index that is too high, zero or
  // zero-padded, the pattern name itself, and empty or dot-only text.
  for (const char* unknown :
       {"Ev_Secure.ItemMax", "Address21", "Address0", "Address01", "LstWidth_6", "Address<n>", "NoSuchKey", "", "."}) {
    EXPECT_EQ(FindSettingKey(unknown), std::nullopt) << unknown;
  }
}

TEST(SettingRulesTest, CatalogueListsEachHistoryAfterItsCount) {
  Settings settings = Defaults();
  // Only the first KeywordMax entries are listed, numbered from 1 and placed after the count key.
  settings.KeywordMax = 2;
  settings.Keyword[0] = "a";
  settings.Keyword[1] = "b";
  std::vector<std::string> keyword;
  for (const SettingKey& key : SettingKeys(settings)) {
    // Filtering on the section keeps this history's keys in catalogue order.
    if (key.Section == "Ev_Keyword") keyword.push_back(key.Key + "=" + StoredValue(settings, key));
  }
  EXPECT_EQ(keyword, (std::vector<std::string>{"KeywordMax=2", "Keyword1=a", "Keyword2=b"}));
}

TEST(SettingRulesTest, CredentialsAreStoredAsTheDialogStoresThemAndNeverShown) {
  Settings settings = Defaults();
  const Credential pair{"alice", "s3cret"};
  for (const char* name : {"ProxySetting", "FTPUserName", "BloglinesUser"}) {
    const SettingKey key = Key(name);
    // Like SetStoredValue, SetCredentialValue returns nullopt on success and a message on refusal.
    ASSERT_EQ(SetCredentialValue(settings, key, pair), std::nullopt) << name;
    const std::string shown = StoredValue(settings, key);
    // The shown form is the user name plus a marker that a password exists. The password never
    // appears in it.
    EXPECT_EQ(shown, "alice" + text::J(" (パスワードあり)")) << name;
    EXPECT_EQ(shown.find("s3cret"), std::string::npos);
  }
  // Only the proxy pair is held plain in the record. The other two keep their stored form and are
  // decoded with ReadCredential.
  EXPECT_EQ(settings.ProxySetting, pair);
  EXPECT_EQ(ReadCredential(settings.FTPUserName), pair);
  EXPECT_EQ(ReadCredential(settings.BloglinesUser), pair);
  // An empty FTP pair is still the scrambled NUL, as the dialog keeps it.
  ASSERT_EQ(SetCredentialValue(settings, Key("FTPUserName"), Credential{}), std::nullopt);
  EXPECT_EQ(settings.FTPUserName, StoreCredential(Credential{}));
  // The stored empty pair displays as empty text.
  EXPECT_EQ(StoredValue(settings, Key("FTPUserName")), "");
  // A key that is not a credential refuses a pair.
  EXPECT_TRUE(SetCredentialValue(settings, Key("HomePage"), pair).has_value());
}

// The stored form of a pair holds 127 bytes of name, separator and password; a pair that
// does not fit, or holds a control character, is refused with its key named and nothing
// changes. What is accepted reads back whole.
struct CredentialCase {
  const char* name;
  size_t user;      // bytes of the user name ("u" repeated, or double-byte characters)
  size_t password;  // bytes of the password
  // When true, the user name is built by repeating a double-byte character until it reaches at
  // least `user` bytes.
  bool japanese;
  const char* control;  // a control character put into the password, or ""
  // Whether SetCredentialValue should accept the pair.
  bool accepted;
};

class CredentialRuleTest : public ::testing::TestWithParam<CredentialCase> {};

TEST_P(CredentialRuleTest, StoresThePairWholeOrRefusesIt) {
  const CredentialCase& c = GetParam();
  Credential pair;
  pair.User = c.japanese ? std::string() : std::string(c.user, 'u');
  while (c.japanese && pair.User.size() < c.user) pair.User += text::J("表");
  // The control character, if any, is appended to the end of the password.
  pair.Password = std::string(c.password, 'p') + c.control;
  for (const char* name : {"ProxySetting", "FTPUserName", "BloglinesUser"}) {
    Settings settings = Defaults();
    const SettingKey key = Key(name);
    const std::optional<std::string> refused = SetCredentialValue(settings, key, pair);
    if (!c.accepted) {
      ASSERT_TRUE(refused.has_value()) << name;
      // rfind(name, 0) == 0 checks that the message starts with the key's name.
      EXPECT_EQ(refused->rfind(name, 0), 0u) << text::SjisToUtf8(*refused);
      EXPECT_EQ(settings, Defaults()) << name;
      continue;
    }
    ASSERT_EQ(refused, std::nullopt) << name << ": " << text::SjisToUtf8(*refused);
    const Settings read = Reloaded(settings);
    // Picks the reloaded pair for this key: the proxy pair directly, the other two decoded from
    // their stored form.
    const Credential back = key.Key == "ProxySetting"  ? read.ProxySetting
                            : key.Key == "FTPUserName" ? ReadCredential(read.FTPUserName)
                                                       : ReadCredential(read.BloglinesUser);
    EXPECT_EQ(back, pair) << name;
  }
}

// Fits: 100 user bytes plus 26 password bytes plus a one-byte separator makes exactly 127, and
// OneByteOver adds one more. LongUserNameAlone: 127 plus the separator is 128, too long.
// JapaneseOver adds a single password byte to the name that JapaneseFits accepts.
INSTANTIATE_TEST_SUITE_P(Cases, CredentialRuleTest,
                         ::testing::Values(CredentialCase{"Short", 5, 6, false, "", true},
                                           CredentialCase{"Fits", 100, 26, false, "", true},
                                           CredentialCase{"OneByteOver", 100, 27, false, "", false},
                                           CredentialCase{"LongUserNameAlone", 127, 0, false, "", false},
                                           CredentialCase{"JapaneseFits", 126, 0, true, "", true},
                                           CredentialCase{"JapaneseOver", 126, 1, true, "", false},
                                           CredentialCase{"ControlByte", 5, 6, false, "\x01", false},
                                           CredentialCase{"LineBreak", 5, 6, false, "\n", false}),
                         [](const ::testing::TestParamInfo<CredentialCase>& info) { return info.param.name; });

TEST(SettingRulesTest, RangesServeTheDialogsFields) {
  const SettingRule* interval = FindSettingRule("TrayRefreshTime");
  ASSERT_NE(interval, nullptr);
  // The lower bound is the lowest interval the dialog offers, so a value chosen there is not
  // raised again when it is loaded.
  EXPECT_EQ(interval->Clamp(29), 30);
  EXPECT_EQ(interval->Clamp(30), 30);
  EXPECT_EQ(interval->Clamp(999), 300);
  const SettingRule* dates = FindSettingRule("EvwDateMode");
  ASSERT_NE(dates, nullptr);
  EXPECT_TRUE(dates->Allows(3));
  EXPECT_FALSE(dates->Allows(2));
  // Rule lookup ignores case and maps a numbered name to its family pattern.
  EXPECT_EQ(FindSettingRule("address7"), FindSettingRule("Address<n>"));
  EXPECT_FALSE(FindSettingRule("SearchDesc")->Allows(1));
}

}  // namespace
}  // namespace settings
