// SPDX-License-Identifier: MIT
#include "ui/channel/ChannelSettingsFields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <map>
#include <span>
#include <string_view>

#include "ui/channel/PatternPreviewPane.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

using app::ChannelFieldKind;

// Converts a UTF-8 caption, tip or unit from the field table to a QString, passing the length so
// the view need not end in a NUL.
QString Caption(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A field followed by its unit.
QWidget* WithUnit(QWidget* parent, QWidget* field, QLabel* unit) {
  // The row has no margins and a trailing stretch, so the field and its unit stay together at the
  // left of the form's field column rather than spreading across it.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field);
  layout->addWidget(unit);
  layout->addStretch();
  return row;
}

}  // namespace

ChannelSettingsFields::ChannelSettingsFields(app::ChannelFormPlace place, QWidget* parent) : QWidget(parent) {
  const std::span<const app::ChannelFormField> fields = app::ChannelFormFields();
  // Both vectors get one slot per table entry, so index i always means fields[i]; entries without
  // a unit keep a null label.
  widgets_.assign(fields.size(), nullptr);
  units_.assign(fields.size(), nullptr);
  auto* form = new QFormLayout;
  // The inner layouts of group boxes, by the group's name. A field's Group must name a group entry
  // that comes earlier in the table, or at() throws std::out_of_range.
  std::map<std::string_view, QFormLayout*> groups;
  for (size_t i = 0; i < fields.size(); ++i) {
    const app::ChannelFormField& field = fields[i];
    QFormLayout* into = field.Group.empty() ? form : groups.at(field.Group);
    // Fields inside a group are created with the group box as parent, which is the parent widget
    // of its layout; all other fields are created with this widget as parent.
    QWidget* widget = MakeField(field, place, into->parentWidget() != nullptr ? into->parentWidget() : this);
    widgets_[i] = widget;
    if (field.Kind == ChannelFieldKind::kGroup) {
      // The layout belongs to the box, which is what makes into->parentWidget() return the box for
      // the group's later fields.
      groups[field.Name] = new QFormLayout(widget);
      into->addRow(widget);
      continue;
    }
    // A check box with a field on its line stands in front of that field.
    if (field.Kind == ChannelFieldKind::kCheck && i + 1 < fields.size() && fields[i + 1].OnCheckLine) continue;
    QWidget* row = widget;
    if (!field.Unit.empty()) {
      units_[i] = new QLabel(Caption(field.Unit), this);
      row = WithUnit(this, widget, units_[i]);
    }
    if (field.OnCheckLine && i > 0) {
      // Here widgets_[i - 1] is the check box skipped one pass earlier: it takes the label column,
      // and this field, with its unit if it has one, takes the field column.
      into->addRow(widgets_[i - 1], row);
    } else if (field.Kind == ChannelFieldKind::kCheck) {
      // A check box carries its own caption, so it takes the whole row with no label.
      into->addRow(row);
    } else {
      into->addRow(Caption(app::FieldCaption(field, place)), row);
    }
    // What the pattern takes from the page is shown right under the pattern.
    if (field.Binding == app::ChannelFieldBinding(&app::ChannelFormValues::regexpr)) {
      // Only a field bound to regexpr creates the pane, so Preview() needs such a field in the
      // table; the dialog and the panel both call it.
      preview_ = new PatternPreviewPane(this);
      into->addRow(preview_);
    }
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(form);
}

QWidget* ChannelSettingsFields::MakeField(const app::ChannelFormField& field, app::ChannelFormPlace place,
                                          QWidget* parent) {
  // Every kind gets a caption here, but only group boxes and check boxes show it; numbers and
  // texts get theirs as the row's label in the constructor.
  const QString caption = Caption(app::FieldCaption(field, place));
  QWidget* widget = nullptr;
  switch (field.Kind) {
    case ChannelFieldKind::kGroup:
      widget = new QGroupBox(caption, parent);
      break;
    case ChannelFieldKind::kNumber: {
      auto* spin = new QSpinBox(parent);
      // Range and step come straight from the table entry: for example, Min 0, Max 60 and Step 5
      // give a box that steps 0, 5, 10 … 60.
      spin->setRange(field.Min, field.Max);
      spin->setSingleStep(field.Step);
      // Each control's change signal is forwarded as Changed, which the dialog and the panel use
      // to re-run the form rules; group boxes never emit it.
      connect(spin, &QSpinBox::valueChanged, this, &ChannelSettingsFields::Changed);
      widget = spin;
      break;
    }
    case ChannelFieldKind::kCheck: {
      auto* box = new QCheckBox(caption, parent);
      connect(box, &QCheckBox::toggled, this, &ChannelSettingsFields::Changed);
      widget = box;
      break;
    }
    case ChannelFieldKind::kText:
    case ChannelFieldKind::kPassword: {
      auto* edit = new QLineEdit(parent);
      if (field.Kind == ChannelFieldKind::kPassword) edit->setEchoMode(QLineEdit::Password);
      connect(edit, &QLineEdit::textChanged, this, &ChannelSettingsFields::Changed);
      widget = edit;
      break;
    }
  }
  // The field's name becomes the object name, read as Latin-1, so a control can be found by its
  // field's name.
  widget->setObjectName(QString::fromLatin1(field.Name.data(), static_cast<qsizetype>(field.Name.size())));
  if (!field.Tip.empty()) widget->setToolTip(Caption(field.Tip));
  return widget;
}

void ChannelSettingsFields::SetValues(const app::ChannelFormValues& values) {
  // Blocks this widget's own signals, so the Changed forwarded from each control is not emitted
  // for every value set here; the callers apply their rules once afterwards.
  const QSignalBlocker quiet(this);
  const std::span<const app::ChannelFormField> fields = app::ChannelFormFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    // The control's type decides which member of the value is used; a group's box matches none of
    // the casts and is left alone.
    const app::ChannelFieldValue value = app::FieldValue(values, fields[i]);
    if (auto* spin = qobject_cast<QSpinBox*>(widgets_[i])) {
      spin->setValue(value.number);
    } else if (auto* check = qobject_cast<QCheckBox*>(widgets_[i])) {
      check->setChecked(value.checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widgets_[i])) {
      edit->setText(ToQString(value.text));
    }
  }
}

