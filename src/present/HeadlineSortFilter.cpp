// SPDX-License-Identifier: MIT
#include "present/HeadlineSortFilter.h"

#include "present/HeadlineColumns.h"

namespace present {

void HeadlineSortFilter::SetKeywordFilter(bool on, std::string text) {
  keywordOn_ = on;
  keywordText_ = std::move(text);
}

int HeadlineSortFilter::SortColumn() const {
  const int column = ViewMode() ? settings_.EvwSortNum : settings_.SortNum;
  return IsColumn(column) ? column : kColumnModified;
}

bool HeadlineSortFilter::SortAscending() const {
  return ViewMode() ? settings_.EvwSortUpDown : settings_.SortUpDown;
}

int HeadlineSortFilter::ReadFilter() const {
  return ViewMode() ? settings_.EvwMidokuOnly : settings_.MidokuOnly;
}

int HeadlineSortFilter::DateFilter() const {
  return ViewMode() ? settings_.EvwDateMode : settings_.DateMode;
}

bool HeadlineSortFilter::UpwardOrder() const {
  const int column = SortColumn();
  return !settings_.CursorTop && (column == kColumnState || column == kColumnModified) && SortAscending();
}

void HeadlineSortFilter::ChooseSortColumn(int column) {
  if (!IsColumn(column)) return;
  int& sortNum = ViewMode() ? settings_.EvwSortNum : settings_.SortNum;
  bool& ascending = ViewMode() ? settings_.EvwSortUpDown : settings_.SortUpDown;
  if (column == sortNum) ascending = !ascending;
  sortNum = column;
}

void HeadlineSortFilter::StoreReadFilter(int value) {
  (ViewMode() ? settings_.EvwMidokuOnly : settings_.MidokuOnly) = value;
}

void HeadlineSortFilter::StoreDateFilterIndex(int index) {
  (ViewMode() ? settings_.EvwDateMode : settings_.DateMode) = DateFilterValue(index);
}

RowFilters HeadlineSortFilter::CurrentRowFilters() const {
  RowFilters filters;
  filters.viewMode = ViewMode();
  filters.showAll = showAllMode_;
  filters.readFilter = ReadFilter();
  filters.dateFilter = DateFilter();
  filters.now = Now();
  if (KeywordActive()) filters.keyword = keywordText_;
  filters.searchAll = settings_.SearchAll;
  return filters;
}

UnreadSeeker::Filters HeadlineSortFilter::SeekFilters() const {
  UnreadSeeker::Filters filters;
  if (KeywordActive()) filters.keyword = keywordText_;
  filters.readFilter = ReadFilter();
  filters.dateFilter = DateFilter();
  filters.now = Now();
  return filters;
}

}  // namespace present
