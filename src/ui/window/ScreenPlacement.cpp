// SPDX-License-Identifier: MIT
#include "ui/window/ScreenPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

void KeepOnScreen(QWidget& window) {
  const QScreen* shown = window.screen();
  // A child widget is skipped, as is a window with no screen.
  if (shown == nullptr || !window.isWindow()) return;
  const QRect free = shown->availableGeometry();
  const QRect frame = window.frameGeometry();
  // The window moves left by however far it reaches past the right edge, but never beyond the free
  // area's left. Example: free right 1919, frame 1500–2099 gives left 1320.
  const int left = std::max(free.left(), frame.left() - std::max(0, frame.right() - free.right()));
  const int top = std::max(free.top(), frame.top() - std::max(0, frame.bottom() - free.bottom()));
  if (left != frame.left() || top != frame.top()) window.move(left, top);
}

}  // namespace ui
