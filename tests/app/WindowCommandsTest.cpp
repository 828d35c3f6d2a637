// SPDX-License-Identifier: MIT
// The window's commands around the settings: the OPML file commands, the help menu, the
// view state kept or pinned, and the search engines after an update.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/main/HelpCommands.h"
#include "app/session/DataSession.h"
#include "app/session/OpmlCommands.h"
#include "app/settings/SearchEngineReset.h"
#include "app/settings/ViewStateCommands.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "store/ChannelStore.h"
#include "store/TSiteList.h"
#include "support/ManualEventLoop.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace app {
namespace {

using store::TTreeNodeExt;
using testsupport::ReadFile;
using testsupport::WriteFile;
using text::J;

const std::string kSavedMessage =
    "OPMLファイルの保存は終了しました。\r\n\r\n("
    "保存したOPMLファイルはチャンネルリストにドラッグ＆ドロップすることで再利用"
    "できます)";

class CountingSearch : public store::SearchCountControl {
 public:
  void Stop() override { ++stops; }
  void Restart() override { ++restarts; }
  int stops = 0;
  int restarts = 0;
};

class OpmlCommandsTest : public ::testing::Test {
 protected:
  OpmlCommandsTest() {
    store::TChannelTree& tree = store.Tree();
    news = tree.AddChild(tree.RootNode(), J("ニュース"), store::NodeKind::kGroup);
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = "http://example.jp/a.xml";
    list->Site.link = "http://example.jp/";
    channel = tree.AddChild(news, "A & \"B\"", store::NodeKind::kChannel, std::move(list));
    tree.AddChild(news, J("検索"), store::NodeKind::kSearch);
  }

  OpmlCommands Commands() {
    return OpmlCommands(OpmlCommandParts{store, xml, dialogs, search, lock,
                                         [this](TTreeNodeExt* node) { shownNode = node; }, dir.Path()});
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.shown) {
      if (shown.kind == "message") texts.push_back(shown.text);
    }
    return texts;
  }

  testsupport::TempDir dir;
  settings::Settings settings;
  store::ChannelStore store{settings};
  formats::XmlContext xml;
  testsupport::ScriptedDialogs dialogs;
  CountingSearch search;
  testsupport::ManualUiLock lock;
  TTreeNodeExt* news = nullptr;
  TTreeNodeExt* channel = nullptr;
  TTreeNodeExt* shownNode = nullptr;
};

TEST_F(OpmlCommandsTest, SavingWritesTheSelectedGroupAndSaysSo) {
  dialogs.AnswerFile(dir / "list");
  ASSERT_TRUE(Commands().Mn_OpmlWriteClick(news));
  ASSERT_EQ(dialogs.shown.front().kind, "save");
  EXPECT_EQ(dialogs.shown.front().text, "OPMLファイルの保存");
  // The default extension is added; the group's channel stands at four spaces, and the
  // search item is left out with its notice, once.
  const std::string opml = ReadFile(dir / "list.opml");
  EXPECT_NE(opml.find("\r\n    <outline text=\"A &amp; &quot;B&quot;\" title=\"A &amp; &quot;B&quot;\" type=\"rss\" "
                      "version=\"RSS\" htmlUrl=\"http://example.jp/\" xmlUrl=\"http://example.jp/a.xml\"/>\r\n"),
            std::string::npos)
      << opml;
  EXPECT_EQ(opml.find(J("ニュース")), std::string::npos) << "the saved group itself is no outline";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"検索項目は保存されません。(OKで継続します)", kSavedMessage}));
}

TEST_F(OpmlCommandsTest, NothingIsWrittenWithoutAFileOrANodeOfTheUsersTree) {
  dialogs.AnswerFile(std::nullopt);
  EXPECT_FALSE(Commands().Mn_OpmlWriteClick(news));
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Commands().Mn_OpmlWriteClick(nullptr));
  EXPECT_FALSE(Commands().Mn_OpmlWriteClick(store.Tree().EnsureErrorLogNode()));
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(OpmlCommandsTest, AFileThatCannotBeWrittenIsReportedNotPraised) {
  dialogs.AnswerFile(dir / "missing-folder/list.opml");
  EXPECT_FALSE(Commands().Mn_OpmlWriteClick(channel));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].starts_with("OPMLファイルを保存できませんでした。\r\n")) << Messages()[0];
}

