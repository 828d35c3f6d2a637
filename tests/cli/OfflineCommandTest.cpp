// SPDX-License-Identifier: MIT
// "plover-cli offline": the offline copies of a node's items, made by a composing helper
// (here a script standing in for plover-compose, which has the browser engine), recorded
// on the items and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/session/DataSession.h"
#include "shell/offline/OfflineCopyName.h"
#include "support/ManualEventLoop.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace {

using testsupport::ProgramRun;
using text::J;

// "ニュース/朝刊" holds three items; the helper fails the one whose address says so.
class OfflineCommandTest : public ::testing::Test {
 protected:
  // Builds a fake composing helper and a data folder whose channel "ニュース/朝刊" holds three items,
  // the last of them already read; each test run then finds this saved state in plover.dat.
  OfflineCommandTest() {
    // The script reads one tab-separated request per line (word, flags, limit, output file,
    // address) and answers each with one line: for an address containing "fail" it replies
    // "failed" plus a reason and writes nothing; otherwise it writes a small HTML page with a
    // header to the output file and replies "saved".
    testsupport::WriteFile(helper,
                           "#!/bin/sh\n"
                           "while IFS=\"$(printf '\\t')\" read -r word flags limit output address; do\n"
                           "  case \"$address\" in\n"
                           "    *fail*) printf 'failed\\t404 Not Found\\n' ;;\n"
                           "    *) printf 'Content-Type: text/html\\r\\n\\r\\n<p>%s</p>' \"$address\" > \"$output\"\n"
                           "       printf 'saved\\n' ;;\n"
                           "  esac\n"
                           "done\n");
    // Gives the owner read, write and execute rights on the script, so the program can start it as
    // the helper.
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    app::DataSession session(dir.Path(), loop, dialogs);
    EXPECT_TRUE(session.Open(app::DataAccess::kReadWrite));
    store::TChannelTree& tree = session.Tree();
    store::TTreeNodeExt* group = tree.AddChild(tree.RootNode(), J("ニュース"), store::NodeKind::kGroup);
    store::TTreeNodeExt* channel =
        tree.AddChild(group, J("朝刊"), store::NodeKind::kChannel, std::make_unique<store::TSiteList>());
    // Each title equals its link, so the lines the command prints about an item can be matched by
    // address alone; the read third item is the one --unread must skip.
    for (const auto& [link, read] :
         std::vector<std::pair<std::string, store::ItemState>>{{"http://a.example/1", store::ItemState::kUnread},
                                                               {"http://a.example/fail", store::ItemState::kUnread},
                                                               {"http://a.example/3", store::ItemState::kRead}}) {
      store::TSiteRecord item;
      item.title = link;
      item.link = link;
      item.read = read;
      session.Store().AddItemToChannel(*channel->Data(), item);
    }
    EXPECT_EQ(session.Save(false), store::SaveResult::kSaved);
    session.Close();
  }

  // Points PLOVER_COMPOSE at the given helper for the child process only, with setenv overwriting
  // any earlier value, and removes it afterwards so no later test inherits it.
  ProgramRun Offline(std::vector<std::string> arguments, const std::string& composer) {
    setenv("PLOVER_COMPOSE", composer.c_str(), 1);
    arguments.insert(arguments.begin(), "offline");
    arguments.insert(arguments.end(), {"--data", dir.Path()});
    ProgramRun run = testsupport::RunProgram(PLOVER_CLI, arguments);
    unsetenv("PLOVER_COMPOSE");
    return run;
  }

  // The saved copies by item address, as plover.dat records them.
  std::map<std::string, std::string> SavedCopies() {
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    app::DataSession session(dir.Path(), loop, dialogs);
    EXPECT_TRUE(session.Open(app::DataAccess::kReadOnly));
    std::map<std::string, std::string> copies;
    // Child(0)->Child(0) is "ニュース/朝刊", the first group's first channel.
    for (const auto& item : session.Tree().RootNode()->Child(0)->Child(0)->Data()->Items()) {
      // Only items with a non-empty copy name count as saved, so items that failed or were skipped
      // do not appear in the map.
      if (!item->mht.empty()) copies[item->link] = item->mht;
    }
    return copies;
  }

  // Where a copy lives: system/mhtml/ in the data folder, the name OfflineCopyName gives the
  // address, then ".mht".
  std::string CopyFile(const std::string& address) const {
    return dir / ("system/mhtml/" + shell::OfflineCopyName(address) + ".mht");
  }

  testsupport::TempDir dir;
  testsupport::TempDir bin;
  std::string helper = bin / "plover-compose";
};

// Saving a whole group reaches its channel's items; the one failure turns the exit status into 1
// even though the other two are saved.
TEST_F(OfflineCommandTest, SavesEveryPageOfTheNodeAndRecordsTheCopies) {
  const ProgramRun run = Offline({"ニュース"}, helper);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "保存しました: http://a.example/1\n"
            "保存できませんでした: http://a.example/fail\n"
            "  404 Not Found\n"
            "保存しました: http://a.example/3\n"
            "記事の保存に失敗がありました。\n(保存数 2件 / 失敗数 1件)\n");
  EXPECT_EQ(
      testsupport::ReadFile(CopyFile("http://a.example/1")),
      "Content-Type: text/html\r\n\r\n<!-- saved from url=(0018)http://a.example/1 -->\r\n<p>http://a.example/1</p>");
  // A failed page leaves no copy file behind.
  EXPECT_FALSE(testsupport::FileExists(CopyFile("http://a.example/fail")));
  EXPECT_EQ(SavedCopies(), (std::map<std::string, std::string>{
                               {"http://a.example/1", shell::OfflineCopyName("http://a.example/1") + ".mht"},
                               {"http://a.example/3", shell::OfflineCopyName("http://a.example/3") + ".mht"}}));
  // No partial file from the helper is left in the system folder once the run ends.
  EXPECT_FALSE(testsupport::FileExists(dir / "system/compose.part"));

  // Pages with a copy are passed by the next time.
  const ProgramRun again = Offline({"ニュース/朝刊"}, helper);
  // Only the item without a copy is sent to the helper again, so the totals read 0 saved and 1
  // failed.
  EXPECT_EQ(again.out,
            "保存できませんでした: http://a.example/fail\n"
            "  404 Not Found\n"
            "記事の保存に失敗がありました。\n(保存数 0件 / 失敗数 1件)\n");
}

// With --unread only the two unread items are tried: item 1 is saved, "fail" still fails (status
// 1), and the read item 3 gets no copy.
TEST_F(OfflineCommandTest, OnlyTheUnreadWithUnread) {
  const ProgramRun run = Offline({"ニュース", "--unread"}, helper);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(SavedCopies().count("http://a.example/3"), 0u);
  EXPECT_EQ(SavedCopies().count("http://a.example/1"), 1u);
}

// A helper path that does not exist makes each of the three items fail with the start error, and
// nothing is recorded.
TEST_F(OfflineCommandTest, WithoutAHelperEveryPageFails) {
  const ProgramRun run = Offline({"ニュース"}, bin / "nothing-here");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("  記事を保存するプログラムを起動できませんでした\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(保存数 0件 / 失敗数 3件)"), std::string::npos) << run.out;
  EXPECT_TRUE(SavedCopies().empty());
}

// Without a node path the result is a usage error (2); an unknown node is an ordinary failure (1).
TEST_F(OfflineCommandTest, UsageErrors) {
  EXPECT_EQ(Offline({}, helper).status, 2);
  const ProgramRun unknown = Offline({"ない"}, helper);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "ノードが見つかりません: ない\n");
}

}  // namespace
