// SPDX-License-Identifier: MIT
#include "shell/keys/MouseGestures.h"

#include "text/Literal.h"

namespace shell {
namespace {

// Direction numbers kept in lastDirection_ and passed to GestureArrow; they start at 1 because 0
// stands for no stroke yet.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kUp = 3;
constexpr int kDown = 4;

// Every arrow is one double-byte character.
constexpr size_t kArrowBytes = 2;

}  // namespace

// Any other number, 0 included, gives an empty string, so appending it to a gesture adds nothing.
std::string GestureArrow(int direction) {
  switch (direction) {
    case kLeft:
      return text::J("←");
    case kRight:
      return text::J("→");
    case kUp:
      return text::J("↑");
    case kDown:
      return text::J("↓");
    default:
      return {};
  }
}

// The gesture events and any unlisted kind give 0, which ButtonCommand reads as no command
// assigned.
int MouseGestures::ButtonSetting(MouseEventKind kind) const {
  switch (kind) {
    case MouseEventKind::kLeftHeldRightClick:
      return settings_.MouseButtonLR;
    case MouseEventKind::kRightHeldLeftClick:
      return settings_.MouseButtonRL;
    case MouseEventKind::kLeftHeldWheelUp:
      return settings_.MouseButtonLSU;
    case MouseEventKind::kLeftHeldWheelDown:
      return settings_.MouseButtonLSD;
    case MouseEventKind::kRightHeldWheelUp:
      return settings_.MouseButtonRSU;
    case MouseEventKind::kRightHeldWheelDown:
      return settings_.MouseButtonRSD;
    case MouseEventKind::kMiddle:
      return settings_.MouseButtonMid;
    case MouseEventKind::kFourth:
      return settings_.MouseButtonFour;
    case MouseEventKind::kFifth:
      return settings_.MouseButtonFive;
    default:
      return 0;
  }
}

// While the MouseAction setting is off, the right-button events return false, so the view keeps
// its own handling (its context menu); every other kind goes to the button settings.
bool MouseGestures::HandleMouseEvent(MouseEventKind kind, int x, int y) {
  switch (kind) {
    case MouseEventKind::kRightPressed:
      if (!settings_.MouseAction) return false;
      referenceX_ = x;
      referenceY_ = y;
      lastDirection_ = 0;
      gesture_.clear();
      host_.ShowGestureText({});
      return true;
    case MouseEventKind::kRightMoved:
      // The limit counts bytes, two per arrow: with kMaxArrows 10, once gesture_ holds 20 bytes
      // further moves return false and add no arrow.
      if (!settings_.MouseAction || gesture_.size() >= kMaxArrows * kArrowBytes) return false;
      Stroke(x, y);
      return true;
    case MouseEventKind::kRightReleased:
      if (!settings_.MouseAction) return false;
      return GestureEnded();
    default:
      return ButtonCommand(kind);
  }
}

// Button settings are 1-based: 0 or less means unassigned and returns false so the view handles
// the click; a value of 3 runs mouse command index 2.
bool MouseGestures::ButtonCommand(MouseEventKind kind) {
  const int value = ButtonSetting(kind);
  if (value < 1) return false;
  // A value past the table runs nothing, but the click is still the setting's.
  if (std::optional<ShellCommand> command = MouseCommand(value - 1)) host_.RunMouseCommand(*command);
  return true;
}

// Horizontal moves are tested first, so a move 25 pixels left and 30 up counts as left. The
// reference point moves only when a stroke counts, so small moves add up until one passes
// kStrokePixels.
void MouseGestures::Stroke(int x, int y) {
  int direction = 0;
  if (referenceX_ - x > kStrokePixels) {
    direction = kLeft;
  } else if (x - referenceX_ > kStrokePixels) {
    direction = kRight;
  } else if (referenceY_ - y > kStrokePixels) {
    direction = kUp;
  } else if (y - referenceY_ > kStrokePixels) {
    direction = kDown;
  }
  if (direction == 0) return;
  referenceX_ = x;
  referenceY_ = y;
  // A stroke on in the same direction is the same arrow.
  if (direction == lastDirection_) return;
  lastDirection_ = direction;
  gesture_ += GestureArrow(direction);
  host_.ShowGestureText(" " + gesture_);
}

// No direction means the button came up without a stroke; returning false lets the view show its
// context menu.
bool MouseGestures::GestureEnded() {
  host_.ShowGestureText({});
  if (lastDirection_ == 0) return false;
  const std::string gesture = std::move(gesture_);
  gesture_.clear();
  lastDirection_ = 0;
  if (gesture.empty()) return true;
  // The first binding whose Gesture string matches wins. Its Command is a zero-based mouse-table
  // index, unlike the 1-based button settings. A gesture with no binding still returns true, so
  // the context menu stays suppressed.
  for (const settings::TMouseActionType& binding : settings_.MouseAct) {
    if (binding.Gesture != gesture) continue;
    if (std::optional<ShellCommand> command = MouseCommand(binding.Command)) host_.RunMouseCommand(*command);
    break;
  }
  return true;
}

}  // namespace shell
