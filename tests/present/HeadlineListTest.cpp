// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "HeadlineFixture.h"
#include "platform/Files.h"
#include "present/HeadlineColumns.h"
#include "text/Compare.h"
#include "text/Literal.h"

namespace present::testing {
namespace {

using store::ItemState;

using HeadlineListTest = HeadlineFixture;

TEST(DateFilterTable, StoredValuesShowTheirChoiceAndChoicesStoreTheirDays) {
  const int expectedIndex[] = {0, 1, 2, 2, 3, 3, 3, 3};
  // Stored day values map to choices: 0→0, 1→1, 2 and 3→2, 4 to 7→3.
  for (int value = 0; value < 8; ++value) EXPECT_EQ(DateFilterIndex(value), expectedIndex[value]) << value;
  EXPECT_EQ(DateFilterIndex(8), 0);
  // A value outside 0..7 falls back to choice 0.
  EXPECT_EQ(DateFilterIndex(-1), 0);
  // DateFilterValue gives back a value that maps to the same choice, so choosing and storing
  // round-trip.
  for (int index = 0; index < 4; ++index) EXPECT_EQ(DateFilterIndex(DateFilterValue(index)), index);
  EXPECT_EQ(DateFilterValue(2), 3);
}

TEST(ListDate, FormatsMonthDayHoursMinutes) {
  std::string out;
  FormatListDate(39449.5, out);  // 2008-01-02 12:00
  EXPECT_EQ(out, "01/02 12:00");
  // out is reused here; the check shows each call replaces the text instead of appending to it.
  FormatListDate(45000.0 + (23 * 60 + 59) / 1440.0, out);  // 2023-03-15 23:59
  EXPECT_EQ(out, "03/15 23:59");
  FormatListDate(std::nan(""), out);
  // A NaN date gives an empty cell.
  EXPECT_EQ(out, "");
}

// Each column's cell, sort text and captions come from the one column table: a row shows
// the field its header names, and the channel column shows the tree's caption while it
// sorts by the feed's title.
TEST_F(HeadlineListTest, EveryColumnShowsAndSortsByTheFieldItsCaptionNames) {
  store::TSiteRecord* item = Add(chanA, text::J("ポ表のタイトル"));
  item->modified = 39449.5;
  item->category = text::J("ソの分類");
  item->creator = text::J("能の作者");
  list.SelectNode(chanA);
  struct Expected {
    int column;
    const char* caption;
    const char* sortCaption;
    std::string cell;
    std::string sortText;
  };
  // An empty caption here means the state column has no header text, though it still has a sort
  // caption. An empty sortText means the column has no sortText function or its text is empty, as
  // for the date column.
  const Expected expected[] = {
      {kColumnState, "", "既読状態", "", ""},
      {kColumnModified, "更新日", "更新日", "01/02 12:00", ""},
      {kColumnTitle, "タイトル", "タイトル", text::J("ポ表のタイトル"), text::J("ポ表のタイトル")},
      {kColumnChannel, "チャンネル", "チャンネル", "ChanA", "ChanA feed"},
      {kColumnCategory, "カテゴリ", "カテゴリ", text::J("ソの分類"), text::J("ソの分類")},
      {kColumnCreator, "作者", "作者", text::J("能の作者"), text::J("能の作者")},
  };
  // A new column fails to compile here until it gets a row in this table.
  static_assert(std::size(expected) == kColumnCount);
  // Starting from "stale" checks that CellText replaces the buffer.
  std::string cell = "stale";
  for (const Expected& column : expected) {
    SCOPED_TRACE(column.column);
    EXPECT_EQ(ColumnCaption(column.column), text::J(column.caption));
    EXPECT_EQ(SortCaption(column.column), text::J(column.sortCaption));
    CellText(list.Item(0), column.column, cell);
    EXPECT_EQ(cell, column.cell);
    const auto sortText = Column(column.column).sortText;
    EXPECT_EQ(sortText != nullptr ? std::string(sortText(*item)) : std::string(), column.sortText);
  }
  // No column, no caption and no text; a cell of such a column clears the caller's buffer.
  for (int column : {-1, kColumnCount}) {
    EXPECT_EQ(ColumnCaption(column), "");
    EXPECT_EQ(SortCaption(column), "");
    cell = "stale";
    CellText(list.Item(0), column, cell);
    EXPECT_EQ(cell, "");
  }
}

TEST(SortKeys, OrderLikeTheCaseInsensitiveComparison) {
  const std::vector<std::string> texts = {
      "abc",           "ABD",  "ab",    "",  "Zeta", "zeta", text::J("ａｂｃ"), text::J("ＡＢＤ"),
      text::J("日本"), "\x82", "a\x81", "[", "_"};
  // Every ordered pair is checked, equal ones included, and the mix takes in an empty text, texts
  // differing only in case, full-width letters and single high bytes.
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      std::string keyA, keyB;
      AppendSortKey(a, keyA);
      AppendSortKey(b, keyB);
      // This turns the key comparison into -1, 0 or 1 (keyA < keyB gives 0 - 1 = -1), so
      // CompareTextJ must return exactly those values.
      const int byKey = (keyA > keyB) - (keyA < keyB);
      EXPECT_EQ(byKey, text::CompareTextJ(a, b)) << a << " / " << b;
    }
  }
}