void ChannelSettingsFields::ReadValues(app::ChannelFormValues& values) const {
  const std::span<const app::ChannelFormField> fields = app::ChannelFormFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    app::ChannelFieldValue value;
    if (const auto* spin = qobject_cast<const QSpinBox*>(widgets_[i])) {
      value.number = spin->value();
    } else if (const auto* check = qobject_cast<const QCheckBox*>(widgets_[i])) {
      value.checked = check->isChecked();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widgets_[i])) {
      value.text = FromQString(edit->text());
    }
    // Called for every entry, groups included, which pass a default-constructed value; the table's
    // binding decides what is written into values.
    app::SetFieldValue(values, fields[i], value);
  }
}

void ChannelSettingsFields::ApplyEnabling(const app::ChannelFormEnabling& enabling) {
  const std::span<const app::ChannelFormField> fields = app::ChannelFormFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    // The fields no rule enables keep what they are given (the enclosure box its hint's).
    if (fields[i].EnabledBy == nullptr) continue;
    const bool enabled = app::FieldEnabled(fields[i], enabling);
    // A field's unit label follows its control, so a disabled number also greys out its unit.
    widgets_[i]->setEnabled(enabled);
    if (units_[i] != nullptr) units_[i]->setEnabled(enabled);
  }
}

QWidget& ChannelSettingsFields::AutoDownload() const {
  // The slot that ChannelFormFieldIndex gives for the autoDownload member; at() throws
  // std::out_of_range if that index is outside the vector.
  return *widgets_.at(app::ChannelFormFieldIndex(&app::ChannelFormValues::autoDownload));
}

void ChannelSettingsFields::SetAutoDownloadVisible(bool visible) {
  AutoDownload().setVisible(visible);
}

void ChannelSettingsFields::SetAutoDownloadHint(const QString& hint) {
  // An empty hint enables the box and clears its tip; any other text disables the box and shows
  // the text as its tip.
  AutoDownload().setEnabled(hint.isEmpty());
  AutoDownload().setToolTip(hint);
}

}  // namespace ui
