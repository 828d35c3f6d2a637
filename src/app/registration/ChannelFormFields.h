// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/registration/ChannelFormRules.h"
#include "store/ChannelOptions.h"

// The registration settings of a channel as a form, as data: every control that the
// registration dialog's detail area and the property panel show, with its caption, kind,
// range, the value it edits, the channel option that value is stored in, the rule that
// enables it and the group it lies in. The form's rules, the view and the tests walk this
// one table, so a value cannot be shown by one and forgotten by another. Captions are
// written in UTF-8, as in the sources everywhere (and as in the settings dialog's table);
// the view shows them as they are.
namespace app {

enum class ChannelFieldKind {
  kGroup,     // a framed group; the fields naming it as their group lie inside
  kNumber,    // a number field with a spin button
  kCheck,     // a check box
  kText,      // a text field
  kPassword,  // a text field that shows no characters
};

// The member of the form's values a field edits; none for a group.
using ChannelFieldBinding =
    std::variant<std::monostate, int ChannelFormValues::*, bool ChannelFormValues::*, std::string ChannelFormValues::*>;

// The channel option a field's value is stored in.
using ChannelOptionBinding = std::variant<std::monostate, uint8_t store::ChannelOptions::*,
                                          uint16_t store::ChannelOptions::*, std::string store::ChannelOptions::*>;

// Where the form is shown: one caption differs between the two.
enum class ChannelFormPlace { kRegistrationDialog, kPropertyPanel };

// One control of the form. The table lists them in the order they are laid out, which is
// also the order the keyboard's Tab walks.
struct ChannelFormField {
  std::string_view Name;  // the component name, e.g. "CB_ItemMax"; unique in the form
  ChannelFieldKind Kind;
  // In front of the field, or the check box's text. A field on a check box's line has none:
  // the check box stands in front of it.
  std::string_view Caption;
  ChannelFieldBinding Binding{};
  // The option the value is stored in one to one (a check box as 0 or 1, a number brought
  // into its range); none for a group and for the values stored together with another
  // (the interval with its check box, the two halves of the account).
  ChannelOptionBinding Option{};
  int Min = 0;  // kNumber: the range a value is brought into, and the spin button's step
  int Max = 0;
  int Step = 1;
  std::string_view Unit;  // a label right after the field ("件", "分毎")
  // The flag of ChannelFormEnabling that enables the field (and its unit); none: always.
  bool ChannelFormEnabling::*EnabledBy = nullptr;
  std::string_view Group;         // the name of the kGroup field it lies in; empty for none
  bool OnCheckLine = false;       // placed on the line of the check box right before it
  std::string_view PanelCaption;  // the property panel's caption where it differs
  std::string_view Tip;           // shown when the pointer rests on the field
};

// Every field of the form in layout order.
std::span<const ChannelFormField> ChannelFormFields();

// The position in the table of the field bound to `binding`; the table's size for none
// (and for no binding, which is a group's).
size_t ChannelFormFieldIndex(const ChannelFieldBinding& binding);

// The caption a field shows in `place`.
std::string_view FieldCaption(const ChannelFormField& field, ChannelFormPlace place);

// What one field holds; which member counts is the kind's: `checked` for a check box,
// `number` for a number field, `text` (code page 932) for a text field.
struct ChannelFieldValue {
  bool checked = false;
  int number = 0;
  std::string text;

  bool operator==(const ChannelFieldValue&) const = default;
};

// The value of a field as the form's values hold it; empty for a group.
ChannelFieldValue FieldValue(const ChannelFormValues& values, const ChannelFormField& field);
// The value of a field written into the form's values; a number is brought into the
// field's range, as its spin button does. A group takes nothing.
void SetFieldValue(ChannelFormValues& values, const ChannelFormField& field, const ChannelFieldValue& value);

// A number member brought into the range of the field bound to it.
int ClampedNumber(const ChannelFormValues& values, int ChannelFormValues::*member);

// The values of the fields stored one to one written into their options, and read back.
void StoreFieldOptions(const ChannelFormValues& values, store::ChannelOptions& options);
void LoadFieldOptions(const store::ChannelOptions& options, ChannelFormValues& values);

// Whether a field is enabled for the form's enabling.
bool FieldEnabled(const ChannelFormField& field, const ChannelFormEnabling& enabling);

}  // namespace app
