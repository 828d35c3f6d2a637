// SPDX-License-Identifier: MIT
#include "ui/channel/PropertyPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/channel/ChannelSettingsFields.h"
#include "ui/channel/PatternPreviewPane.h"
#include "ui/qt/QtText.h"

namespace ui {

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PL_PropertySet"));
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("Edit_Rdf"));
  fields_ = new ChannelSettingsFields(app::ChannelFormPlace::kPropertyPanel, this);
  apply_ = new QPushButton(QString::fromUtf8("適用(&R)"), this);
  apply_->setObjectName(QStringLiteral("SpeedButton_ProSave"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Feed URL"), this));
  layout->addWidget(address_);
  layout->addWidget(fields_);
  layout->addWidget(apply_);
  layout->addStretch();
  // The button's click is passed on as ApplyRequested; the panel writes nothing itself.
  connect(apply_, &QPushButton::clicked, this, &PropertyPanel::ApplyRequested);
  connect(fields_, &ChannelSettingsFields::Changed, this, [this] { ApplyRules(); });
  // Starts empty and disabled until a channel is shown.
  Show(std::nullopt);
}

void PropertyPanel::Show(const std::optional<app::ChannelFormValues>& values) {
  // With no channel the controls show default values and the whole panel is disabled, so nothing
  // can be edited or applied.
  const app::ChannelFormValues shown = values.value_or(app::ChannelFormValues{});
  address_->setText(ToQString(shown.address));
  fields_->SetValues(shown);
  // Runs the rules once here, since SetValues keeps Changed silent.
  ApplyRules();
  setEnabled(values.has_value());
}

app::ChannelFormValues PropertyPanel::Values() const {
  app::ChannelFormValues values;
  values.address = FromQString(address_->text());
  fields_->ReadValues(values);
  return values;
}

void PropertyPanel::ApplyRules() {
  const app::ChannelFormValues values = Values();
  // Unlike the dialog, the panel has no OK button to enable: only the fields' enabling and the
  // preview follow the values.
  fields_->ApplyEnabling(app::FormEnabling(values));
  fields_->Preview().Follow(values);
}

}  // namespace ui
