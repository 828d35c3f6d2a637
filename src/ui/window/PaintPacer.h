// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class QEvent;
class QWidget;

namespace ui {

// Paints a window at most once a frame while it is switched on. Qt paints a window as soon
// as the loop is free after something of it changed; during an update run something
// changes after every task of the loop (a channel's picture in the tree, the progress bar,
// the status text), and the window would be painted and sent to the display hundreds of
// times a second, far more often than a screen shows it, on the thread that merges the
// run's documents. The pacer holds back a paint that comes within a frame of the last one
// and has it made when the frame is over, with everything that changed meanwhile.
class PaintPacer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFrameMs = 16;

  // `clock` is a millisecond tick that only moves forwards (a test's own clock); without
  // one the pacer keeps its own.
  explicit PaintPacer(QWidget& window, std::function<int64_t()> clock = {});

  // Off, the window paints as Qt has it; a paint held back is made at once.
  void SetActive(bool active);
  bool Active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaintHeldBack();

  QWidget& window_;
  QElapsedTimer elapsed_;
  std::function<int64_t()> clock_;
  int64_t lastPaint_ = 0;
  bool painted_ = false;
  QTimer nextFrame_;
  bool active_ = false;
  bool heldBack_ = false;
};

}  // namespace ui
