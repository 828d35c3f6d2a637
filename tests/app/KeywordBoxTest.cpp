// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "app/main/KeywordBox.h"
#include "present/HeadlineColumns.h"
#include "present/HeadlineFixture.h"
#include "text/Literal.h"

namespace app {
namespace {

using text::J;

// The fixture's items give three titles. Two contain "apple" in some case, and only "Apple pie" is
// unread, so the unread filter alone shows one row while a keyword can show both matches.
class KeywordBoxTest : public present::testing::HeadlineFixture {
 protected:
  KeywordBoxTest() {
    settings.MidokuOnly = present::kReadFilterUnread;
    Add(chanA, "Apple pie");
    Add(chanA, "Banana", store::ItemState::kRead);
    Add(chanB, "apple tart", store::ItemState::kRead);
    // Selecting the group lists items of both channels, as the titles checked below show.
    list.SelectNode(group);
    box.SetChanged([this] { ++changes; });
  }

  KeywordBox box{settings, headlines};
  int changes = 0;
};

TEST_F(KeywordBoxTest, EnterAppliesTheFilterAndKeepsOneHistoryEntryPerSpelling) {
  ASSERT_EQ(list.RowCount(), 1u);  // the read-state filter hides the read items
  box.TextEdited("apple");
  // Enter with either flag set neither filters nor records history, as the next two checks show;
  // only a plain Enter applies the keyword.
  box.EnterPressed(true, false);
  box.EnterPressed(false, true);
  EXPECT_FALSE(box.FilterOn());
  EXPECT_TRUE(box.History().empty());
  box.EnterPressed(false, false);
  EXPECT_TRUE(box.FilterOn());
  // A keyword shows every match whatever its read state.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Apple pie", "apple tart"}));
  box.TextEdited("pie");
  box.EnterPressed(false, false);
  // "APPLE" counts as the same keyword as "apple", so it replaces that entry instead of adding a
  // third, and stands first as the newest.
  box.TextEdited("APPLE");
  box.EnterPressed(false, false);
  EXPECT_EQ(box.History(), (std::vector<std::string>{"APPLE", "pie"}));
  EXPECT_GT(changes, 0);
}

TEST_F(KeywordBoxTest, DoubleByteCharactersAreNotFoldedAsLetters) {
  // Two characters whose trail bytes are "A" and "a".
  EXPECT_FALSE(SameKeyword("\x89\x41", "\x89\x61"));
  EXPECT_TRUE(SameKeyword(J("ニュースRss"), J("ニュースrSS")));
  // These two spellings are different keywords, so each one gets its own history entry.
  box.TextEdited("\x89\x41");
  box.Apply();
  box.TextEdited("\x89\x61");
  box.Apply();
  EXPECT_EQ(box.History().size(), 2u);
}

TEST_F(KeywordBoxTest, HistoryHoldsTheNewestTwenty) {
  // After 25 entries, newest first, the oldest five (word0 to word4) have dropped out.
  for (int i = 0; i < 25; ++i) {
    box.TextEdited("word" + std::to_string(i));
    box.Apply();
  }
  ASSERT_EQ(box.History().size(), 20u);
  EXPECT_EQ(box.History().front(), "word24");
  EXPECT_EQ(box.History().back(), "word5");
  // An empty box changes no history.
  box.TextEdited("");
  box.Apply();
  EXPECT_EQ(box.History().size(), 20u);
}

TEST_F(KeywordBoxTest, PickingAnEntryAndTogglingRedisplay) {
  settings.Keyword[0] = "tart";
  settings.Keyword[1] = "pie";
  settings.Keyword[2] = "stale";
  // KeywordMax limits loading to the first two slots, so "stale" never enters the history.
  settings.KeywordMax = 2;
  box.LoadHistory();
  ASSERT_EQ(box.History(), (std::vector<std::string>{"tart", "pie"}));
  // Picking entry 1 ("pie") sets the text, applies the filter and moves the entry to the front.
  box.HistoryPicked(1);
  EXPECT_EQ(box.Text(), "pie");
  EXPECT_TRUE(box.FilterOn());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Apple pie"}));
  EXPECT_EQ(box.History().front(), "pie");
  box.Toggle();
  EXPECT_FALSE(box.FilterOn());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Apple pie"}));  // unread only again
  // Editing the text while the filter is off and then toggling applies the new text: only the read
  // "apple tart" matches.
  box.TextEdited("tart");
  box.Toggle();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"apple tart"}));
}

TEST_F(KeywordBoxTest, ResetEmptiesEveryHistoryOnYesOnly) {
  box.TextEdited("pie");
  box.Apply();
  settings.Keyword[0] = "pie";
  settings.KeywordMax = 1;
  int addressCleared = 0;
  int webCleared = 0;
  auto clearAddress = [&] { ++addressCleared; };
  auto clearWeb = [&] { ++webCleared; };
  // The first answer is no: nothing is cleared, and AddressMax keeps its earlier value of 3.
  dialogs.Answer(false);
  EXPECT_FALSE(box.ResetHistories(dialogs, clearAddress, clearWeb));
  EXPECT_EQ(box.History().size(), 1u);
  EXPECT_EQ(settings.AddressMax, 3);
  dialogs.Answer(true);
  EXPECT_TRUE(box.ResetHistories(dialogs, clearAddress, clearWeb));
  EXPECT_TRUE(box.History().empty());
  EXPECT_EQ(settings.KeywordMax, 0);
  EXPECT_EQ(settings.AddressMax, 0);
  EXPECT_TRUE(settings.Address[0].empty());
  EXPECT_EQ(addressCleared, 1);
  EXPECT_EQ(webCleared, 1);
  // Each call shows one question, so the yes answer went to the second one.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].kind, "yescancel");
  EXPECT_EQ(dialogs.shown[1].text, "アドレス/検索バーの履歴をリセットしますか？");
  EXPECT_EQ(dialogs.shown[1].type, platform::MessageType::kConfirmation);
}

}  // namespace
}  // namespace app
