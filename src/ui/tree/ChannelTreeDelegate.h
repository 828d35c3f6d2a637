// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

namespace ui {

// Draws a row of the channel tree as its caption followed by its counts ("(3/12)"). When
// the row is too narrow for both, the caption is cut short with an ellipsis and the
// counts stay whole: the counts are what a reader looks for, at any font size.
class ChannelTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The model's role for the counts of a row; the edit role holds the caption alone.
  static constexpr int kCountsRole = Qt::UserRole + 2;

  // Where the two texts of a row go, as drawn.
  struct RowText {
    QString caption;  // elided when it does not fit
    QString counts;
    QRect captionRect;
    QRect countsRect;
  };

  using QStyledItemDelegate::QStyledItemDelegate;

  RowText Layout(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // The texts of a row as it was last drawn; empty for a row not drawn yet.
  RowText Painted(const QModelIndex& index) const { return painted_.value(QPersistentModelIndex(index)); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  mutable QHash<QPersistentModelIndex, RowText> painted_;
};

}  // namespace ui
