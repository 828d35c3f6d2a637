// SPDX-License-Identifier: MIT
#include "ui/window/PaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace ui {

PaintPacer::PaintPacer(QWidget& window, std::function<int64_t()> clock)
    : QObject(&window), window_(window), clock_(std::move(clock)) {
  if (!clock_) {
    elapsed_.start();
    clock_ = [this] { return elapsed_.elapsed(); };
  }
  nextFrame_.setSingleShot(true);
  nextFrame_.setTimerType(Qt::PreciseTimer);
  connect(&nextFrame_, &QTimer::timeout, this, [this] { PaintHeldBack(); });
  window_.installEventFilter(this);
}

void PaintPacer::SetActive(bool active) {
  active_ = active;
  if (!active_) {
    nextFrame_.stop();
    PaintHeldBack();
  }
}

bool PaintPacer::eventFilter(QObject* watched, QEvent* event) {
  // The window's paint is asked for by an UpdateRequest to the window itself; Qt sends no
  // other until that one has been taken, so one held back stands for every change after it.
  if (!active_ || watched != &window_ || event->type() != QEvent::UpdateRequest) return false;
  const int64_t now = clock_();
  if (!painted_ || now - lastPaint_ >= kFrameMs) {
    painted_ = true;
    lastPaint_ = now;
    heldBack_ = false;
    return false;
  }
  heldBack_ = true;
  if (!nextFrame_.isActive()) nextFrame_.start(static_cast<int>(kFrameMs - (now - lastPaint_)));
  return true;
}

void PaintPacer::PaintHeldBack() {
  if (!heldBack_) return;
  heldBack_ = false;
  // Asked for again as Qt asks for it, through the filter: the paint passes and starts the
  // next frame, unless the timer came early and it is held to the frame's end once more.
  QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

}  // namespace ui
