// SPDX-License-Identifier: MIT
#include "present/HeadlineOrder.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "present/HeadlineColumns.h"
#include "text/Compare.h"

namespace present {

namespace {

// What `column` sorts by; a number that is no column sorts by the date alone.
ColumnSort SortOf(int column) {
  return IsColumn(column) ? Column(column).sort : ColumnSort::kModified;
}

int Sign(int value) {
  return (value > 0) - (value < 0);
}

// The tie-breaks shared by both ways of comparing.
int CompareTies(const store::TSiteRecord& a, const store::TSiteRecord& b) {
  if (a.modified != b.modified) return a.modified < b.modified ? -1 : 1;
  if (a.ListIndex != b.ListIndex) return a.ListIndex < b.ListIndex ? -1 : 1;
  return 0;
}

}  // namespace

int HeadlineOrder::CompareItems(const store::TSiteRecord& a, const store::TSiteRecord& b) const {
  int result = 0;
  const ColumnSort sort = SortOf(column_);
  if (sort == ColumnSort::kState) {
    result = Sign(store::NumberOf(b.read) - store::NumberOf(a.read));
  } else if (sort == ColumnSort::kText) {
    const auto keyText = Column(column_).sortText;
    result = text::CompareTextJ(keyText(a), keyText(b));
  }
  if (result == 0) result = CompareTies(a, b);
  return ascending_ ? result : -result;
}

std::vector<size_t> HeadlineOrder::SortedByNumbers(const std::vector<store::TSiteRecord*>& items) const {
  // The numbers every comparison looks at, copied side by side once: sorting a hundred
  // thousand rows otherwise reaches into a scattered record at every comparison. The
  // comparison is CompareItems' own, on the copies.
  struct Keyed {
    double modified;
    int32_t listIndex;
    int state;  // the read state where the column is the state's, else 0
    size_t position;
  };
  std::vector<Keyed> keyed(items.size());
  const bool byState = SortOf(column_) == ColumnSort::kState;
  for (size_t i = 0; i < items.size(); ++i) {
    const store::TSiteRecord& item = *items[i];
    keyed[i] = Keyed{item.modified, item.ListIndex, byState ? store::NumberOf(item.read) : 0, i};
  }
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    int result = Sign(b.state - a.state);
    if (result == 0 && a.modified != b.modified) result = a.modified < b.modified ? -1 : 1;
    if (result == 0 && a.listIndex != b.listIndex) result = a.listIndex < b.listIndex ? -1 : 1;
    return ascending_ ? result < 0 : result > 0;
  });
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].position;
  return order;
}

std::vector<size_t> HeadlineOrder::SortedOrder(const std::vector<store::TSiteRecord*>& items) const {
  if (SortOf(column_) != ColumnSort::kText) return SortedByNumbers(items);
  const auto keyText = Column(column_).sortText;
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Every key in one buffer: a hundred thousand separate strings cost more in allocation
  // than the comparisons themselves.
  size_t total = 0;
  for (const store::TSiteRecord* item : items) total += keyText(*item).size() * 2;
  std::string keys;
  keys.reserve(total);
  std::vector<size_t> starts(items.size() + 1);
  for (size_t i = 0; i < items.size(); ++i) {
    starts[i] = keys.size();
    AppendSortKey(keyText(*items[i]), keys);
  }
  starts[items.size()] = keys.size();
  const std::string_view all(keys);
  auto key = [&](size_t i) { return all.substr(starts[i], starts[i + 1] - starts[i]); };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int result = Sign(key(a).compare(key(b)));
    if (result == 0) result = CompareTies(*items[a], *items[b]);
    return ascending_ ? result < 0 : result > 0;
  });
  return order;
}

void HeadlineOrder::Sort(std::vector<store::TSiteRecord*>& items) const {
  std::vector<size_t> order = SortedOrder(items);
  std::vector<store::TSiteRecord*> sorted;
  sorted.reserve(items.size());
  for (size_t index : order) sorted.push_back(items[index]);
  items.swap(sorted);
}

}  // namespace present
