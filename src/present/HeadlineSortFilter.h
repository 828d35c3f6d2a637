// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "present/HeadlineOrder.h"
#include "present/HeadlineRowBuilder.h"
#include "present/UnreadSeeker.h"
#include "settings/Settings.h"

namespace present {

// The sort and the filters of the headline list: the sort column and direction, the
// read-state and date filters of the current view mode (view mode keeps its own set in
// the settings), the keyword box and the "Show All" page. It holds the values and answers
// what they mean; it shows nothing and builds no rows.
class HeadlineSortFilter {
 public:
  HeadlineSortFilter(settings::Settings& settings, std::function<double()> now)
      : settings_(settings), now_(std::move(now)) {}

  settings::ViewMode Mode() const { return settings_.FormViewMode; }

  // The keyword box: its toggle and its text.
  void SetKeywordFilter(bool on, std::string text);
  // Set while the view-mode page is rebuilt for "Show All": no read-state or date filter.
  void SetShowAllMode(bool on) { showAllMode_ = on; }

  // The sort column (a stored number that is no column sorts by date) and direction.
  int SortColumn() const;
  bool SortAscending() const;
  int ReadFilter() const;
  int DateFilter() const;
  HeadlineOrder Order() const { return HeadlineOrder(SortColumn(), SortAscending()); }
  // Whether the next row lies above the current one: an ascending sort by state or date
  // puts the newest rows last, and without CursorTop the list starts there.
  bool UpwardOrder() const;

  // A click on a column's header: the column becomes the sort column, or the sort turns
  // round when it was already. A number that is no column changes nothing.
  void ChooseSortColumn(int column);
  void StoreReadFilter(int value);
  // `index` is a choice of the date filter box.
  void StoreDateFilterIndex(int index);

  // What a build of the rows and a search for the next unread item go by, at this moment.
  RowFilters CurrentRowFilters() const;
  UnreadSeeker::Filters SeekFilters() const;

 private:
  bool ViewMode() const { return Mode() == settings::ViewMode::kView; }
  bool KeywordActive() const { return keywordOn_ && !showAllMode_ && !keywordText_.empty(); }
  double Now() const { return now_ ? now_() : 0; }

  settings::Settings& settings_;
  std::function<double()> now_;  // the local date-time, days since 1899-12-30
  std::string keywordText_;
  bool keywordOn_ = false;
  bool showAllMode_ = false;
};

}  // namespace present
