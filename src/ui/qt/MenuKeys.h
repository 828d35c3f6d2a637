// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>

#include "shell/keys/KeyStroke.h"
#include "shell/keys/KeyTables.h"
#include "shell/keys/ShellCommand.h"

class QAction;
class QObject;

namespace ui {

// The key of the tables for a key code of Qt (Backtab is Tab, the keypad's Enter is
// Enter); Key::kNone for a key the tables do not name.
shell::Key KeyOfQt(int qtKey);

// The key sequence Qt knows for a stroke of the key tables; empty for Key::kNone.
QKeySequence KeySequenceOf(shell::KeyStroke stroke);

// The key the window's own table gives a shell command (shown as a button's or an entry's
// shortcut); empty when it has none.
QKeySequence WindowKeySequenceOf(shell::ShellCommand command);

// A new action for a menu command, with the caption and the shortcut key of its row in
// the key tables. What it runs is connected by the caller.
QAction* NewMenuAction(shell::MenuCommand id, QObject* parent);

}  // namespace ui
