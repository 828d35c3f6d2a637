// SPDX-License-Identifier: MIT
#include "ui/qt/MenuKeys.h"

#include <QAction>
#include <optional>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

// One key of the tables with its Qt key code; kNamedKeys is searched in a straight line in both
// directions.
struct KeyPair {
  shell::Key key;
  Qt::Key qt;
};

// The keys of the tables other than the letters and F1 to F12, with Qt's name for each.
constexpr KeyPair kNamedKeys[] = {
    {shell::Key::kTab, Qt::Key_Tab},
    {shell::Key::kHome, Qt::Key_Home},
    {shell::Key::kLeft, Qt::Key_Left},
    {shell::Key::kRight, Qt::Key_Right},
    {shell::Key::kUp, Qt::Key_Up},
    {shell::Key::kDown, Qt::Key_Down},
    {shell::Key::kBackspace, Qt::Key_Backspace},
    {shell::Key::kEscape, Qt::Key_Escape},
    {shell::Key::kDelete, Qt::Key_Delete},
    {shell::Key::kEnter, Qt::Key_Return},
};

// Qt key code for a table key, or 0 when there is none. A letter key's integer code is its ASCII
// capital, so a key with code 'C' (67) gives Key_A + 2.
int QtKeyOf(shell::Key key) {
  using shell::Key;
  const auto code = static_cast<int>(key);
  if (code >= 'A' && code <= 'Z') return Qt::Key_A + (code - 'A');
  // Both the table's F keys and Qt's are consecutive, so kF5 gives Key_F1 + 4.
  if (key >= Key::kF1 && key <= Key::kF12) return Qt::Key_F1 + (code - static_cast<int>(Key::kF1));
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.key == key) return pair.qt;
  }
  // 0 means no Qt key; KeySequenceOf turns it into an empty sequence.
  return 0;
}

}  // namespace

shell::Key KeyOfQt(int qtKey) {
  using shell::Key;
  // Qt's letter codes run A to Z in order, so Key_A + 3 becomes Letter('D').
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return shell::Letter(static_cast<char>('A' + (qtKey - Qt::Key_A)));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
    return static_cast<Key>(static_cast<int>(Key::kF1) + (qtKey - Qt::Key_F1));
  }
  // Shift+Tab arrives as Backtab, and the keypad's Enter as Enter.
  if (qtKey == Qt::Key_Backtab) return Key::kTab;
  if (qtKey == Qt::Key_Enter) return Key::kEnter;
  for (const KeyPair& pair : kNamedKeys) {
    if (pair.qt == qtKey) return pair.key;
  }
  // Any other Qt key, such as a digit or a punctuation key, is unknown to the tables.
  return Key::kNone;
}

QKeySequence KeySequenceOf(shell::KeyStroke stroke) {
  const int key = QtKeyOf(stroke.key);
  if (key == 0) return {};
  // Each flag of the stroke's modifier bits is translated on its own, so any mix of Shift, Ctrl
  // and Alt carries over.
  Qt::KeyboardModifiers modifiers;
  if ((stroke.modifiers & shell::kShift) != 0) modifiers |= Qt::ShiftModifier;
  if ((stroke.modifiers & shell::kCtrl) != 0) modifiers |= Qt::ControlModifier;
  if ((stroke.modifiers & shell::kAlt) != 0) modifiers |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

QKeySequence WindowKeySequenceOf(shell::ShellCommand command) {
  const std::optional<shell::KeyStroke> stroke = shell::WindowKeyOf(command);
  // A command with no window key gives an empty sequence, which leaves the action without a
  // shortcut.
  return stroke ? KeySequenceOf(*stroke) : QKeySequence();
}

QAction* NewMenuAction(shell::MenuCommand id, QObject* parent) {
  // The caption is passed through J, so the key table's captions are UTF-8, not code page 932.
  const shell::MenuKey& row = shell::MenuKeyOf(id);
  auto* action = new QAction(J(row.caption), parent);
  action->setShortcut(KeySequenceOf(row.stroke));
  return action;
}

}  // namespace ui
