// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "shell/keys/MouseGestures.h"

class QLabel;
class QMouseEvent;
class QWebEngineView;
class QWidget;

namespace ui {

// The mouse gestures and button commands of the browser views. Qt WebEngine gives a view's
// mouse events to an inner widget (the view's focus proxy), which the engine replaces
// when it starts a new renderer; the filter watches every view for that and sits on the
// current inner widget. Events the gestures take never reach the page: a right button
// press that starts a gesture is held back, and when the button comes up without a
// stroke it is given to the page after all, so that the page's context menu opens as
// usual.
class GestureFilter : public QObject, public shell::GestureHost {
  Q_OBJECT

 public:
  // `views` is where the browser views are made (their parent); `status` shows the
  // gesture; `run` runs a command of the mouse table.
  GestureFilter(QObject* owner, const settings::Settings& settings, QWidget& views, QLabel& status,
                std::function<void(shell::ShellCommand)> run);
  ~GestureFilter() override;

  // Watches a view (and its inner widget); views made later are found by themselves.
  void WatchView(QWebEngineView& view);

  // shell::GestureHost
  void ShowGestureText(const std::string& text) override;
  void RunMouseCommand(shell::ShellCommand command) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool MouseEvent(QWidget& inner, QEvent& event);
  void Replay(QWidget& inner);

  shell::MouseGestures gestures_;
  QLabel& status_;
  std::function<void(shell::ShellCommand)> run_;
  // The right press held back for a gesture, and whether a button combination ran while
  // the right button was held (its release is then no click either).
  std::unique_ptr<QMouseEvent> heldPress_;
  bool comboRan_ = false;
  bool replaying_ = false;
  // Button presses the gestures took: their releases are taken too.
  Qt::MouseButtons takenButtons_;
};

}  // namespace ui
