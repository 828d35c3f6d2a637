// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace ui {

// Moves a top-level window up and to the left as far as it reaches past the bottom or the
// right of its screen's free area (never past the top or the left): a dialog or a floating
// panel that grows while it is open stays whole on the screen.
void KeepOnScreen(QWidget& window);

}  // namespace ui
