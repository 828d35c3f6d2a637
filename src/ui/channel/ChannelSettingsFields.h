// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <vector>

#include "app/registration/ChannelFormFields.h"

class QLabel;

namespace ui {

class PatternPreviewPane;

// The registration settings of a channel as controls: the registration dialog's detail
// area and the property panel both show them. The controls are built from the form's
// table, which also says how each moves its value; which of them are enabled follows the
// values through the form's rules after every change.
class ChannelSettingsFields : public QWidget {
  Q_OBJECT

 public:
  // `place`: the dialog and the panel differ in a caption.
  explicit ChannelSettingsFields(app::ChannelFormPlace place, QWidget* parent = nullptr);

  // Every value but the address.
  void SetValues(const app::ChannelFormValues& values);
  void ReadValues(app::ChannelFormValues& values) const;
  void ApplyEnabling(const app::ChannelFormEnabling& enabling);
  void SetAutoDownloadVisible(bool visible);
  // Disabled with the hint as its tip while the hint is not empty.
  void SetAutoDownloadHint(const QString& hint);
  // What the pattern takes from the page, under the pattern box.
  PatternPreviewPane& Preview() const { return *preview_; }

 signals:
  void Changed();

 private:
  QWidget* MakeField(const app::ChannelFormField& field, app::ChannelFormPlace place, QWidget* parent);
  QWidget& AutoDownload() const;

  std::vector<QWidget*> widgets_;  // by field, in the table's order (a group's box for a group)
  std::vector<QLabel*> units_;     // the label after a field
  PatternPreviewPane* preview_ = nullptr;
};

}  // namespace ui
