// SPDX-License-Identifier: MIT
#include "ui/list/HeadlineListView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <optional>

#include "present/HeadlineAssembly.h"
#include "settings/Settings.h"
#include "ui/list/HeadlineBrowserPane.h"
#include "ui/list/HeadlineTableModel.h"
#include "ui/qt/QtText.h"

namespace ui {

namespace {

// Rows are never lower than the state icons.
constexpr int kIconHeight = 16;
constexpr int kRowPadding = 4;

// The keys the list handles itself; every other key moves through the rows as usual.
std::optional<present::ListKey> ListKeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return present::ListKey::kEnter;
    case Qt::Key_Space:
      return present::ListKey::kSpace;
    case Qt::Key_Left:
      return present::ListKey::kLeft;
    case Qt::Key_Right:
      return present::ListKey::kRight;
    case Qt::Key_Delete:
      return present::ListKey::kDelete;
    default:
      return std::nullopt;
  }
}

present::KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
  present::KeyModifiers out;
  out.shift = modifiers.testFlag(Qt::ShiftModifier);
  out.ctrl = modifiers.testFlag(Qt::ControlModifier);
  out.alt = modifiers.testFlag(Qt::AltModifier);
  return out;
}

bool HasFocusWithin(const QWidget* widget) {
  const QWidget* focused = QApplication::focusWidget();
  return widget != nullptr && focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
}

}  // namespace

HeadlineListView::HeadlineListView(settings::Settings& settings, QWidget* parent)
    : QTableView(parent), settings_(settings) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTabKeyNavigation(false);
  setCornerButtonEnabled(false);
  setSortingEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Every row has the same height, so the view never measures rows it does not show.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(true);
  header->setStretchLastSection(false);
  // Stored widths are taken as they are, the narrow icon column among them.
  header->setMinimumSectionSize(0);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(header, &QHeaderView::sectionClicked, this, &HeadlineListView::HeaderClicked);
}

HeadlineListView::~HeadlineListView() = default;

store::TTreeNodeExt* HeadlineListView::SelectedNode() const {
  return headlines_ != nullptr ? headlines_->List().SelectedNode() : nullptr;
}

void HeadlineListView::ReloadList() {
  if (headlines_ != nullptr && headlines_->List().SelectedNode() != nullptr)
    headlines_->List().ShowNode(headlines_->List().SelectedNode(), true);
}

void HeadlineListView::SetLeaveRuleSuspended(bool suspend) {
  if (headlines_ != nullptr) headlines_->Commands().SetLeaveRuleSuspended(suspend);
}

store::TSiteRecord* HeadlineListView::FocusedItem() const {
  if (headlines_ == nullptr) return nullptr;
  const int row = headlines_->List().Selection().Focused();
  return row >= 0 && headlines_->List().Selection().Count() > 0 ? headlines_->List().Item(static_cast<size_t>(row))
                                                                : nullptr;
}

void HeadlineListView::Attach(present::HeadlineAssembly& headlines, HeadlineTableModel& model) {
  headlines_ = &headlines;
  model_ = &model;
  syncing_ = true;
  setModel(&model);
  syncing_ = false;
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionToList(false); });
  // A click moves the current row before it selects; only a move that leaves several
  // rows (or none) selected is the list's business on its own.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SelectionToList(true); });
  horizontalHeader()->setSectionResizeMode(present::kColumnState, QHeaderView::Fixed);
  ApplySettings();
  ShowSortIndicator();
  SelectionChanged();
}

void HeadlineListView::SetFocusPartners(QWidget* tree, QWidget* browser) {
  tree_ = tree;
  browser_ = browser;
}

void HeadlineListView::ApplySettings() {
  ApplyAppearance(app::ListAppearanceOf(settings_, app::ListStartLayout::kApply));
}

