// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "settings/Settings.h"
#include "shell/keys/ShellCommand.h"

namespace shell {

// The mouse events a browser view reports, by their stored numbers.
enum class MouseEventKind : int {
  kRightPressed = 0,        // a gesture starts
  kRightReleased = 1,       // a gesture ends
  kRightMoved = 2,          // the pointer moved with the right button held
  kLeftHeldRightClick = 3,  // MouseButtonLR
  kRightHeldLeftClick = 4,  // MouseButtonRL
  kLeftHeldWheelUp = 5,     // MouseButtonLSU
  kLeftHeldWheelDown = 6,   // MouseButtonLSD
  kRightHeldWheelUp = 7,    // MouseButtonRSU
  kRightHeldWheelDown = 8,  // MouseButtonRSD
  kMiddle = 9,              // MouseButtonMid
  kFourth = 10,             // MouseButtonFour
  kFifth = 11,              // MouseButtonFive
};

// What the gestures ask of the window.
class GestureHost {
 public:
  virtual ~GestureHost() = default;
  // The status bar's gesture panel: a space and the arrows so far, or empty.
  virtual void ShowGestureText(const std::string& text) = 0;
  // A command of the mouse table.
  virtual void RunMouseCommand(ShellCommand command) = 0;
};

// The arrows of a gesture (code page 932) by direction: 1 left, 2 right, 3 up, 4 down.
std::string GestureArrow(int direction);

// The mouse gestures and button commands of the browser views: the right button held and
// moved in straight strokes makes a string of arrows, whose binding runs when the button
// is released; the other button combinations run the command their setting names. One
// per program, main thread only.
class MouseGestures {
 public:
  // A stroke counts once the pointer has moved more than this many pixels from where the
  // last stroke ended.
  static constexpr int kStrokePixels = 20;
  // A gesture holds at most this many arrows; further strokes are ignored.
  static constexpr size_t kMaxArrows = 10;

  MouseGestures(const settings::Settings& settings, GestureHost& host) : settings_(settings), host_(host) {}

  // One event of a view at the pointer's position. True when it was handled: the view
  // then leaves out its own handling (for the right button, its context menu).
  bool HandleMouseEvent(MouseEventKind kind, int x, int y);

  // The arrows recorded so far (code page 932) and the last direction (0 none).
  const std::string& Gesture() const { return gesture_; }
  int LastDirection() const { return lastDirection_; }

 private:
  bool ButtonCommand(MouseEventKind kind);
  void Stroke(int x, int y);
  bool GestureEnded();
  int ButtonSetting(MouseEventKind kind) const;

  const settings::Settings& settings_;
  GestureHost& host_;
  int referenceX_ = 0;
  int referenceY_ = 0;
  int lastDirection_ = 0;
  std::string gesture_;
};

}  // namespace shell