TEST(OpmlFileNameTest, TheProposedNameIsTheCaptionMadeSafe) {
  settings::Settings settings;
  store::ChannelStore store{settings};
  store::TChannelTree& tree = store.Tree();
  EXPECT_EQ(OpmlFileNameFor(*tree.RootNode(), *tree.RootNode()), "plover.opml");
  EXPECT_EQ(OpmlFileNameFor(*tree.AddChild(tree.RootNode(), J("技術/開発"), store::NodeKind::kGroup), *tree.RootNode()),
            "技術_開発.opml");
  EXPECT_EQ(OpmlFileNameFor(*tree.AddChild(tree.RootNode(), "..", store::NodeKind::kGroup), *tree.RootNode()),
            "plover...opml");
  EXPECT_EQ(WithOpmlExtension("/tmp/list"), "/tmp/list.opml");
  EXPECT_EQ(WithOpmlExtension("/tmp/list.xml"), "/tmp/list.xml");
  EXPECT_EQ(WithOpmlExtension("/tmp/a.b/list"), "/tmp/a.b/list.opml");
  EXPECT_EQ(WithOpmlExtension("/tmp/.hidden"), "/tmp/.hidden.opml");
}

TEST_F(OpmlCommandsTest, AListIsReadIntoTheSelectedGroupAsStoppedChannels) {
  WriteFile(dir / "in.opml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>購読</title></head><body>"
            "<outline text=\"一\" xmlUrl=\"http://example.jp/1.xml\"/><outline text=\"二\" "
            "xmlUrl=\"http://example.jp/2.xml\"/></body></opml>");
  dialogs.AnswerFile(dir / "in.opml");
  // A selected channel takes the list into its group.
  ASSERT_TRUE(Commands().Mn_OpmlReadClick(channel));
  TTreeNodeExt* group = news->Child(0);
  EXPECT_EQ(group->Caption(), J("購読"));
  ASSERT_EQ(group->ChildCount(), 2u);
  EXPECT_EQ(group->Child(0)->Kind(), store::NodeKind::kStopped);
  EXPECT_EQ(shownNode, group);
  EXPECT_EQ(search.stops, 1);
  EXPECT_EQ(search.restarts, 1);
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"OPMLファイルの読み込みが完了しました ツールバーの[購読]で購読可能です。"}));
}

TEST_F(OpmlCommandsTest, ADocumentThatIsNoListChangesNothingAndSaysWhy) {
  WriteFile(dir / "page.xml", "<?xml version=\"1.0\"?><rss><channel/></rss>");
  dialogs.AnswerFile(dir / "page.xml");
  const size_t before = store.Tree().RootNode()->ChildCount();
  EXPECT_FALSE(Commands().Mn_OpmlReadClick(nullptr));
  EXPECT_EQ(store.Tree().RootNode()->ChildCount(), before);
  EXPECT_EQ(shownNode, nullptr);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OPMLファイルではありません: " + dir.Path() + "page.xml"}));

  lock.locked = true;
  EXPECT_FALSE(Commands().Mn_OpmlReadClick(nullptr));
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
}

TEST(HelpCommandsTest, AboutNamesVersionLicenceAndDataFolder) {
  const std::string text = AboutText("/home/user/.local/share/Plover/");
  EXPECT_NE(text.find(J("バージョン ") + PLOVER_TEST_VERSION), std::string::npos);
  EXPECT_NE(text.find("MIT License"), std::string::npos);
  EXPECT_NE(text.find("/home/user/.local/share/Plover/"), std::string::npos);
}

