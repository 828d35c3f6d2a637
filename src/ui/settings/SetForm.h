// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <vector>

#include "app/settings/SettingsDialog.h"

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QWebEngineProfile;

namespace ui {

class GesturePage;

// The settings dialog "設定": the tree of pages on the left, the page chosen on the right,
// and OK and Cancel below. Its pages are built from the table of the dialog's controls;
// it shows the values it is given, runs the enabling rules after every change and hands
// every button to the dialog's controller.
class SetForm : public QDialog, public app::SettingsDialogView {
  Q_OBJECT

 public:
  // `profile`: the browser's, whose data "インターネットオプション" can clear.
  SetForm(app::SettingsDialog& dialog, QWebEngineProfile* profile, QWidget* owner);

  // app::SettingsDialogView
  void SetValues(const app::SettingsFormValues& values) override;
  void SetInternetOptionsAvailable(bool available) override;
  bool ShowModal() override;
  app::SettingsFormValues Values() const override;

  // The parts a user works with, for tests and the page pictures.
  QTreeWidget& PageTree() const { return *tree_; }
  QStackedWidget& Pages() const { return *pages_; }
  // The widget of a control of the table by its name (a group's box for a group);
  // nullptr for none.
  QWidget* ControlWidget(std::string_view name) const;
  // The caption label in front of a field; nullptr when it has none.
  QLabel* CaptionLabel(std::string_view name) const;
  GesturePage& Gestures() const { return *gestures_; }
  QPushButton& OkButton() const { return *ok_; }
  QPushButton& CancelButton() const { return *cancel_; }
  void ShowPage(app::SettingsPage page);

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Container {
    QFormLayout* form = nullptr;
    QHBoxLayout* line = nullptr;  // the line a control placed on the same line joins
  };

  void BuildNavigation();
  void BuildPages();
  void AddControl(size_t index, Container& container);
  QWidget* MakeField(const app::SettingsControl& control);
  void ButtonClicked(const app::SettingsControl& control);
  void ControlsChanged();
  void ShowSystemInfo();
  void ShowInternetOptions();

  app::SettingsDialog& dialog_;
  QWebEngineProfile* profile_ = nullptr;
  QTreeWidget* tree_ = nullptr;      // TreeView
  QStackedWidget* pages_ = nullptr;  // PageControl, its tabs hidden
  QPushButton* ok_ = nullptr;        // OKBtn
  QPushButton* cancel_ = nullptr;    // CanBtn
  GesturePage* gestures_ = nullptr;
  std::vector<QWidget*> widgets_;  // by control, in the table's order
  std::vector<QLabel*> labels_;    // the caption in front of a field
  std::vector<QLabel*> units_;     // the label after a field
  bool filling_ = false;
};

}  // namespace ui
