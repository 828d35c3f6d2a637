// SPDX-License-Identifier: MIT
#include "ui/qt/MenuKeys.h"

#include <QAction>
#include <optional>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

int QtKeyOf(shell::Key key) {
  using shell::Key;
  const auto code = static_cast<int>(key);
  if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
  if (key >= Key::kF1 && key <= Key::kF12) return Qt::Key_F1 + (code - static_cast<int>(Key::kF1));
  switch (key) {
    case Key::kTab:
      return Qt::Key_Tab;
    case Key::kHome:
      return Qt::Key_Home;
    case Key::kLeft:
      return Qt::Key_Left;
    case Key::kRight:
      return Qt::Key_Right;
    case Key::kUp:
      return Qt::Key_Up;
    case Key::kDown:
      return Qt::Key_Down;
    case Key::kBackspace:
      return Qt::Key_Backspace;
    case Key::kEscape:
      return Qt::Key_Escape;
    case Key::kDelete:
      return Qt::Key_Delete;
    case Key::kEnter:
      return Qt::Key_Return;
    default:
      return 0;
  }
}

}  // namespace

QKeySequence KeySequenceOf(shell::KeyStroke stroke) {
  const int key = QtKeyOf(stroke.key);
  if (key == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if ((stroke.modifiers & shell::kShift) != 0) modifiers |= Qt::ShiftModifier;
  if ((stroke.modifiers & shell::kCtrl) != 0) modifiers |= Qt::ControlModifier;
  if ((stroke.modifiers & shell::kAlt) != 0) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

QKeySequence WindowKeySequenceOf(shell::ShellCommand command) {
  const std::optional<shell::KeyStroke> stroke = shell::WindowKeyOf(command);
  return stroke ? KeySequenceOf(*stroke) : QKeySequence();
}

QAction* NewMenuAction(shell::MenuCommand id, QObject* parent) {
  const shell::MenuKey& row = shell::MenuKeyOf(id);
  auto* action = new QAction(J(row.caption), parent);
  action->setShortcut(KeySequenceOf(row.stroke));
  return action;
}

}  // namespace ui