TEST(HelpCommandsTest, TheKeyboardReferenceIsAPageOfTheDataFolder) {
  testsupport::TempDir dir;
  const std::string system = "plover://page/system/";
  EXPECT_EQ(KeyboardReferenceAddress(dir.Path(), system), std::nullopt);
  EXPECT_EQ(KeyboardReferenceMissingText(dir.Path()),
            J("キーボードの操作一覧が見つかりません。") + "\r\n" + dir.Path() + "system/keyboard.html");
  WriteFile(dir / "system/keyboard.html", "<html></html>");
  EXPECT_EQ(KeyboardReferenceAddress(dir.Path(), system), "plover://page/system/keyboard.html");

  // The program writes the help page from its key tables, over what was there: a page in
  // Japanese for the program's users.
  ASSERT_TRUE(WriteKeyboardReference(dir.Path()));
  const std::string page = testsupport::ReadFile(dir / "system/keyboard.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 40);
  EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
  EXPECT_NE(page.find("<title>キーボードの操作一覧</title>"), std::string::npos);
  EXPECT_NE(
      page.find("<tr><td>F2（Alt+F2 を除き、Ctrl・Alt・Shift を押していても同じ）</td><td>全てのチャンネルを更新</td>"),
      std::string::npos);
  EXPECT_EQ(page.find("plover-cli"), std::string::npos);
  EXPECT_EQ(page.find("src/shell"), std::string::npos);
}

TEST(SearchEngineResetTest, OnlyTheEngineListAndItsChoiceGoBack) {
  const std::string lists =
      J("/ "
        "comment\r\n[環境]\r\nインデックス=5\r\n\r\n[キーワード]\r\nITEM=検索語\r\n\r\n[リンクボタン]\r\n*\r\nName="
        "英日\r\n"
        "Param=http://example.jp/$AUTO_LINK$\r\n*\r\n\r\n[検索エンジン]\r\n*\r\nName=自分の\r\nParam=http://example.jp/"
        "?q=$TOOL_KEYWORD$\r\n*\r\nName=-\r\n*\r\n\r\n");
  EXPECT_EQ(WithBuiltInSearchEngines(lists),
            J("/ comment\r\n[環境]\r\nインデックス=0\r\n\r\n[キーワード]\r\nITEM=検索語\r\n\r\n[リンクボタン]\r\n*\r\n"
              "Name=英日\r\nParam=http://example.jp/$AUTO_LINK$\r\n*\r\n\r\n[検索エンジン]\r\n*\r\n\r\n"));
  // A file without the chosen entry gets one that points at the first.
  EXPECT_EQ(WithBuiltInSearchEngines(J("[環境]\r\n[検索エンジン]\r\n*\r\nName=a\r\n*\r\n")),
            J("[環境]\r\nインデックス=0\r\n[検索エンジン]\r\n*\r\n\r\n"));
  // "ゾ" is 0x83 0x5D: a line "[ゾ" lost its bracket and starts no section of its own.
  EXPECT_EQ(WithBuiltInSearchEngines(J("[検索エンジン]\r\n[ゾ\r\n*\r\nName=a\r\n*\r\n")),
            J("[検索エンジン]\r\n*\r\n\r\n"));
}

TEST(SearchEngineResetTest, TheFileIsRewrittenOnlyWhenThereIsOne) {
  testsupport::TempDir dir;
  EXPECT_TRUE(ResetSearchEngineList(dir.Path()));
  EXPECT_FALSE(testsupport::FileExists(dir / "plover.cst"));
  WriteFile(dir / "plover.cst", J("[環境]\r\nインデックス=3\r\n"));
  EXPECT_TRUE(ResetSearchEngineList(dir.Path()));
  EXPECT_EQ(ReadFile(dir / "plover.cst"), J("[環境]\r\nインデックス=0\r\n"));
}

// "現在の状態を保存" stores the sort and filter state once and keeps it; "ソート/フィルタは
// 自動" stores it at every save again. View mode keeps a state of its own.
TEST(ViewStateCommandsTest, PinnedStateStaysInTheFileUntilItIsAutomaticAgain) {
  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  DataSession session(dir.Path(), loop, dialogs);
  settings::Settings& values = session.Settings();
  auto storedSortNum = [&dir] {
    settings::Settings read;
    settings::SettingsState state;
    settings::LoadSettings(dir / "plover.ini", read, state);
    return read.SortNum;
  };
  values.SortNum = 2;
  ASSERT_TRUE(PinCurrentViewState(session));
  EXPECT_TRUE(values.ViewSetSave);
  EXPECT_TRUE(ViewStatePinned(values));
  EXPECT_EQ(storedSortNum(), 2);

  values.SortNum = 4;
  ASSERT_TRUE(settings::SaveSettings(session.IniFileName(), values, session.SettingsState()));
  EXPECT_EQ(storedSortNum(), 2);

  values.FormViewMode = settings::ViewMode::kView;
  EXPECT_FALSE(ViewStatePinned(values));
  values.FormViewMode = settings::ViewMode::kStandard;
  MakeViewStateAutomatic(session);
  EXPECT_FALSE(values.ViewSetSave);
  ASSERT_TRUE(settings::SaveSettings(session.IniFileName(), values, session.SettingsState()));
  EXPECT_EQ(storedSortNum(), 4);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ViewStateCommandsTest, AStateThatCannotBeStoredIsReported) {
  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  // A folder in the settings file's place: it can be neither read nor written.
  std::filesystem::create_directory(dir / "plover.ini");
  DataSession session(dir.Path(), loop, dialogs);
  session.Settings().FormViewMode = settings::ViewMode::kView;
  EXPECT_FALSE(PinCurrentViewState(session));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "Ploverの環境データの一部が保存できませんでした。\r\n書き込みの権限が無い可能性があります。");
}

}  // namespace
}  // namespace app
