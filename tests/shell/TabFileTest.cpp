// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TabsFixture.h"
#include "shell/tabs/BrowsingHistory.h"
#include "shell/tabs/private/TabFile.h"
#include "support/TrailChars.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

class TabFileTest : public TabsFixture {
 protected:
  // The tab file the tabs save and restore, kept in the fixture's temporary directory so each test
  // starts without one.
  std::string TabFile() const { return dir / "plover.tab"; }

  // The tabs of the next start: a list of its own, its start page shown, then the
  // restore, with every navigation carried out.
  struct NextRun {
    // A view of its own, so the next run's tab row and navigations stay apart from the first
    // run's.
    FakeTabsView view;
    std::unique_ptr<BrowserTabs> tabs;
    // How many of this view's recorded navigations Settle has already played.
    size_t settled = 0;
  };
  // Start comes first so the summary tab holds position 0 and restored tabs follow it. Without a
  // start page the restored tabs begin at 0. Settle then lets the restored navigations land so
  // Shown can read them.
  void RestoreIntoNextRun(NextRun& run, bool withStartPage = true) {
    run.tabs = std::make_unique<BrowserTabs>(Services(run.view));
    if (withStartPage) run.tabs->Start();
    run.tabs->RestoreTabs();
    Settle(*run.tabs, run.view, run.settled);
  }
  // Reads the address the fake view holds for that tab, which only a settled navigation puts
  // there.
  std::string Shown(const NextRun& run, size_t index) const { return run.view.Location(run.tabs->TabAt(index).view); }
};

TEST_F(TabFileTest, RoundTripKeepsSitesLocksAndOrder) {
  // RestoreTab 2 keeps every tab that shows a site, locked or not.
  settings.RestoreTab = 2;
  const std::string japanese = text::J("http://例.jp/検索?q=日本語");
  const std::vector<ViewId> views = StartWith({"http://a.example/", japanese, "http://pending.example/"});
  tabs.ToggleTabLock(1);
  // A tab with a load still pending is left out of the file.
  tabs.SetPendingLoads(views[3], 1);
  tabs.OpenTab("");  // has shown nothing yet
  tabs.SaveTabs();
  // One line per kept tab: the lock flag, a tab character, the address, then CRLF. The summary
  // tab, the pending tab and the blank tab are not written.
  EXPECT_EQ(testsupport::ReadFile(TabFile()), "1\thttp://a.example/\r\n0\t" + japanese + "\r\n");

  // The restore runs under a behaviour other than the default. The next check shows that restoring
  // still writes nothing into the settings.
  settings.TabLock = settings::TabBehaviour::kNewWithFocus;
  const settings::Settings before = settings;
  NextRun run;
  RestoreIntoNextRun(run);
  EXPECT_EQ(settings, before);
  ASSERT_EQ(run.tabs->TabCount(), 3u);
  EXPECT_EQ(run.tabs->ActiveIndex(), 0);
  EXPECT_EQ(Shown(run, 0), kSummary);
  EXPECT_EQ(Shown(run, 1), "http://a.example/");
  EXPECT_EQ(Shown(run, 2), japanese);
  EXPECT_TRUE(run.tabs->TabAt(1).Locked);
  EXPECT_FALSE(run.tabs->TabAt(2).Locked);
  EXPECT_TRUE(run.view.row[1].locked);
  // The fake engine sends no title, so the unlocked restored tab keeps the caption the restore
  // gave it.
  EXPECT_EQ(run.view.row[2].caption, text::J("読み込み中..."));
  EXPECT_TRUE(run.view.rowVisible);
}

TEST_F(TabFileTest, RestoreTabOneKeepsOnlyLockedTabsAndLocksThemAgain) {
  // RestoreTab 1 writes locked tabs only.
  settings.RestoreTab = 1;
  StartWith({"http://a.example/", "http://b.example/", "http://c.example/"});
  tabs.ToggleTabLock(2);
  tabs.ToggleTabLock(0);  // the summary tab is locked but shows no site
  tabs.SaveTabs();
  // Only the locked site tab is written. The locked summary tab shows no site and is left out.
  EXPECT_EQ(testsupport::ReadFile(TabFile()), "1\thttp://b.example/\r\n");
  NextRun run;
  RestoreIntoNextRun(run);
  // The start page plus the one restored tab.
  ASSERT_EQ(run.tabs->TabCount(), 2u);
  EXPECT_EQ(Shown(run, 1), "http://b.example/");
  EXPECT_TRUE(run.tabs->TabAt(1).Locked);
}

