// SPDX-License-Identifier: MIT
// The history list: which pages it takes, its order and limit, history.txt on a real
// folder, and its delayed save on the deterministic loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingOpener.h"
#include "TabsFixture.h"
#include "platform/Files.h"
#include "shell/tabs/BrowsingHistory.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

// The addresses in list order, newest first, so a whole list can be compared at once.
std::vector<std::string> Addresses(const BrowsingHistory& history) {
  std::vector<std::string> addresses;
  for (const HistoryEntry& entry : history.Entries()) addresses.push_back(entry.address);
  return addresses;
}

class HistoryTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir / BrowsingHistory::kFileName; }

  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  testsupport::TempDir dir;
  RecordingOpener opener;
  std::time_t clock = 1700000000;  // 2023-11-14T22:13:20Z
  // Declared last, so the loop, dialogs, opener and folder it is given already exist when it is
  // built. The clock lambda reads `clock`, which lets a test move time by changing the field.
  BrowsingHistory history{BrowsingHistoryServices{loop, dialogs, opener, dir.Path(), [this] { return clock; }}};
};

// --- Which addresses are kept --------------------------------------------------------

struct AddressCase {
  const char* name;
  const char* address;
  bool kept;
};

class HistoryAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(HistoryAddressTest, OnlyPagesOfTheWebAndLocalFiles) {
  EXPECT_EQ(IsHistoryAddress(GetParam().address), GetParam().kept);
}

