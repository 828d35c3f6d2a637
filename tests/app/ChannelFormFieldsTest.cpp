// SPDX-License-Identifier: MIT
// The channel form as data: the table holds together, every value of the form moves
// through it both ways, numbers keep to the ranges the stored record is made with, and
// each field follows the rule that enables it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/registration/ChannelFormFields.h"
#include "settings/Credentials.h"
#include "text/Literal.h"

namespace app {

// A failure shows the values field by field; values that differ though every field shows
// the same hold a member that no field is bound to.
void PrintTo(const ChannelFormValues& values, std::ostream* out) {
  *out << "address=" << values.address;
  for (const ChannelFormField& field : ChannelFormFields()) {
    const ChannelFieldValue value = FieldValue(values, field);
    *out << " " << field.Name << "=" << value.checked << "/" << value.number << "/" << value.text;
  }
}

namespace {

const ChannelFormField& Field(std::string_view name) {
  for (const ChannelFormField& field : ChannelFormFields()) {
    if (field.Name == name) return field;
  }
  ADD_FAILURE() << "no field " << name;
  return ChannelFormFields().front();
}

TEST(ChannelFormFieldsTest, TheTableHoldsTogether) {
  const std::span<const ChannelFormField> fields = ChannelFormFields();
  std::set<std::string_view> names;
  std::set<std::string_view> groups;
  std::vector<bool ChannelFormEnabling::*> enablers;
  for (size_t i = 0; i < fields.size(); ++i) {
    const ChannelFormField& field = fields[i];
    SCOPED_TRACE(std::string(field.Name));
    EXPECT_TRUE(names.insert(field.Name).second) << "the name is taken twice";
    if (field.Kind == ChannelFieldKind::kGroup) groups.insert(field.Name);
    if (!field.Group.empty()) {
      EXPECT_TRUE(groups.contains(field.Group)) << "its group comes before it";
    }
    // Each member is bound once: looking a field up by its member finds the field itself.
    if (field.Kind != ChannelFieldKind::kGroup) {
      EXPECT_EQ(ChannelFormFieldIndex(field.Binding), i);
    }
    if (field.Kind == ChannelFieldKind::kNumber) {
      EXPECT_LE(field.Min, field.Max);
      EXPECT_GT(field.Step, 0);
    }
    // A field on a check box's line has the check box for its caption; every other one
    // has a caption of its own.
    if (field.OnCheckLine) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(fields[i - 1].Kind, ChannelFieldKind::kCheck);
      EXPECT_EQ(fields[i - 1].Group, field.Group);
      EXPECT_TRUE(field.Caption.empty());
    } else {
      EXPECT_FALSE(field.Caption.empty());
    }
    if (field.EnabledBy != nullptr) enablers.push_back(field.EnabledBy);
  }
  // Every rule for a field of the form has a field that follows it.
  for (bool ChannelFormEnabling::*rule : {&ChannelFormEnabling::dateCompare, &ChannelFormEnabling::credentials,
                                          &ChannelFormEnabling::regexpr, &ChannelFormEnabling::refreshTime}) {
    EXPECT_NE(std::ranges::find(enablers, rule), enablers.end());
  }
  EXPECT_EQ(ChannelFormFieldIndex(std::monostate{}), fields.size()) << "a group is bound to nothing";
}

TEST(ChannelFormFieldsTest, EveryValueButTheAddressMovesThroughTheTableBothWays) {
  // Every member differs from what a new form holds, so a member no field is bound to
  // stays behind and the copy differs.
  ChannelFormValues shown;
  shown.address = text::J("http://example.jp/ポ表ソ");
  shown.itemMax = 25;
  shown.dateMax = 9999;
  shown.refresh = true;
  shown.refreshTime = 15;
  shown.noRead = true;
  shown.dateCompare = true;
  shown.filter = text::J("ポ表ソ|能");
  shown.user = text::J("ソ表");
  shown.password = text::J("ポ\\ー");
  shown.htmlRss = true;
  shown.regexpr = text::J("<h2>({title}ポ.*?)</h2>");
  shown.autoDownload = true;
  shown.enToJp = true;
  shown.linkOpen = true;
  shown.fullText = true;

  ChannelFormValues copy;
  copy.address = shown.address;
  for (const ChannelFormField& field : ChannelFormFields()) SetFieldValue(copy, field, FieldValue(shown, field));
  EXPECT_EQ(copy, shown);

  // A field's value is its own: writing one leaves every other field as it was.
  for (const ChannelFormField& field : ChannelFormFields()) {
    ChannelFormValues values;
    SetFieldValue(values, field, FieldValue(shown, field));
    for (const ChannelFormField& other : ChannelFormFields()) {
      if (&other != &field) {
        EXPECT_EQ(FieldValue(values, other), FieldValue(ChannelFormValues{}, other)) << field.Name << " " << other.Name;
      }
    }
  }
}

// Every option the form shows comes back from it as it was, texts of double-byte
// characters included: an option that no field stores would come back empty.
TEST(ChannelFormFieldsTest, EveryOptionButTheBloglinesAddressComesBackThroughTheForm) {
  store::ChannelOptions options;
  options.itemmax = 25;
  options.datemax = 9999;
  options.refresh = 300;
  options.noread = 1;
  options.datecomp = 1;
  options.keyword = text::J("ポ表ソ|能");
  options.authorize = settings::StoreCredential(settings::Credential{text::J("ソ表"), text::J("ポ\\ー")});
  options.htmlrss = 1;
  options.regexpr = text::J("<h2>({title}ポ.*?)</h2>");
  options.encflag = 1;
  options.entojp = 1;
  options.linkop = 1;
  options.clone = "http://clone/";
  options.fulltext = 1;

  store::ChannelOptions back = OptionsFromForm(FormValuesOf(options, 60));
  EXPECT_EQ(back.clone, "") << "the form has no field for it";
  back.clone = options.clone;
  EXPECT_EQ(back, options);
}

struct RangeCase {
  const char* name;
  const char* field;
  int entered;
  int expected;
};

class ChannelFieldRangeTest : public testing::TestWithParam<RangeCase> {};

// A number outside its field's range is brought into it, alike by the form (as its spin
// button does) and by the record the values are stored as.
TEST_P(ChannelFieldRangeTest, ANumberIsBroughtIntoItsRange) {
  const RangeCase& c = GetParam();
  const ChannelFormField& field = Field(c.field);
  ChannelFormValues values;
  values.refresh = true;
  SetFieldValue(values, field, ChannelFieldValue{.number = c.entered});
  EXPECT_EQ(FieldValue(values, field).number, c.expected);

  ChannelFormValues entered;
  entered.refresh = true;
  entered.*std::get<int ChannelFormValues::*>(field.Binding) = c.entered;
  EXPECT_EQ(FieldValue(FormValuesOf(OptionsFromForm(entered), 60), field).number, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, ChannelFieldRangeTest,
                         testing::Values(RangeCase{"ItemMaxAbove", "CB_ItemMax", 12000, 9999},
                                         RangeCase{"ItemMaxNegative", "CB_ItemMax", -5, 0},
                                         RangeCase{"ItemMaxInside", "CB_ItemMax", 250, 250},
                                         RangeCase{"DateMaxAbove", "CB_DateMax", INT_MAX, 9999},
                                         RangeCase{"DateMaxBelow", "CB_DateMax", INT_MIN, 0},
                                         RangeCase{"RefreshTimeBelow", "CB_RefreshTime", 5, 15},
                                         RangeCase{"RefreshTimeAbove", "CB_RefreshTime", 301, 300},
                                         RangeCase{"RefreshTimeInside", "CB_RefreshTime", 45, 45}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ChannelFormFieldsTest, TheEndsOfEveryRangeAreKeptByTheStoredRecord) {
  // The record keeps the limits in 16 bits: a range the record cannot hold would come
  // back as another number.
  for (const ChannelFormField& field : ChannelFormFields()) {
    if (field.Kind != ChannelFieldKind::kNumber) continue;
    for (int end : {field.Min, field.Max}) {
      ChannelFormValues values;
      values.refresh = true;
      SetFieldValue(values, field, ChannelFieldValue{.number = end});
      EXPECT_EQ(FieldValue(FormValuesOf(OptionsFromForm(values), 60), field).number, end) << field.Name;
    }
  }
}

struct EnablingCase {
  const char* name;
  std::function<void(ChannelFormValues&)> change;
  std::set<std::string_view> disabled;
};

class ChannelFieldEnablingTest : public testing::TestWithParam<EnablingCase> {};

TEST_P(ChannelFieldEnablingTest, TheFieldsFollowTheFormsRules) {
  ChannelFormValues values;
  GetParam().change(values);
  const ChannelFormEnabling enabling = FormEnabling(values);
  std::set<std::string_view> disabled;
  for (const ChannelFormField& field : ChannelFormFields()) {
    if (!FieldEnabled(field, enabling)) disabled.insert(field.Name);
  }
  EXPECT_EQ(disabled, GetParam().disabled);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChannelFieldEnablingTest,
    testing::Values(EnablingCase{"NewForm", [](ChannelFormValues&) {}, {"CB_RefreshTime", "ED_Regexpr"}},
                    EnablingCase{"OwnInterval", [](ChannelFormValues& v) { v.refresh = true; }, {"ED_Regexpr"}},
                    EnablingCase{"LinkExtraction",
                                 [](ChannelFormValues& v) { v.htmlRss = true; },
                                 {"CB_RefreshTime", "CB_DateCompare", "ED_User", "ED_Pass"}},
                    EnablingCase{"PatternExtraction",
                                 [](ChannelFormValues& v) {
                                   v.htmlRss = true;
                                   v.regexpr = text::J("<a>({title}表.*?)</a>");
                                 },
                                 {"CB_RefreshTime", "CB_DateCompare"}}),
    [](const testing::TestParamInfo<EnablingCase>& info) { return std::string(info.param.name); });

TEST(ChannelFormFieldsTest, OnlyTheExtractionBoxIsCaptionedDifferentlyInThePanel) {
  for (const ChannelFormField& field : ChannelFormFields()) {
    const std::string_view dialog = FieldCaption(field, ChannelFormPlace::kRegistrationDialog);
    const std::string_view panel = FieldCaption(field, ChannelFormPlace::kPropertyPanel);
    if (field.Name == "CB_HtmlRss") {
      EXPECT_EQ(dialog, "HTML抽出");
      EXPECT_EQ(panel, "HTMLから抽出 :");
    } else {
      EXPECT_EQ(dialog, panel) << field.Name;
    }
  }
}

}  // namespace
}  // namespace app