void HeadlineListView::ApplyAppearance(const app::ListAppearance& appearance) {
  if (appearance.FontPointSize) {
    QFont listFont = font();
    if (*appearance.FontPointSize > 0) listFont.setPointSize(*appearance.FontPointSize);
    setFont(listFont);
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), kIconHeight) + kRowPadding);
    if (model_ != nullptr) model_->SetListFont(listFont);
  }
  centresCursor_ = appearance.CentresCursor;
  setShowGrid(appearance.ShowsGrid);
  horizontalHeader()->setVisible(appearance.ShowsHeader);
  if (model_ == nullptr) return;
  if (appearance.ColumnWidths) {
    setColumnWidth(present::kColumnState, kStateColumnWidth);
    for (size_t i = 0; i < appearance.ColumnWidths->size(); ++i) {
      setColumnWidth(static_cast<int>(i) + 1, (*appearance.ColumnWidths)[i]);
    }
  }
  // The title column takes whatever room the other columns leave, or keeps its width.
  horizontalHeader()->setSectionResizeMode(
      present::kColumnTitle, appearance.TitleFillsWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void HeadlineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, centresCursor_ && hint == EnsureVisible ? PositionAtCenter : hint);
}

std::vector<int> HeadlineListView::ListColumnWidths() const {
  if (model_ == nullptr) return std::vector<int>(settings_.LstWidth.begin(), settings_.LstWidth.end());
  std::vector<int> widths;
  for (size_t i = 0; i < settings_.LstWidth.size(); ++i) widths.push_back(columnWidth(static_cast<int>(i) + 1));
  return widths;
}

void HeadlineListView::StoreColumnWidths() {
  const std::vector<int> widths = ListColumnWidths();
  std::copy_n(widths.begin(), std::min(widths.size(), settings_.LstWidth.size()), settings_.LstWidth.begin());
}

void HeadlineListView::RowsReset(size_t /*rowCount*/) {
  if (model_ == nullptr) return;
  syncing_ = true;
  model_->ResetRows();
  syncing_ = false;
  ShowSortIndicator();
  // The reset dropped the view's selection; the list still has its own.
  SelectionChanged();
}

void HeadlineListView::RepaintRow(size_t row) {
  if (model_ != nullptr) model_->RepaintRow(row);
}

void HeadlineListView::SelectionChanged() {
  if (syncing_ || headlines_ == nullptr || model_ == nullptr) return;
  const int rows = model_->rowCount();
  const int lastColumn = present::kColumnCount - 1;
  // Runs of selected rows become one range each, so a large selection stays small here.
  QItemSelection selection;
  int runStart = -1;
  for (int row = 0; row <= rows; ++row) {
    const bool selected = row < rows && headlines_->List().Selection().IsSelected(static_cast<size_t>(row));
    if (selected && runStart < 0) runStart = row;
    if (!selected && runStart >= 0) {
      selection.select(model_->index(runStart, 0), model_->index(row - 1, lastColumn));
      runStart = -1;
    }
  }
  syncing_ = true;
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const int focused = headlines_->List().Selection().Focused();
  if (focused >= 0 && focused < rows) {
    const int column = std::max(currentIndex().column(), 0);
    selectionModel()->setCurrentIndex(model_->index(focused, column), QItemSelectionModel::NoUpdate);
  } else {
    selectionModel()->clearCurrentIndex();
  }
  syncing_ = false;
  emit RowSelectionChanged();
}

void HeadlineListView::SelectionToList(bool currentOnly) {
  if (syncing_ || headlines_ == nullptr || model_ == nullptr) return;
  std::vector<size_t> rows;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(static_cast<size_t>(row));
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (currentOnly && rows.size() == 1) return;
  const int focused = currentIndex().isValid() ? currentIndex().row() : -1;
  // Both signals of one click end here; the second finds the list agreeing already.
  const present::HeadlineSelection& selection = headlines_->List().Selection();
  const bool same =
      rows.size() == selection.Count() && focused == selection.Focused() &&
      std::all_of(rows.begin(), rows.end(), [&selection](size_t row) { return selection.IsSelected(row); });
  if (same) return;
  syncing_ = true;
  if (rows.size() == 1) {
    headlines_->List().SelectRow(rows.front());
  } else {
    headlines_->List().SelectRows(rows, focused);
  }
  syncing_ = false;
}

void HeadlineListView::ScrollIntoView(size_t row) {
  if (model_ == nullptr || row >= static_cast<size_t>(model_->rowCount())) return;
  // Only the rows scroll: the leftmost visible column stays where the user put it.
  scrollTo(model_->index(static_cast<int>(row), std::max(columnAt(0), 0)));
}

