// SPDX-License-Identifier: MIT
// The headline list's table model: cells, icons, fonts and colours asked of the list only
// for the rows on screen.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QSignalSpy>
#include <algorithm>
#include <set>

#include "HeadlineUiFixture.h"
#include "text/Literal.h"

namespace ui::testing {
namespace {

using store::ItemState;

using HeadlineTableModelTest = HeadlineUiFixture;

// Reads the display text of one cell, so a cell with no text comes back as an empty string.
QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// Icons are compared by QIcon::cacheKey, so a row matches only if it gets the very image the model
// holds for that state, not merely an equal-looking one.
qint64 IconKey(const QAbstractItemModel& model, int row) {
  return model.data(model.index(row, present::kColumnState), Qt::DecorationRole).value<QIcon>().cacheKey();
}

TEST_F(HeadlineTableModelTest, ShowsTheColumnsCellsAndHeaderCaptionsOfTheList) {
  store::TSiteRecord* item = Add(chanA, text::J("日本語のタイトル①"));
  item->category = text::J("カテゴリＡ");
  item->creator = "Someone";
  // 1439/1440 of a day is 23:59, the time the modified column is expected to show.
  item->modified = 45000.0 + (23 * 60 + 59) / 1440.0;  // 2023-03-15 23:59
  list.SelectNode(chanA);

  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 6);
  // The state column carries only an icon and never any text.
  EXPECT_FALSE(model.data(model.index(0, present::kColumnState), Qt::DisplayRole).isValid());
  EXPECT_EQ(Cell(model, 0, present::kColumnModified), QStringLiteral("03/15 23:59"));
  EXPECT_EQ(Cell(model, 0, present::kColumnTitle), QString::fromUtf8("日本語のタイトル①"));
  EXPECT_EQ(Cell(model, 0, present::kColumnChannel), QStringLiteral("ChanA")) << "the tree caption, not the feed";
  EXPECT_EQ(Cell(model, 0, present::kColumnCategory), QString::fromUtf8("カテゴリＡ"));
  EXPECT_EQ(Cell(model, 0, present::kColumnCreator), QStringLiteral("Someone"));
  // Cells are read-only.
  EXPECT_FALSE(model.index(0, 0).flags().testFlag(Qt::ItemIsEditable));

  const char* const captions[] = {"", "更新日", "タイトル", "チャンネル", "カテゴリ", "作者"};
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(captions[column])) << column;
  }
}

TEST_F(HeadlineTableModelTest, RowIconsFollowStateArchiveAndErrorEntries) {
  // The archive file has to exist, so that the rows whose mht names "a.mht" count as archived.
  platform::CreateFolders(folder.Path() + "system/mhtml");
  testsupport::WriteFile(folder.Path() + "system/mhtml/a.mht", "x");
  struct Case {
    store::ItemState read;
    bool archive;
    present::RowIcon icon;
  };
  const Case cases[] = {
      {ItemState::kUnread, false, present::RowIcon::kUnread},
      {ItemState::kRead, false, present::RowIcon::kRead},
      {ItemState::kProtected, false, present::RowIcon::kProtected},
      {ItemState::kUnread, true, present::RowIcon::kUnreadArchive},
      {ItemState::kRead, true, present::RowIcon::kReadArchive},
      {ItemState::kProtected, true, present::RowIcon::kProtectedArchive},
  };
  // Oldest first, so that sorting by date keeps the table's order.
  settings.SortNum = present::kColumnModified;
  settings.SortUpDown = true;
  double age = 10;
  // Ages run 10 down to 5, and the list is sorted by date in ascending order, so row n holds
  // cases[n].
  for (const Case& c : cases) Add(chanA, "item", c.read, age--)->mht = c.archive ? "a.mht" : "";
  list.SelectNode(chanA);
  ASSERT_EQ(model.rowCount(), 6);

  std::set<qint64> distinct;
  for (int row = 0; row < 6; ++row) {
    const QIcon& expected = model.RowIconImage(cases[row].icon);
    EXPECT_FALSE(expected.isNull()) << "image of row " << row << " was not loaded";
    EXPECT_EQ(IconKey(model, row), expected.cacheKey()) << row;
    distinct.insert(expected.cacheKey());
    // Only the state column gets a decoration; the title cell has none.
    EXPECT_FALSE(model.data(model.index(row, present::kColumnTitle), Qt::DecorationRole).isValid());
  }
  // Each of the six state and archive combinations needs its own image.
  EXPECT_EQ(distinct.size(), 6u);

  store::TSiteRecord entry;
  entry.title = "failed";
  // An entry with StatusEntry set is added to the error-log node, and its row is expected to get
  // the error icon.
  entry.StatusEntry = 1;
  store::TTreeNodeExt* errorLog = store.Tree().EnsureErrorLogNode();
  store.AddItemToChannel(*errorLog->Data(), entry);
  list.SelectNode(errorLog);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_FALSE(model.RowIconImage(present::RowIcon::kError).isNull());
  EXPECT_EQ(IconKey(model, 0), model.RowIconImage(present::RowIcon::kError).cacheKey());
}