TEST_F(HeadlineListTest, DateFilterListsTwoPointNineDaysButNotThree) {
  Add(chanA, "young", ItemState::kUnread, 2.9);
  Add(chanA, "old", ItemState::kUnread, 3.0);
  // 3 is the value stored for choice 2. An age of 2.9 is listed and 3.0 is not, so an item must be
  // strictly younger than 3 days.
  settings.DateMode = 3;
  list.SelectNode(chanA);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"young"}));
  headlines.SetDateFilterIndex(0);
  EXPECT_EQ(list.RowCount(), 2u);
  // Choosing index 0 stores its value in settings and rebuilds the list.
  EXPECT_EQ(settings.DateMode, 0);
}

TEST_F(HeadlineListTest, DefaultOrderPutsUnreadFirstNewestFirstAndSelectsTheTopRow) {
  Add(chanA, "read-new", ItemState::kRead, 1);
  Add(chanB, "unread-old", ItemState::kUnread, 5);
  Add(chanC, "unread-new", ItemState::kUnread, 2);
  Add(chanA, "protected", ItemState::kProtected, 3);
  list.SelectNode(Root());
  // The protected item comes after the read one here.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"unread-new", "unread-old", "read-new", "protected"}))
      << "column 0 descending: unread first, newest first within a state";
  EXPECT_EQ(list.Selection().Focused(), 0);
  // Only rows in kUnread state count, so two of the four.
  EXPECT_EQ(list.UnreadInList(), 2);
}

TEST_F(HeadlineListTest, SortingByTitleTwiceInvertsAndKeepsTheSelection) {
  Add(chanA, "beta");
  Add(chanA, "Alpha");
  Add(chanA, "gamma");
  list.SelectNode(chanA);
  list.SelectRow(2);
  store::TSiteRecord* selected = list.Item(2);

  // The first click on a new column keeps the current descending flag. Titles compare without
  // case, so "Alpha" sorts below "beta".
  headlines.SortByColumn(kColumnTitle);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"gamma", "beta", "Alpha"})) << "kept the descending flag";
  EXPECT_EQ(list.Item(static_cast<size_t>(list.Selection().Focused())), selected);
  // A second click on the same column flips to ascending.
  headlines.SortByColumn(kColumnTitle);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // The selection follows the item, not the row number, through both sorts.
  EXPECT_EQ(list.Item(static_cast<size_t>(list.Selection().Focused())), selected);
  EXPECT_TRUE(list.Selection().IsSelected(static_cast<size_t>(list.Selection().Focused())));
  EXPECT_EQ(list.Selection().Count(), 1u);
  EXPECT_EQ(view.scrolledTo, list.Selection().Focused());
  EXPECT_EQ(settings.SortNum, kColumnTitle);
  // Both the column and the direction are saved to settings.
  EXPECT_TRUE(settings.SortUpDown);
}

