// SPDX-License-Identifier: MIT
#include "ui/list/KeywordBar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QToolBar>

#include "app/main/KeywordBox.h"
#include "ui/qt/EditableBox.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtText.h"

namespace ui {

// Builds a toolbar holding the editable keyword box and a checkable toggle action, routes each
// edit, Enter press, history pick and toggle to the controller, then registers Show as the
// controller's change callback and calls it once, so the widgets start from the controller's state
// and are refilled after every change it reports.
KeywordBar::KeywordBar(QMainWindow& window, app::KeywordBox& box) : QObject(&window), box_(box) {
  QToolBar* bar = window.addToolBar(J("キーワード"));
  bar->setObjectName(QStringLiteral("ToolBar_Ken"));
  keywordBox_ = MakeEditableBox(bar, "CB_Keyword", 16);
  keywordBox_->setToolTip(J("キーワードフィルタ"));
  bar->addWidget(keywordBox_);
  // The toggle belongs to the window, where its shortcut works.
  keywordToggle_ = new QAction(J("キーワードフィルタ"), &window);
  connect(keywordToggle_, &QAction::triggered, this, [this] { box_.Toggle(); });
  keywordToggle_->setObjectName(QStringLiteral("SB_Keyword"));
  keywordToggle_->setCheckable(true);
  keywordToggle_->setShortcut(WindowKeySequenceOf(shell::ShellCommand::kToggleKeywordFilter));
  bar->addAction(keywordToggle_);
  // Besides the toolbar, the action is also added to the window, so its shortcut has a visible
  // widget to work through even when the toolbar is hidden.
  window.addAction(keywordToggle_);

  connect(keywordBox_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { box_.TextEdited(FromQString(text)); });
  // Enter with the list closed applies the filter; Shift+Enter leaves it as it is.
  connect(keywordBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // The drop-down's visibility lets the controller tell an Enter that confirms an entry of the
    // open list from one that applies the typed text.
    box_.EnterPressed(shift, keywordBox_->view()->isVisible());
  });
  connect(keywordBox_, &QComboBox::activated, this,
          [this](int index) { box_.HistoryPicked(static_cast<size_t>(index)); });
  box_.SetChanged([this] { Show(); });
  Show();
}

void KeywordBar::Show() {
  // Without blocking, clear, addItem and setEditText would raise editTextChanged and activated,
  // feeding the refill back to the controller as if the user had typed or picked it.
  const QSignalBlocker quiet(keywordBox_);
  keywordBox_->clear();
  // Entries are added in the controller's order, so the drop-down's index equals the history index
  // that HistoryPicked receives.
  for (const std::string& entry : box_.History()) keywordBox_->addItem(ToQString(entry));
  keywordBox_->setEditText(ToQString(box_.Text()));
  keywordToggle_->setChecked(box_.FilterOn());
}

std::vector<std::string> KeywordBar::History() const {
  return box_.History();
}

}  // namespace ui