// Tabs and line breaks are refused because each entry is one tab-separated line in the file.
// Program pages, commands, script addresses and data addresses are refused too.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HistoryAddressTest,
    ::testing::Values(
        AddressCase{"Http", "http://example.jp/a", true}, AddressCase{"HttpsUpperCase", "HTTPS://example.jp/", true},
        AddressCase{"LocalFile", "file:///home/user/page.html", true},
        AddressCase{"Summary", "plover://page/summary", false},
        AddressCase{"ProgramPage", "plover://page/system/keys.html", false}, AddressCase{"Blank", "about:blank", false},
        AddressCase{"Empty", "", false}, AddressCase{"SchemeAlone", "http://", false},
        AddressCase{"Command", "varnholt:hrfeed_next", false}, AddressCase{"Feed", "feed:http://example.jp/rss", false},
        AddressCase{"Script", "javascript:alert(1)", false}, AddressCase{"Data", "data:text/html,hi", false},
        AddressCase{"Tab", "http://example.jp/\tx", false}, AddressCase{"LineBreak", "http://example.jp/\nx", false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(HistoryAddressLimit, AVeryLongAddressIsNotKept) {
  const std::string base = "http://example.jp/";
  // The base plus its padding comes to exactly kMaxAddressLength and is kept. The second address
  // is longer by the base's length and is refused.
  EXPECT_TRUE(IsHistoryAddress(base + std::string(BrowsingHistory::kMaxAddressLength - base.size(), 'a')));
  EXPECT_FALSE(IsHistoryAddress(base + std::string(BrowsingHistory::kMaxAddressLength, 'a')));
}

// --- Order, titles and the limit -----------------------------------------------------

TEST_F(HistoryTest, AVisitMovesTheAddressToTheTopWithTheNewerTitleAndTime) {
  // Load comes first, since changes made before it are not written.
  history.Load();
  history.PageShown("http://a.example/", "A");
  clock += 10;
  history.PageShown("http://b.example/", "B");
  clock += 10;
  // Revisiting moves a to the top with the new title and time, while b keeps the time of its own
  // visit, 10 seconds earlier.
  history.PageShown("http://a.example/", text::J("新しい題名"));
  ASSERT_EQ(Addresses(history), (std::vector<std::string>{"http://a.example/", "http://b.example/"}));
  EXPECT_EQ(history.Entries()[0].title, text::J("新しい題名"));
  EXPECT_EQ(history.Entries()[0].visited, clock);
  EXPECT_EQ(history.Entries()[1].visited, clock - 10);
}

TEST_F(HistoryTest, ALateTitleReachesItsEntryWhereItStands) {
  history.Load();
  history.PageShown("http://a.example/", "");
  history.PageShown("http://b.example/", "B");
  // The tab and each character of the CR LF pair become a space, giving "A first  line" with two
  // spaces before "line". A title for an address not in the list is dropped.
  history.TitleChanged("http://a.example/", "A\tfirst\r\nline");
  history.TitleChanged("http://unknown.example/", "ignored");
  ASSERT_EQ(Addresses(history), (std::vector<std::string>{"http://b.example/", "http://a.example/"}));
  // Control characters would break the file's line; they become spaces.
  EXPECT_EQ(history.Entries()[1].title, "A first  line");
  // A title that only repeats the address counts as none.
  history.TitleChanged("http://b.example/", "http://b.example/");
  EXPECT_EQ(history.Entries()[0].title, "");
}

TEST_F(HistoryTest, TheOldestEntriesGoBeyondTheLimit) {
  history.Load();
  // This makes kMaxEntries + 1 visits. The first, number 0, falls off the end, leaving the newest
  // at the top and number 1 last.
  for (size_t i = 0; i <= BrowsingHistory::kMaxEntries; ++i) {
    history.PageShown("http://example.jp/" + std::to_string(i), "");
  }
  ASSERT_EQ(history.Entries().size(), BrowsingHistory::kMaxEntries);
  EXPECT_EQ(history.Entries().front().address, "http://example.jp/" + std::to_string(BrowsingHistory::kMaxEntries));
  EXPECT_EQ(history.Entries().back().address, "http://example.jp/1");
}

TEST_F(HistoryTest, OpenRemoveAndClearAllAfterTheQuestion) {
  history.Load();
  history.PageShown("http://a.example/", "A");
  history.PageShown("http://b.example/", "B");
  history.PageShown("http://c.example/", "C");
  // Indexes count from the top, newest first, so 1 is b. Index 3 is past the end and opens
  // nothing.
  EXPECT_TRUE(history.Open(1));
  EXPECT_FALSE(history.Open(3));
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://b.example/"}));

  history.Remove(1);
  // An index past the end is ignored.
  history.Remove(7);
  EXPECT_EQ(Addresses(history), (std::vector<std::string>{"http://c.example/", "http://a.example/"}));

  // The first answer declines and the list stays; the second answer confirms.
  dialogs.Answer(false);
  EXPECT_FALSE(history.ClearAll());
  EXPECT_EQ(history.Entries().size(), 2u);
  dialogs.Answer(true);
  EXPECT_TRUE(history.ClearAll());
  EXPECT_TRUE(history.Entries().empty());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, "yescancel");
  EXPECT_EQ(dialogs.shown[0].text, "履歴をすべて削除しますか？");
  EXPECT_TRUE(dialogs.shown[0].defaultNo);
  // Nothing to delete: no question.
  EXPECT_FALSE(history.ClearAll());
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// --- history.txt ----------------------------------------------------------------------

// Newest first; a title with a character code page 932 has no code for, and one without
// a title.
const std::string kFixture =
    "2024-05-02T09:30:00Z\thttps://www.example.jp/news?id=7\t今日のニュース 🚀\n"
    "2024-05-01T23:59:59Z\tfile:///home/user/memo.html\t\n"
    "2023-12-31T00:00:00Z\thttp://example.com/\tExample Domain\n";

TEST_F(HistoryTest, TheFileReadsAndWritesBackByteForByte) {
  testsupport::WriteFile(Path(), kFixture);
  EXPECT_EQ(history.Load(), HistoryOrigin::kRead);
  ASSERT_EQ(history.Entries().size(), 3u);
  // The rocket has no code in code page 932, so it is kept as the reference &#128640;.
  EXPECT_EQ(history.Entries()[0].title, text::J("今日のニュース ") + "&#128640;");
  EXPECT_EQ(history.Entries()[1].title, "");
  // The third line's time, read as seconds since 1970 in UTC.
  EXPECT_EQ(history.Entries()[2].visited, 1703980800);

  // Revisiting example.com moves it to the top with the fixture clock's time. Index 1 is then the
  // news page, which is removed, so the file holds two lines.
  history.PageShown("http://example.com/", "Example Domain");
  history.Remove(1);
  ASSERT_TRUE(history.Flush());
  const std::vector<std::string> lines = {"2023-11-14T22:13:20Z\thttp://example.com/\tExample Domain\n",
                                          "2024-05-01T23:59:59Z\tfile:///home/user/memo.html\t\n"};
  EXPECT_EQ(testsupport::ReadFile(Path()), lines[0] + lines[1]);

  // The same entries in memory render the fixture unchanged.
  bool damaged = true;
  // Parsing and rendering the fixture reproduces every byte, and no line counts as damaged.
  EXPECT_EQ(RenderHistory(ParseHistory(kFixture, damaged)), kFixture);
  EXPECT_FALSE(damaged);
}

TEST_F(HistoryTest, AMissingFileIsAnEmptyHistoryAndNothingIsWrittenBeforeTheLoad) {
  // Before Load, the change is kept in memory, but Flush writes nothing and creates no file.
  history.PageShown("http://a.example/", "A");
  EXPECT_FALSE(history.Flush());
  EXPECT_FALSE(testsupport::FileExists(Path()));
  EXPECT_EQ(history.Load(), HistoryOrigin::kMissing);
  EXPECT_TRUE(history.Entries().empty());
}

struct DamageCase {
  const char* name;
  const char* line;
};

class HistoryDamageTest : public HistoryTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HistoryDamageTest, ADamagedFileIsSetAsideAndItsGoodLinesKept) {
  const std::string good = "2024-05-02T09:30:00Z\thttp://good.example/\tGood\n";
  // One bad line between two good ones.
  const std::string bytes = good + GetParam().line + "\n" + "2024-05-01T09:30:00Z\thttp://also.example/\tAlso\n";
  testsupport::WriteFile(Path(), bytes);
  std::string copy;
  // The damaged file is copied aside under a name containing history.txt.damaged-, and its path is
  // returned through `copy`. The good lines are kept in their order.
  EXPECT_EQ(history.Load(&copy), HistoryOrigin::kDamaged);
  EXPECT_EQ(Addresses(history), (std::vector<std::string>{"http://good.example/", "http://also.example/"}));
  ASSERT_FALSE(copy.empty());
  EXPECT_NE(copy.find("history.txt.damaged-"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(copy), bytes);
  // With the user's bytes safe, the next save writes a clean file.
  history.PageShown("http://new.example/", "New");
  ASSERT_TRUE(history.Flush());
  bool damaged = true;
  // The rewritten file holds the two kept entries and the new one, and it parses without damage.
  EXPECT_EQ(ParseHistory(testsupport::ReadFile(Path()), damaged).size(), 3u);
  EXPECT_FALSE(damaged);
}

INSTANTIATE_TEST_SUITE_P(Lines, HistoryDamageTest,
                         ::testing::Values(DamageCase{"NoTitleField", "2024-05-01T00:00:00Z\thttp://x.example/"},
                                           DamageCase{"ExtraField", "2024-05-01T00:00:00Z\thttp://x.example/\tX\tY"},
                                           DamageCase{"TimeWithoutZone", "2024-05-01T00:00:00\thttp://x.example/\tX"},
                                           DamageCase{"ImpossibleDate", "2024-02-30T00:00:00Z\thttp://x.example/\tX"},
                                           DamageCase{"NotUtf8", "2024-05-01T00:00:00Z\thttp://x.example/\t\x82\xa0"},
                                           DamageCase{"ProgramPage", "2024-05-01T00:00:00Z\tplover://page/summary\tX"},
                                           DamageCase{"Binary", "\x01\x02\x03"}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, AFileThatCannotBeReadIsNeverReplaced) {
  // A folder where the file should be: it cannot be read as one.
  ASSERT_TRUE(platform::CreateFolders(Path()));
  EXPECT_EQ(history.Load(), HistoryOrigin::kUnreadable);
  history.PageShown("http://a.example/", "A");
  // After kUnreadable, Flush refuses to write. The folder stays in place, and no file, not even a
  // damaged copy, appears beside it.
  EXPECT_FALSE(history.Flush());
  EXPECT_TRUE(platform::FolderExists(Path()));
  EXPECT_EQ(platform::ListFiles(dir.Path()), std::vector<std::string>{});
}

TEST_F(HistoryTest, AChangeIsWrittenAShortTimeAfterItsFirstChangeAndAtTheEnd) {
  history.Load();
  history.PageShown("http://a.example/", "A");
  // One millisecond short of the delay, counted from the first change, nothing is on disk yet.
  loop.Advance(BrowsingHistory::kSaveDelayMs - 1);
  EXPECT_FALSE(testsupport::FileExists(Path()));
  // A later change does not put the write off.
  history.PageShown("http://b.example/", "B");
  // The write happens at the first change's deadline and holds both entries, so the later change
  // did not restart the delay.
  loop.Advance(1);
  bool damaged = false;
  EXPECT_EQ(ParseHistory(testsupport::ReadFile(Path()), damaged).size(), 2u);
  EXPECT_FALSE(history.SavePending());

  history.Remove(0);
  // Remove starts a new pending save.
  EXPECT_TRUE(history.SavePending());
  {
    // The history goes (the window closes) before its timer fired: the change is written.
    BrowsingHistory other{BrowsingHistoryServices{loop, dialogs, opener, dir.Path(), [this] { return clock; }}};
    other.Load();
    // Leaving the block destroys `other` before its timer fires. The empty file read afterwards
    // shows the pending change was written.
    other.Clear();
  }
  EXPECT_TRUE(ParseHistory(testsupport::ReadFile(Path()), damaged).empty());
}

// --- Fed by the tabs -------------------------------------------------------------------

class TabsHistoryTest : public TabsFixture {
 protected:
  TabsHistoryTest() {
    // Loaded before the tabs get it, since changes made before Load are not written.
    history.Load();
    tabs.SetHistory(&history);
  }
  RecordingOpener opener;
  // The clock is fixed at 0, because this test checks order and titles, not times.
  BrowsingHistory history{BrowsingHistoryServices{loop, dialogs, opener, dir.Path(), [] { return std::time_t{0}; }}};
};

TEST_F(TabsHistoryTest, TheTabsPagesGoToTheHistoryButNotTheProgramsOwn) {
  // Only views[1] navigates here. The title given to views[0] reaches no entry.
  const std::vector<ViewId> views = StartWith({"http://a.example/"});
  tabs.TitleChanged(views[1], "A");
  Follow(views[1], "http://b.example/page");
  tabs.TitleChanged(views[1], "B");
  // The blank page is shown in the tab but not kept.
  Follow(views[1], "about:blank");
  tabs.TitleChanged(views[0], "summary title");
  // Returning to a moves it to the top, while B stays second with its title.
  Follow(views[1], "http://a.example/");
  ASSERT_EQ(Addresses(history), (std::vector<std::string>{"http://a.example/", "http://b.example/page"}));
  EXPECT_EQ(history.Entries()[1].title, "B");
  // A title change in the tab reaches the entry at the top.
  tabs.TitleChanged(views[1], "A again");
  EXPECT_EQ(history.Entries()[0].title, "A again");
}

}  // namespace
}  // namespace shell::testing
