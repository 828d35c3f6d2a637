// SPDX-License-Identifier: MIT
#include "present/HeadlineColumns.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/CodePage.h"
#include "store/DateTime.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"
#include "text/CaseFold.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace present {

int DateFilterIndex(int value) {
  // Index i is a stored value in days, mapped to the smallest choice of kDateFilterDays that
  // covers it: 2 or 3 days give choice 2 (3 days), and 5 gives choice 3 (7 days).
  static constexpr std::array<int, 8> kIndexOfValue = {0, 1, 2, 2, 3, 3, 3, 3};
  if (value < 0 || value >= static_cast<int>(kIndexOfValue.size())) return 0;
  return kIndexOfValue[static_cast<size_t>(value)];
}

int DateFilterValue(int index) {
  // This inverts DateFilterIndex for every valid choice: DateFilterValue(2) is 3, and
  // DateFilterIndex(3) gives 2 back.
  if (index < 0 || index >= static_cast<int>(kDateFilterDays.size())) return 0;
  return kDateFilterDays[static_cast<size_t>(index)];
}

bool ReadFilterPasses(int filter, store::ItemState read) {
  switch (filter) {
    case kReadFilterRead:
      return read == store::ItemState::kRead;
    case kReadFilterUnread:
      return read == store::ItemState::kUnread;
    case kReadFilterProtected:
      return read == store::ItemState::kProtected;
    // kReadFilterAll and any unknown value let every item through.
    default:
      return true;
  }
}

bool DateFilterPasses(int days, double modified, double now) {
  if (days == 0) return true;
  // days is widened to 64 bits before the product, so a large day count cannot overflow int. With
  // days 1, an item 86 400 000 ms old fails and one a millisecond younger passes.
  return store::MillisecondsBetween(modified, now) < static_cast<int64_t>(days) * store::kMillisecondsPerDay;
}

namespace {

std::string_view TitleText(const store::TSiteRecord& item) {
  return item.title;
}

// The channel column sorts by the feed's own title but shows the tree's caption, which the
// user may have renamed.
std::string_view FeedTitleText(const store::TSiteRecord& item) {
  // An item without an owner sorts by an empty text.
  return item.Owner != nullptr ? std::string_view(item.Owner->Site.title) : std::string_view();
}

std::string_view CategoryText(const store::TSiteRecord& item) {
  return item.category;
}

std::string_view CreatorText(const store::TSiteRecord& item) {
  return item.creator;
}

void ModifiedCell(const store::TSiteRecord& item, std::string& out) {
  FormatListDate(item.modified, out);
}

void TitleCell(const store::TSiteRecord& item, std::string& out) {
  out.assign(item.title);
}

void ChannelCell(const store::TSiteRecord& item, std::string& out) {
  // The cell stays empty when the item has no owner or the owner has no tree node.
  if (item.Owner != nullptr && item.Owner->Node != nullptr) out.assign(item.Owner->Node->Caption());
}

void CategoryCell(const store::TSiteRecord& item, std::string& out) {
  out.assign(item.category);
}

void CreatorCell(const store::TSiteRecord& item, std::string& out) {
  out.assign(item.creator);
}

// The state column alone has neither function, since it draws an icon and sorts by state. The
// modified column writes text but sorts by date, and only the title column shows its full text as
// a tip.
constexpr ColumnDescriptor kColumns[] = {
    {kColumnState, "", "既読状態", ColumnCell::kIcon, ColumnSort::kState, false, nullptr, nullptr},
    {kColumnModified, "更新日", "更新日", ColumnCell::kText, ColumnSort::kModified, false, nullptr, ModifiedCell},
    {kColumnTitle, "タイトル", "タイトル", ColumnCell::kText, ColumnSort::kText, true, TitleText, TitleCell},
    {kColumnChannel, "チャンネル", "チャンネル", ColumnCell::kText, ColumnSort::kText, false, FeedTitleText,
     ChannelCell},
    {kColumnCategory, "カテゴリ", "カテゴリ", ColumnCell::kText, ColumnSort::kText, false, CategoryText, CategoryCell},
    {kColumnCreator, "作者", "作者", ColumnCell::kText, ColumnSort::kText, false, CreatorText, CreatorCell},
};

static_assert(std::size(kColumns) == kColumnCount, "one descriptor per headline column");

constexpr bool EntriesInColumnOrder() {
  for (int column = 0; column < kColumnCount; ++column) {
    const ColumnDescriptor& entry = kColumns[column];
    // A new column therefore needs a HeadlineColumn value, a larger kColumnCount and an entry at
    // the matching index, or the build stops.
    if (entry.column != column) return false;
    // A text column says how to write its cell; a text sort says what it sorts by.
    if ((entry.cell == ColumnCell::kText) != (entry.cellText != nullptr)) return false;
    if ((entry.sort == ColumnSort::kText) != (entry.sortText != nullptr)) return false;
  }
  return true;
}
static_assert(EntriesInColumnOrder(), "the descriptors stand in the order of HeadlineColumn and are complete");

}  // namespace

