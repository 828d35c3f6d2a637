// SPDX-License-Identifier: MIT
// plover.cst and plover.query: read and written byte for byte, the built-in lists, the
// overrides, and what happens to a file that cannot be read or looks damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "settings/CustomLists.h"
#include "settings/ToolRecord.h"
#include "support/TempDir.h"
#include "support/TrailChars.h"
#include "text/Literal.h"

namespace settings {
namespace {

using text::J;

std::string Fixture(const std::string& name) {
  return platform::ReadWholeFile(std::string(PLOVER_TEST_DATA) + name).value_or("<missing fixture>");
}

TEST(CustomListsFileTest, AFileInTheProgramsOwnFormIsWrittenBackByteForByte) {
  const std::string bytes = Fixture("canonical.cst");
  CustomLists lists;
  ParseCustomLists(bytes, lists);
  EXPECT_EQ(lists.SearchEngineIndex, 3);
  EXPECT_EQ(lists.SearchHistory, (std::vector<std::string>{J("東京 \"天気\""), "plover"}));
  // A record that sets only Param and Ext keeps its empty first two fields.
  ASSERT_EQ(lists.LinkButtons.size(), 2u);
  EXPECT_EQ(lists.LinkButtons[0], "||http://example.jp/?u=$AUTO_LINK$||NEW");
  EXPECT_EQ(lists.LinkButtons[1], J("辞書|/usr/bin/dict|\"$ITEM_TITLE$\" -x|||3|辞書を引きます"));
  EXPECT_EQ(lists.SearchEngines,
            (std::vector<std::string>{J("検索(テスト)||http://127.0.0.1/s?q=$TOOL_KEYWORD$|EUC-JP"), J("-▼区切り")}));
  EXPECT_EQ(RenderCustomLists(lists), bytes);
}

TEST(CustomListsFileTest, AHandEditedFileIsReadByTheLinesRules) {
  CustomLists lists;
  ParseCustomLists(Fixture("hand-edited.cst"), lists);
  // The leading digits of the index; "item" is not "ITEM"; values are trimmed.
  EXPECT_EQ(lists.SearchEngineIndex, 12);
  EXPECT_EQ(lists.SearchHistory, (std::vector<std::string>{J("前後の空白")}));
  // Field names in any letter case, the later one winning; a record without a known key
  // and a record of another section are dropped.
  EXPECT_EQ(lists.LinkButtons, (std::vector<std::string>{J("二|||||||left=10")}));
  // The end of the file ends the last record, which had no closing "*".
  EXPECT_EQ(lists.SearchEngines, (std::vector<std::string>{"Z|||UTF-8"}));

  // Written back in the program's own form, it reads as the same lists.
  CustomLists again;
  ParseCustomLists(RenderCustomLists(lists), again);
  EXPECT_EQ(again.LinkButtons, lists.LinkButtons);
  EXPECT_EQ(again.SearchEngines, lists.SearchEngines);
  EXPECT_EQ(again.SearchHistory, lists.SearchHistory);
  EXPECT_EQ(again.SearchEngineIndex, lists.SearchEngineIndex);
}

// A record whose values are all empty once trimmed names nothing and is not written back;
// it is not read either, so the lists read and the lists written are the same. Any other
// record reads back with as many fields as it had.
TEST(CustomListsFileTest, RecordsReadBackWithTheirFieldsAndEmptyOnesNotAtAll) {
  const std::string text = J("[リンクボタン]\r\n*\r\nName=\r\nEncode=  \r\n*\r\nExt=\t\r\n*\r\nName=A\r\n*\r\n");
  CustomLists lists;
  ParseCustomLists(text, lists);
  EXPECT_EQ(lists.LinkButtons, std::vector<std::string>{"A"});
  // A value that is only a control character survives the split of its record but not the
  // trimming when the file is read again: the second reading drops nothing more.
  lists.LinkButtons = {std::string("|||||\0|", 7)};
  CustomLists written;
  ParseCustomLists(RenderCustomLists(lists), written);
  EXPECT_TRUE(written.LinkButtons.empty());
  CustomLists again;
  ParseCustomLists(RenderCustomLists(written), again);
  EXPECT_EQ(again.LinkButtons, written.LinkButtons);

  // A record that ends in an empty field keeps it: its text names it in plover.query.
  lists.LinkButtons = {"A||B|"};
  ParseCustomLists(RenderCustomLists(lists), again);
  EXPECT_EQ(again.LinkButtons, lists.LinkButtons);
}

TEST(CustomListsFileTest, TheWriterKeepsTwentyNonBlankHistoryEntriesAndWritesEmptyListsWhole) {
  CustomLists lists;
  for (int i = 0; i < 25; ++i) lists.SearchHistory.push_back(i == 1 ? J("　 ") : "w" + std::to_string(i));
  const std::string bytes = RenderCustomLists(lists);
  CustomLists read;
  ParseCustomLists(bytes, read);
  ASSERT_EQ(read.SearchHistory.size(), 19u);  // the first 20, less the blank one
  EXPECT_EQ(read.SearchHistory.back(), "w19");
  EXPECT_NE(bytes.find(J("[リンクボタン]\r\n*\r\n\r\n[検索エンジン]\r\n*\r\n\r\n")), std::string::npos);
}

TEST(CustomListsFileTest, EmptyListSectionsLeaveTheBuiltInListsInForce) {
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.cst";
  ASSERT_TRUE(platform::WriteFileDurably(path, J("[リンクボタン]\r\n[検索エンジン]\r\n*\r\n*\r\n")));
  CustomLists lists;
  EXPECT_EQ(ReadCustomLists(path, lists, 0), CustomListsOrigin::kRead);
  EXPECT_TRUE(lists.LinkButtons.empty());
  LoadSearchEngines(lists, folder.Path() + "plover.query");
  EXPECT_EQ(lists.LinkButtons, BuiltInLinkButtons());
  EXPECT_EQ(lists.SearchEngines.size(), 44u);
  // The built-in record "英日" opens an address: its Prog is empty.
  const ToolRecord first = ToolRecord::Parse(lists.LinkButtons[0]);
  EXPECT_EQ(first.Name(), J("英日"));
  EXPECT_TRUE(first.Prog().empty());
  EXPECT_EQ(first.Ext(), "NEW");
  EXPECT_EQ(first.IconIndex(), 1);
}

TEST(CustomListsFileTest, AMissingFileIsLoadedEmptyAndWrittenWhole) {
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.cst";
  CustomLists lists;
  EXPECT_FALSE(WriteCustomLists(path, lists));  // not loaded yet: nothing is written
  EXPECT_FALSE(platform::NameExists(path));
  EXPECT_EQ(ReadCustomLists(path, lists, 0), CustomListsOrigin::kMissing);
  EXPECT_TRUE(lists.CustomListsLoaded);
  LoadSearchEngines(lists, folder.Path() + "plover.query");
  ASSERT_TRUE(WriteCustomLists(path, lists));
  CustomLists again;
  EXPECT_EQ(ReadCustomLists(path, again, 0), CustomListsOrigin::kRead);
  EXPECT_EQ(again.SearchEngines, lists.SearchEngines);
  EXPECT_EQ(again.LinkButtons, lists.LinkButtons);
}

TEST(CustomListsFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  // Root reads any file: a folder of that name stands for a file that cannot be read.
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.cst";
  std::filesystem::create_directory(path);
  CustomLists lists;
  EXPECT_EQ(ReadCustomLists(path, lists, 0), CustomListsOrigin::kUnreadable);
  EXPECT_TRUE(lists.KeepFile);
  LoadSearchEngines(lists, folder.Path() + "plover.query");
  EXPECT_FALSE(WriteCustomLists(path, lists));
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(CustomListsFileTest, ADamagedFileIsSetAsideBeforeItIsReplaced) {
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.cst";
  const std::string damaged = J("[リンクボタン]\r\n*\r\nName=半分\r\n") + std::string("\0\0\0\0", 4);
  ASSERT_TRUE(platform::WriteFileDurably(path, damaged));
  CustomLists lists;
  std::string copy;
  EXPECT_EQ(ReadCustomLists(path, lists, 86400, &copy), CustomListsOrigin::kDamaged);
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(platform::ReadWholeFile(copy), damaged);
  // What could be read is used; the file may be replaced now that its bytes are safe.
  EXPECT_EQ(lists.LinkButtons, (std::vector<std::string>{J("半分")}));
  EXPECT_TRUE(WriteCustomLists(path, lists));
}

// A plover.cst whose every field, history entry and record holds a character whose second
// byte is an ASCII byte the program searches for ("|" between the fields of a record,
// "[" and "]" of the sections, "\\" of paths, the letters of the keys).
class CustomListsCharacterTest : public ::testing::TestWithParam<testsupport::TrailChar> {
 protected:
  std::string Char() const { return J(GetParam().utf8); }

  // A record in the program's own form with every field holding the character.
  std::string RecordLines(const std::string& prefix) const {
    std::string lines = "*\r\n";
    for (std::string_view key : kToolFieldNames) {
      lines.append(key).append("=").append(prefix).append(Char()).append(J("ポ翻")).append(Char()).append("\r\n");
    }
    return lines;
  }

  std::string File() const {
    return J("[環境]\r\nインデックス=1\r\n\r\n[キーワード]\r\nITEM=") + Char() + J("検索") + Char() + J("\r\nITEM=") +
           Char() + J("\r\n\r\n[リンクボタン]\r\n") + RecordLines("L") + J("*\r\n\r\n[検索エンジン]\r\n") +
           RecordLines("E") + RecordLines("") + "*\r\n\r\n";
  }
};

TEST_P(CustomListsCharacterTest, EveryFieldRoundTripsByteForByte) {
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.cst";
  const std::string bytes = File();
  testsupport::WriteFile(path, bytes);
  CustomLists lists;
  ASSERT_EQ(ReadCustomLists(path, lists, 0), CustomListsOrigin::kRead);
  EXPECT_EQ(lists.SearchHistory, (std::vector<std::string>{Char() + J("検索") + Char(), Char()}));
  ASSERT_EQ(lists.LinkButtons.size(), 1u);
  ASSERT_EQ(lists.SearchEngines.size(), 2u);
  const ToolRecord button = ToolRecord::Parse(lists.LinkButtons[0]);
  ASSERT_EQ(button.Fields.size(), kToolFieldNames.size());
  for (const std::string& field : button.Fields) EXPECT_EQ(field, "L" + Char() + J("ポ翻") + Char());
  EXPECT_EQ(ToolRecord::Parse(lists.SearchEngines[1]).Hint(), Char() + J("ポ翻") + Char());
  ASSERT_TRUE(WriteCustomLists(path, lists));
  EXPECT_EQ(testsupport::ReadFile(path), bytes);
}

TEST_P(CustomListsCharacterTest, TheSearchHistoryTellsCharactersApartThatDifferOnlyInTheirSecondByte) {
  // Upper-casing the second byte of "ア" (0x83 0x41) would make it "ヂ" (0x83 0x61): the
  // history compares ASCII letters without regard to case, never the halves of a character.
  std::vector<std::string> history = {Char() + "abc", J("ヂ"), "x"};
  AddSearchHistory(history, Char() + "ABC");
  EXPECT_EQ(history, (std::vector<std::string>{Char() + "ABC", J("ヂ"), "x"}));
  AddSearchHistory(history, J("ア"));
  EXPECT_EQ(history.size(), 4u);
  EXPECT_EQ(history[2], J("ヂ"));
}

TEST_P(CustomListsCharacterTest, AQueryOverrideReplacesTheEngineItNames) {
  testsupport::TempDir folder;
  const std::string engine = Char() + J("検索") + "||http://127.0.0.1/" + Char() + "?q=$TOOL_KEYWORD$|SHIFT-JIS";
  const std::string replacement = Char() + J("翻訳") + Char() + "||http://127.0.0.1/?q=$TOOL_KEYWORD$|UTF-8";
  testsupport::WriteFile(folder.Path() + "plover.query", engine + "\t" + replacement + "\r\n" + Char() + "\t\r\n");
  CustomLists lists;
  lists.SearchEngines = {Char(), engine, "-"};
  LoadSearchEngines(lists, folder.Path() + "plover.query");
  EXPECT_EQ(lists.SearchEngines, (std::vector<std::string>{replacement, "-"}));
  EXPECT_EQ(ToolRecord::Parse(lists.SearchEngines[0]).Name(), Char() + J("翻訳") + Char());
}

INSTANTIATE_TEST_SUITE_P(Characters, CustomListsCharacterTest, ::testing::ValuesIn(testsupport::kTrailChars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomListsFileTest, ASectionLineEndingInHalfACharacterIsNoSection) {
  // "ゾ" is 0x83 0x5D: a line "[ゾ" has no closing bracket, so it does not end the engines.
  CustomLists lists;
  const std::string bytes = J("[検索エンジン]\r\n[ゾ\r\n*\r\nName=x\r\n*\r\n");
  ParseCustomLists(bytes, lists);
  EXPECT_EQ(lists.SearchEngines, (std::vector<std::string>{"x"}));
  EXPECT_TRUE(CustomListsBytesLookDamaged(J("[環境ゾ\r\n")));
}

TEST(CustomListsFileTest, TheBuiltInListsShowTheirHintsAndNamesWhole) {
  // "Excite英日ページ翻訳を実行します": "翻" ends in the byte of "|".
  const std::vector<std::string> buttons = BuiltInLinkButtons();
  ASSERT_EQ(buttons.size(), 2u);
  const ToolRecord english = ToolRecord::Parse(buttons[0]);
  EXPECT_EQ(english.Fields.size(), 7u);
  EXPECT_EQ(english.Hint(), J("Excite英日ページ翻訳を実行します"));
  EXPECT_EQ(english.Name(), J("英日"));
  EXPECT_EQ(ToolRecord::Parse(buttons[1]).Hint(), J("Excite日英ページ翻訳を実行します"));
  for (const std::string& engine : BuiltInSearchEngines()) {
    const ToolRecord record = ToolRecord::Parse(engine);
    EXPECT_EQ(record.Text(), engine);
    if (record.IsSeparator()) {
      EXPECT_EQ(record.Fields.size(), 1u) << engine;
    } else {
      EXPECT_TRUE(record.Param().starts_with("http://")) << engine;
      EXPECT_GE(record.Fields.size(), 4u) << engine;
    }
  }
  // Written out and read back, the built-in lists are the same lists.
  CustomLists lists;
  lists.LinkButtons = buttons;
  lists.SearchEngines = BuiltInSearchEngines();
  CustomLists again;
  ParseCustomLists(RenderCustomLists(lists), again);
  EXPECT_EQ(again.LinkButtons, lists.LinkButtons);
  EXPECT_EQ(again.SearchEngines, lists.SearchEngines);
}

struct LookCase {
  const char* name;
  std::string bytes;
  bool damaged;
};

class CustomListsLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(CustomListsLookTest, TellsACustomListsFileFromOtherBytes) {
  EXPECT_EQ(CustomListsBytesLookDamaged(GetParam().bytes), GetParam().damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, CustomListsLookTest,
                         ::testing::Values(LookCase{"Empty", "", true},
                                           LookCase{"NoSectionOfItsOwn", "[Ev_Main]\r\nA=1\r\n", true},
                                           LookCase{"Binary", J("[環境]\r\n") + std::string(1, '\0'), true},
                                           LookCase{"OneSection", J("/ c\r\n[キーワード]\r\nITEM=a\r\n"), false},
                                           LookCase{"LineFeedsOnly", J("[検索エンジン]\n*\nName=x\n*\n"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QueryOverridesTest, ReplaceOrRemoveExactlyTheEntriesTheyName) {
  std::vector<std::string> engines = BuiltInSearchEngines();
  const std::vector<QueryOverride> overrides = ParseQueryOverrides(Fixture("plover.query"));
  ASSERT_EQ(overrides.size(), 4u);
  ApplyQueryOverrides(engines, overrides);
  // The first Google entry and all four plain separators "-" are gone; the YouTube entry
  // is replaced; the line that matches nothing changes nothing.
  EXPECT_EQ(engines.size(), 44u - 5u);
  EXPECT_EQ(ToolRecord::Parse(engines[0]).Name(), J("Google(ウェブ)"));
  EXPECT_EQ(std::count(engines.begin(), engines.end(), "-"), 0);
  EXPECT_NE(std::find(engines.begin(), engines.end(), J("YouTube(動画)||http://127.0.0.1/v?q=$TOOL_KEYWORD$|UTF-8")),
            engines.end());
}

TEST(QueryOverridesTest, OnlyTheFirstTwentyLinesCount) {
  std::string bytes;
  for (int i = 0; i < 25; ++i) bytes += "e" + std::to_string(i) + "\t\r\n";
  const std::vector<QueryOverride> overrides = ParseQueryOverrides(bytes);
  ASSERT_EQ(overrides.size(), 20u);
  EXPECT_EQ(overrides.back().first, "e19");
}

TEST(EngineBoxTest, ShapeAndSelection) {
  EXPECT_EQ(EngineBoxShapeFor(44).Columns, 2u);
  EXPECT_EQ(EngineBoxShapeFor(44).Rows, 22u);
  EXPECT_EQ(EngineBoxShapeFor(25).Columns, 1u);
  EXPECT_EQ(EngineBoxShapeFor(25).Rows, 25u);
  EXPECT_EQ(EngineBoxShapeFor(51).Columns, 3u);
  EXPECT_EQ(EngineBoxShapeFor(51).Rows, 17u);
  EXPECT_EQ(EngineSelection(99, 44), 43);
  EXPECT_EQ(EngineSelection(-1, 44), 0);
  EXPECT_EQ(EngineSelection(3, 0), -1);
}

TEST(SearchHistoryTest, TheSameTextInAnotherCaseMovesToTheTopInItsNewSpelling) {
  std::vector<std::string> history = {"alpha", "Plover", "beta"};
  AddSearchHistory(history, "PLOVER");
  EXPECT_EQ(history, (std::vector<std::string>{"PLOVER", "alpha", "beta"}));
  AddSearchHistory(history, J("千鳥"));
  EXPECT_EQ(history.front(), J("千鳥"));
  EXPECT_EQ(history.size(), 4u);
}

TEST(ToolRecordTest, FieldsAreSplitAtBarsUpToTen) {
  const ToolRecord record = ToolRecord::Parse("a|b|c|d|e|12x|g|h|i|j|k|l");
  EXPECT_EQ(record.Fields.size(), kToolFieldsMax);
  EXPECT_EQ(record.Fields.back(), "j");
  EXPECT_EQ(record.IconIndex(), 12);
  EXPECT_EQ(ToolRecord::Parse("-").IsSeparator(), true);
  EXPECT_EQ(ToolRecord::Parse("x").Param(), "");
  EXPECT_EQ(EncodingOf("shift-jis"), ToolEncoding::kShiftJis);
  EXPECT_EQ(EncodingOf("utf8"), ToolEncoding::kAsIs);
  EXPECT_EQ(TargetOf("ie"), ToolTarget::kSeparateWindow);
  EXPECT_EQ(TargetOf("Add"), ToolTarget::kAddChannel);
  EXPECT_EQ(TargetOf(""), ToolTarget::kCurrentView);
}

}  // namespace
}  // namespace settings
