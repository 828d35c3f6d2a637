// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace ui {

// The status bar's first panel: one line of plain text. A QLabel asks its layout for new
// room at every change of its text, and in the status bar that lays out the whole window
// again; an update run shows every channel it checks there, hundreds a second. This panel
// takes the width the status bar leaves it whatever it shows, so a new text only paints
// itself again, and a text longer than the panel ends in an ellipsis.
class StatusLine : public QWidget {
 public:
  explicit StatusLine(QWidget* parent);

  const QString& text() const { return text_; }
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace ui