TEST_F(HeadlineTableModelTest, MissingImagesLeaveTheIconEmptyButTheRowShown) {
  // This model points at a folder that holds no images. It is not attached to the view, unlike the
  // fixture's model, so ResetRows fills it by hand.
  RecordingTableModel bare(list, headlines.Filters(), settings, folder.Path() + "nowhere/");
  Add(chanA, "still shown");
  list.SelectNode(chanA);
  bare.ResetRows();
  ASSERT_EQ(bare.rowCount(), 1);
  EXPECT_TRUE(bare.RowIconImage(present::RowIcon::kUnread).isNull());
  EXPECT_EQ(Cell(bare, 0, present::kColumnTitle), QStringLiteral("still shown"));
}

TEST_F(HeadlineTableModelTest, UnreadRowsAreBoldOnlyWithListBold) {
  Add(chanA, "unread", ItemState::kUnread, 1);
  Add(chanA, "read", ItemState::kRead, 2);
  Add(chanA, "protected", ItemState::kProtected, 3);
  settings.ListFontSize = 13;
  // ApplySettings gives the list its 13-point font, which the bold font is expected to start from.
  view.ApplySettings();
  list.SelectNode(chanA);
  ASSERT_EQ(ShownTitles(), (std::vector<QString>{"unread", "read", "protected"}));

  const QVariant bold = model.data(model.index(0, present::kColumnTitle), Qt::FontRole);
  ASSERT_TRUE(bold.isValid());
  EXPECT_TRUE(bold.value<QFont>().bold());
  EXPECT_EQ(bold.value<QFont>().pointSize(), 13) << "the list's own font, made bold";
  EXPECT_FALSE(model.data(model.index(1, present::kColumnTitle), Qt::FontRole).isValid());
  EXPECT_FALSE(model.data(model.index(2, present::kColumnTitle), Qt::FontRole).isValid());

  settings.ListBold = false;
  // No reset follows this change, so the model must read ListBold at each data() call.
  EXPECT_FALSE(model.data(model.index(0, present::kColumnTitle), Qt::FontRole).isValid());
}

TEST_F(HeadlineTableModelTest, BackgroundsColourEvenRowsOrTheSortColumn) {
  for (int i = 0; i < 4; ++i) Add(chanA, "item", ItemState::kUnread, i + 1);
  settings.SortNum = present::kColumnTitle;
  list.SelectNode(chanA);
  ASSERT_EQ(model.rowCount(), 4);
  auto background = [this](int row, int column) {
    const QVariant value = model.data(model.index(row, column), Qt::BackgroundRole);
    return value.isValid() ? value.value<QBrush>().color().name() : QString();
  };
  for (bool rowColours : {true, false}) {
    settings.GridLineColor = rowColours;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 6; ++column) {
        QString expected;
        // With row colours on, every even row (0 and 2) gets the grey stripe in every column.
        if (rowColours && row % 2 == 0) expected = QStringLiteral("#e7e7e7");
        // With row colours off, only the sort column (the title) is tinted, on every row.
        if (!rowColours && column == present::kColumnTitle) expected = QStringLiteral("#f3f3f3");
        EXPECT_EQ(background(row, column), expected) << "row " << row << " column " << column << " rows " << rowColours;
      }
    }
  }
}

