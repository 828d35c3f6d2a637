// SPDX-License-Identifier: MIT
// "plover-cli fulltext": the articles of a node's items, read by the helper (here a
// script standing in for plover-compose, which has the browser engine), stored on the
// items, failures in the error log, and saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/session/DataSession.h"
#include "support/ManualEventLoop.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace {

using testsupport::ProgramRun;
using text::J;

// "ニュース/朝刊" holds four items; the helper answers each as its address says.
class FullTextCommandTest : public ::testing::Test {
 protected:
  // The helper script reads tab-separated lines of word, limit, output path and address and
  // answers each: an address with "fail" gets "failed", a tab and a reason; one with "empty" gets
  // an output file with outcome none; any other gets a file with an article holding the address;
  // the last two then answer "saved".
  FullTextCommandTest() {
    testsupport::WriteFile(helper,
                           "#!/bin/sh\n"
                           "while IFS=\"$(printf '\\t')\" read -r word limit output address; do\n"
                           "  case \"$address\" in\n"
                           "    *fail*) printf 'failed\\tHTTP 404\\n' ;;\n"
                           "    *empty*) printf '{\"outcome\":\"none\"}' > \"$output\"; printf 'saved\\n' ;;\n"
                           "    *) printf '{\"outcome\":\"article\",\"content\":\"<p>\\350\\241\\250 %s</p>\"}' "
                           "\"$address\" > \"$output\"\n"
                           "       printf 'saved\\n' ;;\n"
                           "  esac\n"
                           "done\n");
    // Permissions are replaced with owner read, write and execute, so the script can be run.
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    // The data built here is a group holding one channel of four items, the last already read; it
    // is saved and closed, and the CLI later opens what was saved.
    app::DataSession session(dir.Path(), loop, dialogs);
    EXPECT_TRUE(session.Open(app::DataAccess::kReadWrite));
    store::TChannelTree& tree = session.Tree();
    store::TTreeNodeExt* group = tree.AddChild(tree.RootNode(), J("ニュース"), store::NodeKind::kGroup);
    store::TTreeNodeExt* channel =
        tree.AddChild(group, J("朝刊"), store::NodeKind::kChannel, std::make_unique<store::TSiteList>());
    // Every item's description is "short", which Articles checks is still so after articles are
    // fetched.
    for (const auto& [link, read] :
         std::vector<std::pair<std::string, store::ItemState>>{{"http://a.example/1", store::ItemState::kUnread},
                                                               {"http://a.example/fail", store::ItemState::kUnread},
                                                               {"http://a.example/empty", store::ItemState::kUnread},
                                                               {"http://a.example/4", store::ItemState::kRead}}) {
      store::TSiteRecord item;
      item.title = link;
      item.link = link;
      item.desc = "short";
      item.read = read;
      session.Store().AddItemToChannel(*channel->Data(), item);
    }
    EXPECT_EQ(session.Save(false), store::SaveResult::kSaved);
    session.Close();
  }

  ProgramRun FullText(std::vector<std::string> arguments) {
    // PLOVER_COMPOSE names the helper for this one run and is removed afterwards, so later code in
    // this process does not see it.
    setenv("PLOVER_COMPOSE", helper.c_str(), 1);
    arguments.insert(arguments.begin(), "fulltext");
    arguments.insert(arguments.end(), {"--data", dir.Path()});
    ProgramRun run = testsupport::RunProgram(PLOVER_CLI, arguments);
    unsetenv("PLOVER_COMPOSE");
    return run;
  }

  // The stored articles by item address.
  std::map<std::string, std::string> Articles() {
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    app::DataSession session(dir.Path(), loop, dialogs);
    EXPECT_TRUE(session.Open(app::DataAccess::kReadOnly));
    std::map<std::string, std::string> articles;
    // Child(0)->Child(0) is the channel, the only child of the only group built in the
    // constructor.
    for (const auto& item : session.Tree().RootNode()->Child(0)->Child(0)->Data()->Items()) {
      EXPECT_EQ(item->desc, "short");
      // Items without an article are left out, so the map holds only those fetched.
      if (!item->article.empty()) articles[item->link] = item->article;
    }
    return articles;
  }

  testsupport::TempDir dir;
  testsupport::TempDir bin;
  std::string helper = bin / "plover-compose";
};

// Two of the four fail, so the exit status is 1; each failure's reason follows on an indented
// line, "HTTP 404" coming from the helper's answer; the read item 4 is fetched too, and no
// system/compose.part is left behind.
TEST_F(FullTextCommandTest, ReadsEveryPageOfTheNodeAndStoresTheArticles) {
  const ProgramRun run = FullText({"ニュース"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "本文を取得しました: http://a.example/1\n"
            "本文を取得できませんでした: http://a.example/fail\n"
            "  HTTP 404\n"
            "本文を取得できませんでした: http://a.example/empty\n"
            "  ページに本文が見つかりませんでした\n"
            "本文を取得しました: http://a.example/4\n"
            "本文の取得: 取得数 2件 / 失敗数 2件\n");
  EXPECT_EQ(run.err, "本文を取得します: 4件\n");
  EXPECT_EQ(Articles(),
            (std::map<std::string, std::string>{{"http://a.example/1", J("<p>表 http://a.example/1</p>")},
                                                {"http://a.example/4", J("<p>表 http://a.example/4</p>")}}));
  EXPECT_FALSE(testsupport::FileExists(dir / "system/compose.part"));

  // Items with an article are passed by the next time.
  const ProgramRun again = FullText({"ニュース/朝刊"});
  // Addressed by its full path, the channel now counts only the two items still without an
  // article.
  EXPECT_EQ(again.err, "本文を取得します: 2件\n");
}

TEST_F(FullTextCommandTest, OnlyTheUnreadWithUnread) {
  // --unread passes over item 4, which was stored as read; item 1 still gets its article.
  const ProgramRun run = FullText({"ニュース", "--unread"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Articles().count("http://a.example/4"), 0u);
  EXPECT_EQ(Articles().count("http://a.example/1"), 1u);
}

TEST_F(FullTextCommandTest, UsageErrors) {
  // No node given is a usage error with status 2; an unknown node exits 1 with only the message.
  EXPECT_EQ(FullText({}).status, 2);
  const ProgramRun unknown = FullText({"ない"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "ノードが見つかりません: ない\n");
}

}  // namespace