TEST_F(HeadlineListTest, EqualKeysKeepTheOrderOfCollection) {
  settings.SortNum = kColumnTitle;
  settings.SortUpDown = true;
  for (const char* channel : {"first", "second", "third"}) {
    store::TSiteRecord* item = Add(chanA, "same", ItemState::kUnread, 1);
    item->creator = channel;
  }
  list.SelectNode(chanA);
  ASSERT_EQ(list.RowCount(), 3u);
  // Equal titles leave the items in the order they were added.
  EXPECT_EQ(list.Item(0)->creator, "first");
  EXPECT_EQ(list.Item(2)->creator, "third");
  // The prepared keys and the item comparison agree on every pair.
  for (size_t a = 0; a + 1 < list.RowCount(); ++a)
    EXPECT_LT(filters.Order().CompareItems(*list.Item(a), *list.Item(a + 1)), 0);
}

TEST_F(HeadlineListTest, KeywordOverridesTheListFiltersForAChannelButNotForASearchItem) {
  Add(chanA, "news read", ItemState::kRead, 1);
  Add(chanA, "news old", ItemState::kUnread, 10);
  Add(chanA, "other", ItemState::kUnread, 1);
  settings.MidokuOnly = 2;
  settings.DateMode = 7;
  filters.SetKeywordFilter(true, "news");
  list.SelectNode(chanA);
  // In a channel the keyword matches ignore the MidokuOnly and DateMode settings, so the read item
  // and the ten-day-old item both show.
  EXPECT_EQ(list.RowCount(), 2u) << "both matches, whatever their state and age";

  store::TTreeNodeExt* search = store.Tree().AddChild(Root(), "news", store::NodeKind::kSearch);
  list.SelectNode(search);
  // With DateMode 7 the search lists nothing, because its matches still pass the date filter.
  EXPECT_EQ(list.RowCount(), 0u) << "a search item's query still goes through the filters";
  settings.DateMode = 0;
  list.SelectNode(search);
  // With DateMode 0 only "news old" remains; MidokuOnly still leaves out the read item.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"news old"}));

  filters.SetKeywordFilter(false, "news");
  list.SelectNode(chanA);
  // Without the keyword, the read item stays hidden, and the two others come newest first.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"other", "news old"}));
}

TEST_F(HeadlineListTest, BuildingRowsLeavesWebArchivesToTheLoad) {
  // The files are checked where the data is loaded: the rows show what the items hold,
  // and showing them changes no data.
  store::TSiteRecord* lost = Add(chanA, "lost");
  lost->mht = "lost.mht";
  // The flag is cleared so the check below sees only changes made while the rows were built.
  store.ClearModified();
  list.SelectNode(chanA);
  EXPECT_EQ(lost->mht, "lost.mht");
  // The icon comes from the stored mht field alone.
  EXPECT_EQ(RowIconOf(list.Item(0)), RowIcon::kUnreadArchive);
  EXPECT_FALSE(store.DataModified());
}

TEST_F(HeadlineListTest, ABurstOfTreeChangesRefreshesTheStatusOnce) {
  list.SelectNode(chanA);
  view.panel.clear();
  // Each add asks for a status refresh, and the requests are joined into one job on the loop.
  for (int i = 0; i < 3; ++i) Add(chanA, "new " + std::to_string(i));
  EXPECT_EQ(view.panel, "") << "the refresh waits for the loop";
  loop.RunPending();
  EXPECT_NE(view.panel, "");
  view.panel.clear();
  loop.RunPending();
  EXPECT_EQ(view.panel, "") << "one refresh served the whole burst";
  Add(chanA, "later");
  loop.RunPending();
  EXPECT_NE(view.panel, "") << "a later change refreshes again";
}

