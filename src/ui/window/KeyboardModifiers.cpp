// SPDX-License-Identifier: MIT
#include "ui/window/KeyboardModifiers.h"

#include <QGuiApplication>

namespace ui {

bool KeyboardModifiers::ShiftHeld() const {
  // This asks the system for the keys held right now, not for the state recorded with the last
  // event handled.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool KeyboardModifiers::CtrlHeld() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace ui
