// SPDX-License-Identifier: MIT
#include "ui/browser/GestureFilter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWebEngineView>
#include <QWheelEvent>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

using Kind = shell::MouseEventKind;

}  // namespace

GestureFilter::GestureFilter(QObject* owner, const settings::Settings& settings, QWidget& views, QLabel& status,
                             std::function<void(shell::ShellCommand)> run)
    : QObject(owner), gestures_(settings, *this), status_(status), run_(std::move(run)) {
  // The views' parent is watched for ChildPolished, which reports views made later; the views that
  // already exist are watched now.
  views.installEventFilter(this);
  for (QWebEngineView* view : views.findChildren<QWebEngineView*>()) WatchView(*view);
}

GestureFilter::~GestureFilter() = default;

void GestureFilter::WatchView(QWebEngineView& view) {
  view.installEventFilter(this);
  // The focus proxy is the inner widget that gets the mouse events; a view that has none yet gets
  // its inner widget through ChildPolished later.
  if (QWidget* inner = view.focusProxy()) inner->installEventFilter(this);
}

void GestureFilter::ShowGestureText(const std::string& text) {
  status_.setText(ToQString(text));
}

void GestureFilter::RunMouseCommand(shell::ShellCommand command) {
  if (run_) run_(command);
}

bool GestureFilter::eventFilter(QObject* watched, QEvent* event) {
  // A new view among the views, or a new inner widget of a view: watched from now on.
  if (event->type() == QEvent::ChildPolished) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (auto* view = qobject_cast<QWebEngineView*>(child)) {
      WatchView(*view);
    } else if (qobject_cast<QWebEngineView*>(watched) != nullptr && child->isWidgetType()) {
      child->installEventFilter(this);
    }
    // ChildPolished is never consumed: the parent and the views still get it.
    return false;
  }
  auto* inner = qobject_cast<QWidget*>(watched);
  // Only widgets whose parent is a view, the inner widgets, have their events examined; events on
  // the views themselves and on their parent pass untouched.
  if (inner == nullptr || qobject_cast<QWebEngineView*>(inner->parentWidget()) == nullptr) return false;
  return MouseEvent(*inner, *event);
}

bool GestureFilter::MouseEvent(QWidget& inner, QEvent& event) {
  // The press sent by Replay comes back through this filter; it must reach the page untouched and
  // not start a gesture again.
  if (replaying_) return false;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto& mouse = static_cast<QMouseEvent&>(event);
      const QPoint at = mouse.position().toPoint();
      // held is every button down except the one that changed: a right press while the left button
      // is down has held == LeftButton and counts as a left-held right click.
      const Qt::MouseButtons held = mouse.buttons() & ~mouse.button();
      bool taken = false;
      if (mouse.button() == Qt::RightButton && held.testFlag(Qt::LeftButton)) {
        taken = gestures_.HandleMouseEvent(Kind::kLeftHeldRightClick, at.x(), at.y());
      } else if (mouse.button() == Qt::LeftButton && held.testFlag(Qt::RightButton)) {
        taken = gestures_.HandleMouseEvent(Kind::kRightHeldLeftClick, at.x(), at.y());
        // A combination that ran while the right button is down makes the later right release no
        // click.
        comboRan_ = comboRan_ || taken;
      } else if (mouse.button() == Qt::RightButton) {
        // A plain right press starts a new gesture, so a combination from an earlier press no
        // longer counts.
        comboRan_ = false;
        taken = gestures_.HandleMouseEvent(Kind::kRightPressed, at.x(), at.y());
        if (taken) {
          // The taken press is copied with all its positions, buttons, modifiers and device; the
          // copy is what Replay sends the page if no stroke follows.
          heldPress_ = std::make_unique<QMouseEvent>(mouse.type(), mouse.position(), mouse.scenePosition(),
                                                     mouse.globalPosition(), mouse.button(), mouse.buttons(),
                                                     mouse.modifiers(), mouse.pointingDevice());
        }
      } else if (mouse.button() == Qt::MiddleButton) {
        taken = gestures_.HandleMouseEvent(Kind::kMiddle, at.x(), at.y());
      } else if (mouse.button() == Qt::BackButton) {
        taken = gestures_.HandleMouseEvent(Kind::kFourth, at.x(), at.y());
      } else if (mouse.button() == Qt::ForwardButton) {
        taken = gestures_.HandleMouseEvent(Kind::kFifth, at.x(), at.y());
      }
      // The button is noted so that its release is taken as well and the page never sees half of a
      // click.
      if (taken) takenButtons_ |= mouse.button();
      return taken;
    }
    case QEvent::MouseMove: {
      auto& mouse = static_cast<QMouseEvent&>(event);
      // Moves count as strokes only while the right button is down and its press was held back.
      if (!mouse.buttons().testFlag(Qt::RightButton) || heldPress_ == nullptr) return false;
      const QPoint at = mouse.position().toPoint();
      return gestures_.HandleMouseEvent(Kind::kRightMoved, at.x(), at.y());
    }
    case QEvent::MouseButtonRelease: {
      auto& mouse = static_cast<QMouseEvent&>(event);
      const bool taken = takenButtons_.testFlag(mouse.button());
      takenButtons_ &= ~mouse.button();
      // For any button but the right one, or a right press not held back, the release is taken
      // exactly when its press was.
      if (mouse.button() != Qt::RightButton || heldPress_ == nullptr) return taken;
      const QPoint at = mouse.position().toPoint();
      const bool gesture = gestures_.HandleMouseEvent(Kind::kRightReleased, at.x(), at.y());
      // A finished gesture or a combination that ran drops the held press and swallows the
      // release, so the page sees neither.
      if (gesture || comboRan_) {
        heldPress_.reset();
        return true;
      }
      // A right click without a stroke: the page gets its press after all (Chromium opens
      // its context menu on the press), then this release.
      Replay(inner);
      // Returning false lets this release through to the page after the replayed press.
      return false;
    }
    case QEvent::ContextMenu:
      // The context menu of a press the gestures hold back waits for the release.
      return heldPress_ != nullptr;
    case QEvent::Wheel: {
      auto& wheel = static_cast<QWheelEvent&>(event);
      // Only the sign of the vertical angle counts: a positive delta is wheel up, zero or negative
      // is wheel down.
      const bool up = wheel.angleDelta().y() > 0;
      const QPoint at = wheel.position().toPoint();
      // The right-held wheel is checked before the left-held one, so with both buttons down the
      // right-held command is the one asked for.
      if (wheel.buttons().testFlag(Qt::RightButton)) {
        const bool taken =
            gestures_.HandleMouseEvent(up ? Kind::kRightHeldWheelUp : Kind::kRightHeldWheelDown, at.x(), at.y());
        // Like a combination click, a taken wheel step makes the right release no click.
        comboRan_ = comboRan_ || taken;
        return taken;
      }
      if (wheel.buttons().testFlag(Qt::LeftButton)) {
        return gestures_.HandleMouseEvent(up ? Kind::kLeftHeldWheelUp : Kind::kLeftHeldWheelDown, at.x(), at.y());
      }
      return false;
    }
    default:
      return false;
  }
}

void GestureFilter::Replay(QWidget& inner) {
  // The held press is moved out first, so heldPress_ is already empty while the page handles it;
  // replaying_ keeps the filter from treating the resent press as a new one.
  std::unique_ptr<QMouseEvent> press = std::move(heldPress_);
  replaying_ = true;
  QCoreApplication::sendEvent(&inner, press.get());
  replaying_ = false;
}

}  // namespace ui