TEST_F(HeadlineListTest, AscendingByStateSelectsTheLastRowAndLinkChannelsOnlyScroll) {
  Add(chanA, "a", ItemState::kUnread, 2);
  Add(chanA, "b", ItemState::kUnread, 1);
  settings.SortUpDown = true;
  list.SelectNode(chanA);
  // Ascending by state puts the focus on the last row unless CursorTop is set.
  EXPECT_EQ(list.Selection().Focused(), 1);
  // A tree click renders the summary at once, without waiting on the loop.
  ASSERT_EQ(renderer.summaries.size(), 1u) << "no display delay after a click on the tree";

  settings.CursorTop = true;
  list.SelectNode(chanA);
  EXPECT_EQ(list.Selection().Focused(), 0);

  // With linkop set, the channel shows rows with none selected and only scrolls to the top.
  chanA->Data()->linkop = 1;
  view.scrolledTo = -1;
  list.SelectNode(chanA);
  EXPECT_EQ(list.Selection().Count(), 0u);
  EXPECT_EQ(view.scrolledTo, 0);

  list.SelectNode(chanB);
  // Selecting chanB hands the node to RenderMessagePage.
  EXPECT_EQ(renderer.messages, (std::vector<store::TTreeNodeExt*>{chanB}));
}

TEST_F(HeadlineListTest, CellsAndStatusTexts) {
  store::TSiteRecord* item = Add(chanA, "title", ItemState::kUnread, 0);
  item->modified = 39449.5;
  item->link = "page.html";
  Add(chanA, "second", ItemState::kRead);
  list.SelectNode(chanA);
  std::string cell;
  CellText(list.Item(0), kColumnModified, cell);
  EXPECT_EQ(cell, "01/02 12:00");
  CellText(list.Item(0), kColumnChannel, cell);
  EXPECT_EQ(cell, "ChanA");
  // Only the unread row is bold.
  EXPECT_TRUE(RowBold(list.Item(0), settings.ListBold));
  EXPECT_FALSE(RowBold(list.Item(1), settings.ListBold));

  // With the store loaded, the panel adds the group and channel counts after the item's address,
  // which is the channel link joined with the item link "page.html".
  headlines.SetStoreLoaded(true);
  status.Show();
  EXPECT_EQ(view.panel, text::J(" http://ChanA.example/page.html -  グループ: 1 チャンネル: 3/3"));
  // With the list focused, the tip gives the focused row's position out of the total (1/2) and the
  // unread count; with the tree focused, only the total shows.
  EXPECT_EQ(view.tip, text::J("1/2件 未読 1件"));
  view.focus = FocusArea::kTree;
  status.Show();
  EXPECT_EQ(view.panel.substr(0, 22), " http://ChanA.example/");
  EXPECT_EQ(view.tip, text::J("2件 未読 1件"));
  list.SelectNode(group);
  headlines.SetStoreLoaded(false);
  status.Show();
  // When a group is selected and the store is not loaded, the panel shows only the group's
  // caption.
  EXPECT_EQ(view.panel, text::J(" グループ : Group"));
  settings.FormViewMode = settings::ViewMode::kBrowser;
  status.Show();
  // Browser view mode empties the panel and puts "Browser-mode" in the progress text.
  EXPECT_EQ(view.panel, "");
  EXPECT_EQ(view.progressText, "Browser-mode");
}

TEST_F(HeadlineListTest, TheStatusFollowsTheSelectionAndEveryChangeOfTheTree) {
  store::TSiteRecord* first = Add(chanA, "first", ItemState::kUnread, 0);
  first->link = "one.html";
  store::TSiteRecord* second = Add(chanA, "second", ItemState::kUnread, 1);
  second->link = "two.html";
  headlines.SetStoreLoaded(true);
  // Selecting the node and then the row updates the status at once, with no loop turn.
  list.SelectNode(chanA);  // the list comes up with its status, the first row selected
  EXPECT_EQ(view.panel, text::J(" http://ChanA.example/one.html -  グループ: 1 チャンネル: 3/3"));
  list.SelectRow(1);
  EXPECT_EQ(view.panel, text::J(" http://ChanA.example/two.html -  グループ: 1 チャンネル: 3/3"));
  EXPECT_EQ(view.tip, text::J("2/2件 未読 2件"));

  // Added, renamed and deleted nodes reach the counts once the burst is over.
  store::TTreeNodeExt* added = Channel(store.Tree().RootNode(), "ChanD");
  store.Tree().AddChild(store.Tree().RootNode(), "Other", store::NodeKind::kGroup);
  // Tree changes are not counted until the loop runs.
  EXPECT_NE(view.panel.find(text::J("チャンネル: 3/3")), std::string::npos);
  // Advance(0) runs the refresh that was waiting, so the new group and channel show in the counts.
  loop.Advance(0);
  EXPECT_EQ(view.panel, text::J(" http://ChanA.example/two.html -  グループ: 2 チャンネル: 4/4"));
  ASSERT_TRUE(store.DeleteNode(added));
  loop.Advance(0);
  EXPECT_EQ(view.panel, text::J(" http://ChanA.example/two.html -  グループ: 2 チャンネル: 3/3"));
}

