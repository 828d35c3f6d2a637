// SPDX-License-Identifier: MIT
#include "ui/bars/StatusLine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace ui {

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
  // The ignored horizontal policy makes the layout hand over whatever width is left, whatever
  // `sizeHint` says.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLine::setText(const QString& text) {
  // The same text again causes no repaint.
  if (text == text_) return;
  text_ = text;
  // Screen readers read the panel by its name.
  setAccessibleName(text_);
  // This only schedules a repaint; there is no `updateGeometry`, so the layout is not redone.
  update();
}

QSize StatusLine::sizeHint() const {
  // A width of 0 keeps the text out of the layout's sums; the height is one line of the font.
  return {0, fontMetrics().height()};
}

QSize StatusLine::minimumSizeHint() const {
  return sizeHint();
}

void StatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A text wider than the panel is cut and ends in an ellipsis.
  const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
  style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(),
                        shown, QPalette::WindowText);
}

}  // namespace ui