present::FocusArea HeadlineListView::Focus() const {
  if (HasFocusWithin(this)) return present::FocusArea::kList;
  if (HasFocusWithin(tree_)) return present::FocusArea::kTree;
  return present::FocusArea::kOther;
}

void HeadlineListView::FocusList() {
  setFocus(Qt::OtherFocusReason);
}

void HeadlineListView::FocusTree() {
  if (tree_ != nullptr) tree_->setFocus(Qt::OtherFocusReason);
}

void HeadlineListView::FocusBrowser() {
  if (browser_ != nullptr) browser_->setFocus(Qt::OtherFocusReason);
}

void HeadlineListView::SelectTreeNode(store::TTreeNodeExt* node) {
  emit TreeNodeSelectionRequested(node);
}

void HeadlineListView::ShowStatus(const std::string& panel, const std::string& progress, const std::string& tip) {
  emit StatusChanged(ToQString(panel), ToQString(progress), ToQString(tip));
}

void HeadlineListView::FiltersChanged() {
  emit FiltersShown();
}

bool HeadlineListView::BrowserShowsSummary() const {
  return pane_ != nullptr && pane_->ShowsSummary();
}

bool HeadlineListView::BrowserBusy() const {
  return pane_ != nullptr && pane_->Busy();
}

bool HeadlineListView::BrowserShowsPage(int64_t pageId) const {
  return pane_ != nullptr && pane_->ShowsPage(pageId);
}

int HeadlineListView::BrowserClientHeight() const {
  return pane_ != nullptr ? pane_->ClientHeight() : 0;
}

int HeadlineListView::BrowserScrollTop() const {
  return pane_ != nullptr ? pane_->ScrollTop() : 0;
}

void HeadlineListView::ScrollBrowserBy(int pixels) {
  if (pane_ != nullptr) pane_->ScrollBy(pixels);
}

void HeadlineListView::SetTreeSelectionDelay(int ms) {
  emit TreeSelectionDelayRequested(ms);
}

void HeadlineListView::keyPressEvent(QKeyEvent* event) {
  if (headlines_ != nullptr) {
    if (std::optional<present::ListKey> key = ListKeyOf(event->key())) {
      if (headlines_->Navigator().ListViewKeyDown(*key, ModifiersOf(event->modifiers()))) {
        event->accept();
        return;
      }
    } else {
      // A row reached with the keyboard is shown after the keyboard's delay, so that
      // holding an arrow key does not open every row on the way.
      headlines_->List().SetListDisplayDelay(present::HeadlineNavigator::kListDelayKeyboardMs);
    }
  }
  QTableView::keyPressEvent(event);
}

void HeadlineListView::mousePressEvent(QMouseEvent* event) {
  if (headlines_ != nullptr) headlines_->List().SetListDisplayDelay(kListDelayClickMs);
  QTableView::mousePressEvent(event);
  if (headlines_ == nullptr || event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid() || index.column() != present::kColumnState) return;
  // The icon cycles the state of the row under it, which the click has just made the
  // focused row; Shift cycles backwards.
  SelectionToList(false);
  if (headlines_->List().Selection().Focused() == index.row())
    headlines_->Commands().ToggleRowState(!event->modifiers().testFlag(Qt::ShiftModifier));
}

void HeadlineListView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Coming back to the window or closing a menu does not count as entering the list.
  const Qt::FocusReason reason = event->reason();
  if (headlines_ != nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    headlines_->Commands().ListFocusGained();
  }
}

void HeadlineListView::HeaderClicked(int column) {
  if (headlines_ != nullptr) headlines_->SortByColumn(column);
}

void HeadlineListView::ShowSortIndicator() {
  if (headlines_ == nullptr) return;
  // The header draws Qt's ascending order as a downward arrow (the old Windows habit);
  // people read the arrow as the way the values grow: ▲ ascending, ▼ descending.
  horizontalHeader()->setSortIndicator(headlines_->Filters().SortColumn(), headlines_->Filters().SortAscending()
                                                                               ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
}

}  // namespace ui