TEST_F(HeadlineListTest, ViewModeLeavesThePageListOfTheRootEmptyAndCarriesTheLastPageOver) {
  settings.FormViewMode = settings::ViewMode::kView;
  settings.EvwMidokuOnly = 0;
  settings.EvwSeekMax = 3;
  Add(chanA, "a1");
  Add(chanA, "a2");
  Add(chanB, "b1");
  // In view mode the root still lists 3 rows but builds no page list.
  list.SelectNode(Root());
  EXPECT_EQ(list.RowCount(), 3u);
  EXPECT_TRUE(list.Page().PageList.empty());

  list.SelectNode(chanA);
  ASSERT_EQ(list.Page().PageList.size(), 2u);
  loop.Advance(5);
  // The five-millisecond advance makes the tick, and so the new PageId, differ from the previous
  // one.
  list.SelectNode(chanB);
  const PageState& page = list.Page();
  // The kept entries come from chanA, the null marks the break, and index 3 is chanB's first
  // entry.
  ASSERT_EQ(page.PageList.size(), 4u) << "two kept entries, one empty slot, then the new node";
  EXPECT_EQ(page.PageList[0]->title, "a1");
  EXPECT_EQ(page.PageList[2], nullptr);
  EXPECT_EQ(page.PageList[3]->title, "b1");
  EXPECT_EQ(page.PageFirst, 3u);
  EXPECT_EQ(page.PageStart, 3u);
  // The page id is taken from the loop's current tick.
  EXPECT_EQ(page.PageId, loop.TickMs());
}

TEST_F(HeadlineListTest, DeletingANodeDropsItsRowsFromTheShownList) {
  Add(chanA, "a");
  Add(chanC, "c");
  list.SelectNode(Root());
  ASSERT_EQ(list.RowCount(), 2u);
  // Queues a yes for the confirmation the editor's delete asks for.
  dialogs.Answer(true);
  ASSERT_TRUE(editor.DeleteNode(group));
  // Deleting the group removes chanA's rows from the root list.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"c"}));
  EXPECT_EQ(list.UnreadInList(), 1);
  // The view is reset to the new row count.
  EXPECT_EQ(view.rows, 1u);
  dialogs.Answer(true);
  ASSERT_TRUE(editor.DeleteNode(chanC));
  EXPECT_EQ(list.RowCount(), 0u);
}

TEST_F(HeadlineListTest, ItemsTheMergeRemovesOrAChannelLosesLeaveTheShownList) {
  Add(chanA, "a1");
  Add(chanA, "a2");
  Add(chanC, "c");
  list.SelectNode(Root());
  ASSERT_EQ(list.RowCount(), 3u);
  // An item replaced by a newer one of the same feed goes while the list shows it.
  ASSERT_TRUE(store.DeleteItemFromChannel(*chanA->Data(), 0));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"c", "a2"}));  // newest first
  // The unread count drops with the row.
  EXPECT_EQ(list.UnreadInList(), 2);
  // A channel whose feed turned out to be an OPML list becomes a group: its items go.
  store.ReleaseChannelData(chanA);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"c"}));
  // The view gets the smaller row count too.
  EXPECT_EQ(view.rows, 1u);
}

}  // namespace
}  // namespace present::testing
