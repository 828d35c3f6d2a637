// SPDX-License-Identifier: MIT
#include "app/registration/ChannelFormFields.h"

#include <algorithm>

namespace app {
namespace {

using K = ChannelFieldKind;
using V = ChannelFormValues;
using E = ChannelFormEnabling;
using O = store::ChannelOptions;

// The item and age limits allow four digits; 0 leaves them to the global settings. A
// channel's own interval lies between a quarter of an hour and five hours.
constexpr int kLimitMax = 9999;
// Clamping through these bounds turns an interval of 400 into 300 and one of 5 into 15. The item
// and age fields clamp into 0..9999, a range that fits the 16-bit options.
constexpr int kRefreshTimeMin = 15;
constexpr int kRefreshTimeMax = 300;
constexpr int kSpinStep = 5;

// clang-format off
constexpr ChannelFormField kFields[] = {
    {.Name = "CB_ItemMax", .Kind = K::kNumber, .Caption = "最大保存数", .Binding = &V::itemMax,
     .Option = &O::itemmax, .Min = 0, .Max = kLimitMax, .Step = kSpinStep, .Unit = "件"},
    {.Name = "CB_DateMax", .Kind = K::kNumber, .Caption = "保存期間", .Binding = &V::dateMax,
     .Option = &O::datemax, .Min = 0, .Max = kLimitMax, .Step = kSpinStep, .Unit = "日"},
    {.Name = "CB_Refresh", .Kind = K::kCheck, .Caption = "自動更新時の間隔 :", .Binding = &V::refresh},
    {.Name = "CB_RefreshTime", .Kind = K::kNumber, .Binding = &V::refreshTime, .Min = kRefreshTimeMin,
     .Max = kRefreshTimeMax, .Step = kSpinStep, .Unit = "分毎", .EnabledBy = &E::refreshTime, .OnCheckLine = true},
    {.Name = "ED_Filter", .Kind = K::kText, .Caption = "フィルタ文字", .Binding = &V::filter,
     .Option = &O::keyword},
    {.Name = "CB_HtmlRss", .Kind = K::kCheck, .Caption = "HTML抽出", .Binding = &V::htmlRss,
     .Option = &O::htmlrss, .PanelCaption = "HTMLから抽出 :"},
    {.Name = "ED_Regexpr", .Kind = K::kText, .Binding = &V::regexpr, .Option = &O::regexpr,
     .EnabledBy = &E::regexpr, .OnCheckLine = true},
    {.Name = "CB_NoRead", .Kind = K::kCheck, .Caption = "更新時に既読として扱う", .Binding = &V::noRead,
     .Option = &O::noread},
    {.Name = "CB_DateCompare", .Kind = K::kCheck, .Caption = "日付変更や修正をチェック", .Binding = &V::dateCompare,
     .Option = &O::datecomp, .EnabledBy = &E::dateCompare},
    {.Name = "CB_EnToJp", .Kind = K::kCheck, .Caption = "サイト閲覧時に英日翻訳をおこなう", .Binding = &V::enToJp,
     .Option = &O::entojp},
    {.Name = "CB_LinkOpen", .Kind = K::kCheck, .Caption = "本文を開く", .Binding = &V::linkOpen,
     .Option = &O::linkop},
    {.Name = "CB_FullText", .Kind = K::kCheck, .Caption = "本文を取得", .Binding = &V::fullText,
     .Option = &O::fulltext, .Tip = "更新の後、新しい記事のページから本文を取り出して概要に表示します"},
    {.Name = "CB_AutoDownload", .Kind = K::kCheck, .Caption = "Podhallに添付ファイルを転送",
     .Binding = &V::autoDownload, .Option = &O::encflag},
    {.Name = "GB_Authorize", .Kind = K::kGroup, .Caption = "認証"},
    {.Name = "ED_User", .Kind = K::kText, .Caption = "ユーザー名", .Binding = &V::user,
     .EnabledBy = &E::credentials, .Group = "GB_Authorize"},
    {.Name = "ED_Pass", .Kind = K::kPassword, .Caption = "パスワード", .Binding = &V::password,
     .EnabledBy = &E::credentials, .Group = "GB_Authorize"},
};
// clang-format on

// A field edits a value, and is stored in an option, of the form its kind gives: a number
// in an int and a 16-bit number, a check box in a bool and an 8-bit flag, a text in texts.
// The moves between the form and the options below rely on it.
template <typename Value, typename Stored>
constexpr bool BindsAndStores(const ChannelFormField& field) {
  // A field with no option also passes, so values that are stored together with another (the
  // interval, the account) are accepted. Only a binding or an option of the wrong type fails.
  return std::holds_alternative<Value V::*>(field.Binding) &&
         (std::holds_alternative<Stored O::*>(field.Option) || std::holds_alternative<std::monostate>(field.Option));
}

// Checked for every row at compile time by the static_assert below. That is what lets
// StoreFieldOptions and LoadFieldOptions call std::get on the binding unchecked: a row storing a
// uint16_t is known to bind an int.
constexpr bool FitsItsKind(const ChannelFormField& field) {
  switch (field.Kind) {
    case K::kNumber:
      return BindsAndStores<int, uint16_t>(field);
    case K::kCheck:
      return BindsAndStores<bool, uint8_t>(field);
    case K::kText:
    case K::kPassword:
      return BindsAndStores<std::string, std::string>(field);
    case K::kGroup:
      return std::holds_alternative<std::monostate>(field.Binding) &&
             std::holds_alternative<std::monostate>(field.Option);
  }
  // Reached only for a kind outside the enumerators, and such a row then fails the assertion.
  return false;
}
static_assert(std::ranges::all_of(kFields, FitsItsKind));

}  // namespace

std::span<const ChannelFormField> ChannelFormFields() {
  return kFields;
}

size_t ChannelFormFieldIndex(const ChannelFieldBinding& binding) {
  // A monostate binding would match the group row GB_Authorize in the table, so it is answered
  // with the table's size first. A member bound to no field also yields the size, through find's
  // end iterator.
  if (std::holds_alternative<std::monostate>(binding)) return std::size(kFields);
  const auto found = std::ranges::find(kFields, binding, &ChannelFormField::Binding);
  return static_cast<size_t>(found - std::begin(kFields));
}

std::string_view FieldCaption(const ChannelFormField& field, ChannelFormPlace place) {
  // Only CB_HtmlRss has a PanelCaption, so it is the one field whose caption differs in the panel.
  // A field without a caption gives empty in both places.
  return place == ChannelFormPlace::kPropertyPanel && !field.PanelCaption.empty() ? field.PanelCaption : field.Caption;
}

ChannelFieldValue FieldValue(const ChannelFormValues& values, const ChannelFormField& field) {
  ChannelFieldValue value;
  // At most one of these matches, and the members the kind does not use keep their defaults. A
  // group therefore yields false, 0 and an empty text.
  if (const auto* number = std::get_if<int V::*>(&field.Binding)) value.number = values.*(*number);
  if (const auto* check = std::get_if<bool V::*>(&field.Binding)) value.checked = values.*(*check);
  if (const auto* text = std::get_if<std::string V::*>(&field.Binding)) value.text = values.*(*text);
  return value;
}

void SetFieldValue(ChannelFormValues& values, const ChannelFormField& field, const ChannelFieldValue& value) {
  // Numbers are clamped on the way in: 12000 for CB_ItemMax becomes 9999, and 10 for
  // CB_RefreshTime becomes 15. Checks and texts are taken as given.
  if (const auto* number = std::get_if<int V::*>(&field.Binding))
    values.*(*number) = std::clamp(value.number, field.Min, field.Max);
  if (const auto* check = std::get_if<bool V::*>(&field.Binding)) values.*(*check) = value.checked;
  if (const auto* text = std::get_if<std::string V::*>(&field.Binding)) values.*(*text) = value.text;
}

// OptionsFromForm uses this for refreshTime, which has no option of its own. A member bound to no
// field comes back unchanged.
int ClampedNumber(const ChannelFormValues& values, int ChannelFormValues::*member) {
  const size_t index = ChannelFormFieldIndex(member);
  if (index >= std::size(kFields)) return values.*member;
  return std::clamp(values.*member, kFields[index].Min, kFields[index].Max);
}

void StoreFieldOptions(const ChannelFormValues& values, store::ChannelOptions& options) {
  // Only rows with an option take part. The interval, its check box, the account fields and the
  // group are skipped and left to the caller.
  for (const ChannelFormField& field : kFields) {
    if (const auto* number = std::get_if<uint16_t O::*>(&field.Option)) {
      // Clamping before the cast keeps the value in 0..9999, so a negative count is stored as 0
      // instead of wrapping around.
      options.*(*number) =
          static_cast<uint16_t>(std::clamp(values.*std::get<int V::*>(field.Binding), field.Min, field.Max));
    } else if (const auto* flag = std::get_if<uint8_t O::*>(&field.Option)) {
      // A check box is stored as exactly 1 or 0.
      options.*(*flag) = values.*std::get<bool V::*>(field.Binding) ? 1 : 0;
    } else if (const auto* text = std::get_if<std::string O::*>(&field.Option)) {
      options.*(*text) = values.*std::get<std::string V::*>(field.Binding);
    }
  }
}

void LoadFieldOptions(const store::ChannelOptions& options, ChannelFormValues& values) {
  for (const ChannelFormField& field : kFields) {
    if (const auto* number = std::get_if<uint16_t O::*>(&field.Option)) {
      // The stored value is read back without clamping, so a value above 9999 written elsewhere
      // shows as it is until it is set or stored again. Any nonzero flag reads as checked.
      values.*std::get<int V::*>(field.Binding) = options.*(*number);
    } else if (const auto* flag = std::get_if<uint8_t O::*>(&field.Option)) {
      values.*std::get<bool V::*>(field.Binding) = options.*(*flag) != 0;
    } else if (const auto* text = std::get_if<std::string O::*>(&field.Option)) {
      values.*std::get<std::string V::*>(field.Binding) = options.*(*text);
    }
  }
}

bool FieldEnabled(const ChannelFormField& field, const ChannelFormEnabling& enabling) {
  // A field without an enabling flag is always enabled. Otherwise the flag computed by
  // FormEnabling decides.
  return field.EnabledBy == nullptr || enabling.*field.EnabledBy;
}

}  // namespace app