// Qt's own checks of the model while the list is rebuilt, sorted, repainted and shrunk.
TEST_F(HeadlineTableModelTest, PassesTheModelTesterThroughTheListsChanges) {
  QStringList complaints;
  // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture anything;
  // it reaches the list through this static instead.
  static QStringList* sink = nullptr;
  sink = &complaints;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // The tester in Warning mode reports through qWarning or worse, so only debug and info
        // messages are let through unrecorded.
        if (type != QtDebugMsg && type != QtInfoMsg) sink->append(message);
      });
  {
    // The tester checks the model's signals and answers during each change below, for as long as
    // it lives in this scope.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    Add(chanA, "b", ItemState::kUnread, 1);
    Add(chanA, "a", ItemState::kRead, 2);
    Add(chanB, "c", ItemState::kUnread, 3);
    list.SelectNode(group);
    headlines.SortByColumn(present::kColumnTitle);
    headlines.Commands().SetRowState(0, ItemState::kProtected, store::Protection::kOverride);
    settings.DialogQues = false;
    list.SelectRow(1);
    headlines.Commands().DeleteSelectedRows();
    list.SelectNode(chanC);
  }
  // Restored only after the tester is gone, so its last checks are still caught.
  qInstallMessageHandler(previous);
  sink = nullptr;
  EXPECT_TRUE(complaints.isEmpty()) << complaints.join('\n').toStdString();
}

TEST_F(HeadlineTableModelTest, RepaintRowChangesThatRowOnly) {
  for (int i = 0; i < 3; ++i) Add(chanA, "item", ItemState::kUnread, i + 1);
  list.SelectNode(chanA);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  // Changing one row's state must repaint just that row instead of resetting the whole model.
  ASSERT_TRUE(headlines.Commands().SetRowState(1, ItemState::kRead, store::Protection::kOverride));
  ASSERT_EQ(changed.count(), 1);
  const QModelIndex topLeft = changed.at(0).at(0).value<QModelIndex>();
  const QModelIndex bottomRight = changed.at(0).at(1).value<QModelIndex>();
  EXPECT_EQ(topLeft, model.index(1, 0));
  // The changed range spans the full width of row 1, from column 0 to kColumnCount - 1.
  EXPECT_EQ(bottomRight, model.index(1, present::kColumnCount - 1));
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(IconKey(model, 1), model.RowIconImage(present::RowIcon::kRead).cacheKey());
}

// A hundred thousand items under the root: the view asks only for the rows it shows.
TEST_F(HeadlineTableModelTest, HundredThousandRowsAreDrawnOnDemand) {
  constexpr int kItems = 100000;
  store::TSiteRecord record;
  record.modified = kNow - 1;
  for (int i = 0; i < kItems; ++i) {
    record.title = "item " + std::to_string(i);
    // Each item is one minute older than the one before, so item 0 is the newest and item 99999
    // the oldest.
    record.modified = kNow - 1 - i / 1440.0;  // one minute older each
    // Items alternate between ChanA and ChanC, so Root shows all 100000 of them together.
    store.AddItemToChannel(*(i % 2 == 0 ? chanA : chanC)->Data(), record);
  }
  ShowView();
  // Clears the rows recorded while adding items, so that only what the repaint below draws is
  // counted.
  model.askedRows.clear();
  list.SelectNode(Root());
  view.viewport()->repaint();
  QCoreApplication::processEvents();

  EXPECT_EQ(model.rowCount(), kItems);
  EXPECT_EQ(list.Selection().Focused(), 0);
  EXPECT_EQ(Cell(model, 0, present::kColumnTitle), QStringLiteral("item 0")) << "newest first";
  ASSERT_FALSE(model.askedRows.empty()) << "nothing was drawn";
  const int deepest = *std::max_element(model.askedRows.begin(), model.askedRows.end());
  const std::set<int> distinct(model.askedRows.begin(), model.askedRows.end());
  // A 320-pixel-high view shows far fewer than 100 rows, so asking for a row at 100 or beyond
  // means rows off screen were read.
  EXPECT_LT(deepest, 100) << "rows far below the visible ones were asked for";
  EXPECT_LT(distinct.size(), 100u);

  // Jumping to the end asks for the rows there, not for the rows between.
  model.askedRows.clear();
  // The second argument is passed as true when jumping to the last row.
  list.SelectRow(kItems - 1, true);
  view.viewport()->repaint();
  ASSERT_FALSE(model.askedRows.empty());
  // Every row drawn after the jump lies within the last 100, so the roughly 100000 rows in between
  // were never asked for.
  EXPECT_GT(*std::min_element(model.askedRows.begin(), model.askedRows.end()), kItems - 100);
  // Item 99999 is the oldest and therefore the last row.
  EXPECT_EQ(Cell(model, kItems - 1, present::kColumnTitle), QStringLiteral("item 99999"));
}

}  // namespace
}  // namespace ui::testing