const ColumnDescriptor& Column(int column) {
  // There is no range check here: ColumnCaption and CellText test IsColumn first.
  return kColumns[static_cast<size_t>(column)];
}

std::string ColumnCaption(int column) {
  return IsColumn(column) ? text::J(Column(column).caption) : std::string();
}

std::string SortCaption(int column) {
  return IsColumn(column) ? text::J(Column(column).sortCaption) : std::string();
}

namespace {

void AppendTwoDigits(int value, std::string& out) {
  // The tens digit is taken modulo 10, so even a value of 100 or more writes exactly two
  // characters; month 3 writes "03".
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

void FormatListDate(double modified, std::string& out) {
  out.clear();
  // About 270 000 years either way: far beyond any feed's date, and safe for the sums.
  if (!std::isfinite(modified) || std::fabs(modified) > 1e8) return;
  const store::CivilDateTime parts = store::CivilDateTimeOf(modified);
  AppendTwoDigits(parts.date.month, out);
  out.push_back('/');
  AppendTwoDigits(parts.date.day, out);
  out.push_back(' ');
  AppendTwoDigits(parts.hour, out);
  out.push_back(':');
  AppendTwoDigits(parts.minute, out);
}

RowIcon RowIconFor(const store::TSiteRecord& item) {
  // An error log entry (nonzero StatusEntry) takes the error icon whatever its read state; a
  // non-empty mht marks a saved web archive.
  if (item.StatusEntry != 0) return RowIcon::kError;
  const bool archived = !item.mht.empty();
  switch (item.read) {
    case store::ItemState::kRead:
      return archived ? RowIcon::kReadArchive : RowIcon::kRead;
    case store::ItemState::kProtected:
      return archived ? RowIcon::kProtectedArchive : RowIcon::kProtected;
    default:
      return archived ? RowIcon::kUnreadArchive : RowIcon::kUnread;
  }
}

void CellText(const store::TSiteRecord* item, int column, std::string& out) {
  out.clear();
  if (item == nullptr || !IsColumn(column)) return;
  if (const auto cellText = Column(column).cellText) cellText(*item, out);
}

RowIcon RowIconOf(const store::TSiteRecord* item) {
  return item != nullptr ? RowIconFor(*item) : RowIcon::kRead;
}

bool RowBold(const store::TSiteRecord* item, bool listBold) {
  return listBold && item != nullptr && item->StatusEntry == 0 && item->read != store::ItemState::kRead &&
         item->read != store::ItemState::kProtected;
}

void AppendSortKey(std::string_view text, std::string& key) {
  // Grows geometrically: callers append many keys to one buffer.
  const size_t needed = key.size() + text.size() * 2;
  // Twice the text size covers the two bytes each character can add. Growing to at least double
  // the capacity keeps many appends to one buffer linear overall.
  if (key.capacity() < needed) key.reserve(std::max(needed, key.capacity() * 2));
  size_t pos = 0;
  while (pos < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    unsigned code = 0;
    if (c < 0x80) {
      // ASCII goes into the high byte, with 'a'..'z' shifted to 'A'..'Z', so "ab" and "AB" both
      // append 41 00 42 00.
      code = static_cast<unsigned>(c >= 'a' && c <= 'z' ? c - 0x20 : c) << 8;
      ++pos;
    } else if (platform::IsLeadByte(c) && pos + 1 < text.size() &&
               text::IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
      code = text::UpperCaseCode(c << 8 | static_cast<unsigned char>(text[pos + 1]));
      pos += 2;
    } else {
      // Any other byte of 0x80 or more stands alone in the high byte, with a zero low byte.
      code = static_cast<unsigned>(c) << 8;
      ++pos;
    }
    // The high byte goes first, so comparing keys byte by byte orders them by code.
    key.push_back(static_cast<char>(code >> 8));
    key.push_back(static_cast<char>(code & 0xFF));
  }
}

}  // namespace present
