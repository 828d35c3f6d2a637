// SPDX-License-Identifier: MIT
#include "ui/tree/ChannelTreeDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace ui {
namespace {

// The style's text rectangle of a row, as it would draw the whole text.
QRect TextRect(const QStyleOptionViewItem& option) {
  const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  return style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
}

}  // namespace

// Counts get their full width first and the caption takes what is left. For example, an inner
// width of 120, counts 40 wide and a space of 5 leave 75 for the caption. If the counts alone are
// wider than the row, the caption room is clamped to 0, and the counts rectangle still keeps its
// full width past the inner right edge.
ChannelTreeDelegate::RowText ChannelTreeDelegate::Layout(const QStyleOptionViewItem& base,
                                                         const QModelIndex& index) const {
  // Layout runs its own initStyleOption on a copy, so callers pass the view's untouched option and
  // the font used matches the one paint draws with.
  QStyleOptionViewItem option = base;
  initStyleOption(&option, index);
  RowText row;
  row.counts = index.data(kCountsRole).toString();
  const QString caption = index.data(Qt::EditRole).toString();
  const QRect text = TextRect(option);
  const QFontMetrics metrics(option.font);
  // The margin the style keeps inside the text rectangle on each side.
  const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  const QRect inner = text.adjusted(margin, 0, -margin, 0);
  // The space is counted only when there are counts, so a row without counts lets the caption
  // reach the inner right edge.
  const int space = row.counts.isEmpty() ? 0 : metrics.horizontalAdvance(QLatin1Char(' '));
  const int countsWidth = row.counts.isEmpty() ? 0 : metrics.horizontalAdvance(row.counts);
  const int captionRoom = std::max(inner.width() - countsWidth - space, 0);
  row.caption = metrics.elidedText(caption, Qt::ElideRight, captionRoom);
  const int captionWidth = metrics.horizontalAdvance(row.caption);
  // The caption rectangle is as wide as the elided text, which puts the counts directly after the
  // caption rather than at the right edge.
  row.captionRect = QRect(inner.left(), inner.top(), captionWidth, inner.height());
  row.countsRect = QRect(inner.left() + captionWidth + space, inner.top(), countsWidth, inner.height());
  return row;
}

void ChannelTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& base, const QModelIndex& index) const {
  QStyleOptionViewItem option = base;
  initStyleOption(&option, index);
  // Layout is passed base, not option, because it initialises its own copy.
  const RowText row = Layout(base, index);
  // Kept under a persistent index so that Painted still finds the row after rows above it move.
  painted_.insert(QPersistentModelIndex(index), row);
  // The style draws the row without its text (background, selection, icon, focus), and
  // the two texts go in after it.
  option.text.clear();
  const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                     : option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
  // Saved and restored so the font and pen set here do not carry over to other rows drawn with the
  // same painter.
  painter->save();
  painter->setFont(option.font);
  painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(row.captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.caption);
  painter->drawText(row.countsRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.counts);
  painter->restore();
}

}  // namespace ui
