// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "present/HeadlineColumns.h"
#include "present/HeadlineOrder.h"

namespace present {
namespace {

// A column that sorts by numbers, and the direction.
class NumberOrderTest : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// Few distinct values per field, so that rows tie on the sort key, on the date and on
// everything at once: the order must still be the one row by row comparison gives, equal
// rows keeping the order in which they came.
TEST_P(NumberOrderTest, AgreesWithComparingTheRecords) {
  const auto [column, ascending] = GetParam();
  std::vector<std::unique_ptr<store::TSiteRecord>> records;
  std::vector<store::TSiteRecord*> items;
  for (int i = 0; i < 300; ++i) {
    auto record = std::make_unique<store::TSiteRecord>();
    record->read = store::ItemStateOfNumber(static_cast<uint8_t>(i * 7 % 3));
    record->modified = 39450 + (i * 13 % 5) * 0.25;
    record->ListIndex = i * 11 % 4;
    record->title = std::to_string(i);
    items.push_back(record.get());
    records.push_back(std::move(record));
  }
  const HeadlineOrder order(column, ascending);
  std::vector<size_t> expected(items.size());
  std::iota(expected.begin(), expected.end(), size_t{0});
  std::stable_sort(expected.begin(), expected.end(),
                   [&](size_t a, size_t b) { return order.CompareItems(*items[a], *items[b]) < 0; });
  EXPECT_EQ(order.SortedOrder(items), expected);
}

INSTANTIATE_TEST_SUITE_P(Columns, NumberOrderTest,
                         ::testing::Combine(::testing::Values(kColumnState, kColumnModified), ::testing::Bool()));

}  // namespace
}  // namespace present
