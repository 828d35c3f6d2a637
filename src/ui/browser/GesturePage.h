// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "app/settings/GestureEditor.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace ui {

// The gesture list and its editor on the settings dialog's gesture page: the list of
// bindings, the gesture being put together from the arrow buttons, the command list and
// the buttons that add, change and delete a row. Every click goes to the editor below
// the window, and the page shows what the editor then holds.
class GesturePage : public QWidget {
  Q_OBJECT

 public:
  explicit GesturePage(app::GestureEditor& editor, QWidget* parent = nullptr);

  // Gestures switched on or off (CB_MouseAction): the page follows.
  void SetGesturesOn(bool on);
  // Shows what the editor holds now.
  void Refresh();

  QTreeWidget& List() const { return *list_; }
  QPushButton& Button(const QString& objectName) const;

 private:
  QPushButton* AddButton(const char* caption, const char* objectName);

  app::GestureEditor& editor_;
  bool on_ = false;
  bool refreshing_ = false;
  QTreeWidget* list_ = nullptr;  // ListView_Action
  QLabel* gesture_ = nullptr;    // PL_MouseAction
  QLabel* gestureLabel_ = nullptr;
  QComboBox* command_ = nullptr;  // CB_MouseComp
  QLabel* commandLabel_ = nullptr;
  QList<QPushButton*> arrows_;     // BtnLeft, BtnRight, BtnUp, BtnDown
  QPushButton* back_ = nullptr;    // BtnBS
  QPushButton* add_ = nullptr;     // BtnAdd
  QPushButton* edit_ = nullptr;    // BtnEdit
  QPushButton* delete_ = nullptr;  // BtnDel
};

}  // namespace ui