TEST_F(TabFileTest, NothingToKeepLeavesNoFile) {
  StartWith({"http://a.example/"});
  for (int restoreTab : {0, 1}) {
    SCOPED_TRACE(restoreTab);
    settings.RestoreTab = restoreTab;
    // A stale file is written first, so the check proves SaveTabs removes it rather than merely
    // not writing one.
    testsupport::WriteFile(TabFile(), "0\thttp://stale.example/\r\n");
    tabs.SaveTabs();
    EXPECT_FALSE(testsupport::FileExists(TabFile()));
  }
  // With RestoreTab 0 a file left over is not read either.
  testsupport::WriteFile(TabFile(), "0\thttp://stale.example/\r\n");
  settings.RestoreTab = 0;
  NextRun run;
  RestoreIntoNextRun(run);
  // Only the start page; the leftover file added nothing.
  EXPECT_EQ(run.tabs->TabCount(), 1u);
}

TEST_F(TabFileTest, ATabRestoredAtTheFirstPositionIsNotLocked) {
  settings.RestoreTab = 2;
  // Both lines are marked locked.
  testsupport::WriteFile(TabFile(), "1\thttp://a.example/\r\n1\thttp://b.example/\r\n");
  NextRun run;
  // No start page, so the first restored tab lands at position 0. It comes back unlocked, while
  // the second keeps its lock.
  RestoreIntoNextRun(run, false);
  ASSERT_EQ(run.tabs->TabCount(), 2u);
  EXPECT_FALSE(run.tabs->TabAt(0).Locked);
  EXPECT_TRUE(run.tabs->TabAt(1).Locked);
  EXPECT_EQ(run.tabs->ActiveIndex(), 0);
  EXPECT_EQ(Shown(run, 0), "http://a.example/");
}

// The tab file and the history hold addresses and titles with characters whose second byte
// is an ASCII byte ("ポ" ends in "|", "表" in "\\", "ゾ" in "]"): every byte comes back.
class StoredPagesCharacterTest : public ::testing::TestWithParam<testsupport::TrailChar> {};

TEST_P(StoredPagesCharacterTest, TabsAndHistoryRoundTripByteForByte) {
  const std::string c = text::J(GetParam().utf8);
  const std::vector<SavedTab> tabs = {{true, "http://" + c + ".example.jp/" + c}, {false, "file:///tmp/" + c}};
  // Parsing the formatted bytes must give back the same tabs, and formatting those again must give
  // the same bytes.
  const std::string tabBytes = FormatTabFile(tabs);
  EXPECT_EQ(ParseTabFile(tabBytes), tabs);
  EXPECT_EQ(FormatTabFile(ParseTabFile(tabBytes)), tabBytes);

  const std::vector<HistoryEntry> entries = {{"http://" + c + ".example.jp/" + c, c + text::J("題") + c, 1700000000},
                                             {"http://example.jp/" + c + "/", c, 1600000000}};
  const std::string historyBytes = RenderHistory(entries);
  // Starts true, so the check below proves ParseHistory clears it for intact input.
  bool damaged = true;
  const std::vector<HistoryEntry> read = ParseHistory(historyBytes, damaged);
  EXPECT_FALSE(damaged);
  ASSERT_EQ(read.size(), entries.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].address, entries[i].address);
    EXPECT_EQ(read[i].title, entries[i].title);
    EXPECT_EQ(read[i].visited, entries[i].visited);
  }
  // Rendering what was read reproduces the bytes exactly.
  EXPECT_EQ(RenderHistory(read), historyBytes);
}

// Each case is named after the character's name field.
INSTANTIATE_TEST_SUITE_P(Characters, StoredPagesCharacterTest, ::testing::ValuesIn(testsupport::kTrailChars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TabFileFormatTest, ParseSkipsBrokenLinesAndReadsTheLock) {
  // Traced line by line. A line with no tab is skipped. A blank address after trimming is skipped.
  // Spaces around both fields are trimmed, and a bare LF ends a line. A lock field of "1", "true"
  // or "-1" reads as locked, "x" and "00" as unlocked. Only the first tab splits a line, so later
  // tabs stay in the address. Empty lines are skipped, and the last line needs no line end.
  const std::string content =
      "1\thttp://a/\r\n"
      "no tab here\r\n"
      "0\t   \r\n"
      " true \t http://b/ \n"
      "x\thttp://c/\r\n"
      "-1\thttp://d/\twith tab\r\n"
      "\r\n"
      "00\thttp://e/";
  EXPECT_EQ(ParseTabFile(content), (std::vector<SavedTab>{{true, "http://a/"},
                                                          {true, "http://b/"},
                                                          {false, "http://c/"},
                                                          {true, "http://d/\twith tab"},
                                                          {false, "http://e/"}}));
  // The address holding a CRLF is left out entirely, so it cannot turn into a second entry. The
  // other tabs keep their order.
  EXPECT_EQ(FormatTabFile({{false, "http://a/"}, {true, "http://b/\r\n1\tfile:///etc"}, {true, "http://c/"}}),
            "0\thttp://a/\r\n1\thttp://c/\r\n");
}

}  // namespace
}  // namespace shell::testing
