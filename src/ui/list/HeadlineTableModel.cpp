// SPDX-License-Identifier: MIT
#include "ui/list/HeadlineTableModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <algorithm>
#include <limits>

#include "app/settings/WindowAppearance.h"
#include "present/HeadlineList.h"
#include "present/HeadlineSortFilter.h"
#include "settings/Settings.h"
#include "ui/qt/QtText.h"

namespace ui {

namespace {

// Every other row when the rows are coloured, else the cells of the sort column.
const QColor kEvenRowColor(0xE7, 0xE7, 0xE7);
const QColor kSortColumnColor(0xF3, 0xF3, 0xF3);
// The same shades over the dark theme's ground, where light ones would hide the text.
const QColor kDarkEvenRowColor(0x30, 0x30, 0x30);
const QColor kDarkSortColumnColor(0x2C, 0x2C, 0x2C);

// The ground counts as dark when the palette's Base colour has a lightness under 128, the lower
// half of Qt's 0–255 scale; a base of 0x30 grey has lightness 48 and takes the dark shades.
bool DarkGround() {
  return QApplication::palette().color(QPalette::Base).lightness() < 128;
}

// The image file of each state icon, in the order of present::RowIcon; the error icon is
// the style's own.
struct IconFile {
  present::RowIcon icon;
  const char* fileName;
};
// Each entry is stored at its own icon's slot, so the order of entries does not decide which image
// a state gets.
constexpr IconFile kIconFiles[] = {
    {present::RowIcon::kUnread, "flag_u.gif"},     {present::RowIcon::kRead, "flag_r.gif"},
    {present::RowIcon::kProtected, "flag_p.gif"},  {present::RowIcon::kUnreadArchive, "mht_u.gif"},
    {present::RowIcon::kReadArchive, "mht_r.gif"}, {present::RowIcon::kProtectedArchive, "mht_p.gif"},
};

// Qt counts rows in an int.
int ClampedRowCount(size_t rows) {
  // A count above the int range shows only the first 2,147,483,647 rows; 3,000,000,000 rows clamp
  // to that number.
  return static_cast<int>(std::min<size_t>(rows, std::numeric_limits<int>::max()));
}

// The enum's numeric value is the index into icons_, so icons_ needs a slot for every RowIcon,
// kError included.
size_t IconSlot(present::RowIcon icon) {
  return static_cast<size_t>(icon);
}

}  // namespace

// The row count is taken once here and again only in ResetRows, so rowCount() never asks the list
// and the view sees a new count only after a reset.
HeadlineTableModel::HeadlineTableModel(const present::HeadlineList& list, const present::HeadlineSortFilter& filters,
                                       const settings::Settings& settings, const std::string& imageFolder,
                                       QObject* parent)
    : QAbstractTableModel(parent),
      list_(list),
      filters_(filters),
      settings_(settings),
      rowCount_(ClampedRowCount(list.RowCount())) {
  for (int column = 0; column < present::kColumnCount; ++column) {
    captions_[static_cast<size_t>(column)] = ToQString(present::ColumnCaption(column));
  }
  for (const IconFile& file : kIconFiles) {
    // An image that cannot be read leaves its cells without an icon; the row still shows.
    QPixmap image;
    // The path is the folder and file name joined as they are, so imageFolder must already end
    // with a separator.
    if (image.load(PathToQString(imageFolder + file.fileName))) icons_[IconSlot(file.icon)] = QIcon(image);
  }
  icons_[IconSlot(present::RowIcon::kError)] = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  // This gives boldFont_ a value from the application's default font before any view asks for
  // FontRole.
  SetListFont(QFont());
}

int HeadlineTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: an item has no child rows.
  return parent.isValid() ? 0 : rowCount_;
}

int HeadlineTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : present::kColumnCount;
}

QVariant HeadlineTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount_ || !present::IsColumn(index.column())) return QVariant();
  const size_t row = static_cast<size_t>(index.row());
  const int column = index.column();
  const present::ColumnDescriptor& descriptor = present::Column(column);
  switch (role) {
    case Qt::DisplayRole:
      if (descriptor.cell != present::ColumnCell::kText) return QVariant();
      // CellText fills the reused member cell_, and it is turned into a QString before the next
      // cell overwrites it.
      present::CellText(list_.Item(row), column, cell_);
      return ToQString(cell_);
    case Qt::DecorationRole:
      if (descriptor.cell != present::ColumnCell::kIcon) return QVariant();
      return icons_[IconSlot(present::RowIconOf(list_.Item(row)))];
    case Qt::FontRole:
      // Only rows that RowBold picks under ListBold get the bold font; an empty QVariant leaves
      // the view's own font.
      return present::RowBold(list_.Item(row), settings_.ListBold) ? QVariant(boldFont_) : QVariant();
    case Qt::BackgroundRole:
      return Background(index.row(), column);
    case Qt::ToolTipRole:
      // A title cut at the column's edge can be read whole.
      if (!descriptor.textTip) return QVariant();
      present::CellText(list_.Item(row), column, cell_);
      return ToQString(cell_);
    default:
      return QVariant();
  }
}

QVariant HeadlineTableModel::Background(int row, int column) const {
  const bool dark = DarkGround();
  // With alternating colours rows 0, 2, 4… are shaded and the sort column gets no shade; otherwise
  // only the sort column's cells are shaded.
  if (app::RowColoursOf(settings_) == app::RowColours::kAlternateRows) {
    return row % 2 == 0 ? QVariant(QBrush(dark ? kDarkEvenRowColor : kEvenRowColor)) : QVariant();
  }
  return column == filters_.SortColumn() ? QVariant(QBrush(dark ? kDarkSortColumnColor : kSortColumnColor))
                                         : QVariant();
}

QVariant HeadlineTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  if (section < 0 || section >= present::kColumnCount) return QVariant();
  return captions_[static_cast<size_t>(section)];
}

Qt::ItemFlags HeadlineTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Cells can be selected but never edited, since no edit flag is given.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void HeadlineTableModel::ResetRows() {
  // rowCount_ changes only between the begin and end calls, so attached views drop their indexes
  // and selection before they read the new count.
  beginResetModel();
  rowCount_ = ClampedRowCount(list_.RowCount());
  endResetModel();
}

void HeadlineTableModel::RepaintRow(size_t row) {
  if (row >= static_cast<size_t>(rowCount_)) return;
  const int at = static_cast<int>(row);
  emit dataChanged(index(at, 0), index(at, present::kColumnCount - 1));
}

void HeadlineTableModel::SetListFont(const QFont& font) {
  boldFont_ = font;
  boldFont_.setBold(true);
  // Only FontRole is marked as changed. With no rows nothing is signalled, since index(-1, …)
  // would be invalid.
  if (rowCount_ > 0) emit dataChanged(index(0, 0), index(rowCount_ - 1, present::kColumnCount - 1), {Qt::FontRole});
}

// An icon whose image failed to load comes back as a null QIcon.
const QIcon& HeadlineTableModel::RowIconImage(present::RowIcon icon) const {
  return icons_[IconSlot(icon)];
}

}  // namespace ui
