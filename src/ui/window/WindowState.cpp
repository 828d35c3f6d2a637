// SPDX-License-Identifier: MIT
#include "ui/window/WindowState.h"

#include <QMainWindow>

namespace ui {

bool WindowState::Minimised() const {
  return window_.isMinimized() || !window_.isVisible();
}

}  // namespace ui
