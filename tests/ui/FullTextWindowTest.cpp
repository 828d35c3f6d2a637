// SPDX-License-Identifier: MIT
// The full text of a channel end to end, with the real engine against article pages on the
// loopback address: after an update run the window's headline page shows the article in
// place of the feed's short text, and plover-cli does the same with its helper, after
// "update" and with "fulltext".
#include <gtest/gtest.h>

#include <QWebEngineView>
#include <cstdlib>
#include <memory>
#include <string>

#include "ArticlePages.h"
#include "WindowFixture.h"
#include "shell/navigation/PageAddress.h"
#include "store/TSiteList.h"
#include "support/LoopbackServer.h"
#include "support/ProgramRun.h"
#include "text/Convert.h"
#include "text/Literal.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

class FullTextWindowTest : public testing::Test {
 protected:
  // The data folder is built and saved before the tests run: one channel with full text turned on
  // and one without, which the window and plover-cli then open themselves.
  FullTextWindowTest() {
    articlepages::Serve(*server);
    // A feed that carries only a line of each article.
    server->Routes().Get("/feed.xml", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>速報</title>"
          "<link>" +
              server->Url("/") +
              "</link>"
              "<item><title>冷え込み</title><link>" +
              server->Url("/news") +
              "</link>"
              "<description>都心で冷え込み…</description></item>"
              "<item><title>目次</title><link>" +
              server->Url("/empty") +
              "</link>"
              "<description>目次のページ</description></item></channel></rss>",
          "application/rss+xml");
    });
    server->Start();
    // The ini is written before the data session opens, so the session reads these settings.
    testsupport::WriteFile(dir / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=0\r\nKidokuTime=-1\r\n");
    QtEventLoop loop;
    app::DataSession earlier(dir.Path(), loop, dialogs);
    EXPECT_TRUE(earlier.Open(app::DataAccess::kReadWrite));
    store::TChannelTree& tree = earlier.Tree();
    auto channel = std::make_unique<store::TSiteList>();
    channel->Site.rdfurl = server->Url("/feed.xml");
    // Full text is turned on for 速報 only; 朝刊 gets its article only when "fulltext" asks for it.
    channel->fulltext = 1;
    tree.AddChild(tree.RootNode(), text::J("速報"), store::NodeKind::kChannel, std::move(channel));
    // A channel without the option, for plover-cli fulltext.
    store::TTreeNodeExt* other = tree.AddChild(tree.RootNode(), text::J("朝刊"), store::NodeKind::kChannel,
                                               std::make_unique<store::TSiteList>());
    store::TSiteRecord item;
    item.title = text::J("朝刊の記事");
    item.link = server->Url("/news-sjis");
    item.desc = text::J("短い説明");
    earlier.Store().AddItemToChannel(*other->Data(), item);
    // The store is marked modified before saving, and the test expects kSaved.
    earlier.Store().SetModified();
    EXPECT_EQ(earlier.Save(false), store::SaveResult::kSaved);
    // The session is closed before the constructor returns, so each test opens the saved folder
    // itself.
    earlier.Close();
  }

  testsupport::ProgramRun Cli(std::vector<std::string> arguments) {
    // The helper's location reaches plover-cli through the environment and is removed after the
    // run.
    setenv("PLOVER_COMPOSE", PLOVER_COMPOSE, 1);
    // Every call appends --data, so plover-cli works on the fixture's folder.
    arguments.insert(arguments.end(), {"--data", dir.Path()});
    testsupport::ProgramRun run = testsupport::RunProgram(PLOVER_CLI, arguments);
    unsetenv("PLOVER_COMPOSE");
    return run;
  }

  std::unique_ptr<testsupport::LoopbackServer> server = std::make_unique<testsupport::LoopbackServer>();
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

// True only if every article sentence appears and no clutter string does; a page that shows only
// the feed's short text fails the check.
bool HasTheArticle(const std::string& page) {
  for (const char* sentence : articlepages::kArticleSentences) {
    if (page.find(sentence) == std::string::npos) return false;
  }
  for (const char* clutter : articlepages::kClutter) {
    if (page.find(clutter) != std::string::npos) return false;
  }
  return true;
}

TEST_F(FullTextWindowTest, TheHeadlinePageShowsTheArticleAfterAnUpdateRun) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.Controller().UpdateAll(fetch::RunSender::kUpdateButton);
  ASSERT_TRUE(ProcessUntil([&] { return !window.Controller().Run().Running(); }));
  // Fetching full text continues after the update run has ended, so this second wait is separate
  // and much longer.
  ASSERT_TRUE(ProcessUntil([&] { return !window.Controller().Parts().Offline.FullText().Working(); }, 110'000));
  EXPECT_EQ(window.Controller().Parts().Offline.FullText().Fetched(), 1);
  EXPECT_EQ(window.Controller().Parts().Offline.FullText().Failed(), 1);  // the page of links has no article

  store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
  window.TreeView().SelectNode(channel);
  present::HeadlineList& list = window.Controller().Parts().Headlines.List();
  ASSERT_TRUE(ProcessUntil([&] { return list.SelectedNode() == channel && list.RowCount() == 2; }));
  size_t row = 0;
  while (row < list.RowCount() && list.Item(row)->title != text::J("冷え込み")) ++row;
  ASSERT_LT(row, list.RowCount());
  EXPECT_EQ(list.Item(row)->desc, text::J("都心で冷え込み…")) << "the feed's own text is kept";
  list.SelectRow(row, true);
  QWebEngineView* view = nullptr;
  QString shown;
  // Polls until the browser has a view, is not busy and its body text contains one article
  // sentence; the full check comes after.
  ASSERT_TRUE(ProcessUntil([&] {
    view = window.Browser().ActiveView();
    if (view == nullptr || window.Browser().Busy()) return false;
    shown = RunScript(*view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
    return shown.contains(QString::fromUtf8(articlepages::kArticleSentences[4]));
  })) << shown.toStdString();
  EXPECT_TRUE(HasTheArticle(shown.toStdString())) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QString::fromUtf8("都心で冷え込み…")));
  EXPECT_TRUE(opened.Close());
}

TEST_F(FullTextWindowTest, PloverCliFetchesArticlesAfterAnUpdateAndOnRequest) {
  const testsupport::ProgramRun update = Cli({"update"});
  EXPECT_EQ(update.status, 0) << update.err;
  EXPECT_NE(update.out.find("本文を取得しました: " + server->Url("/news")), std::string::npos) << update.out;
  EXPECT_NE(update.out.find("本文を取得できませんでした: " + server->Url("/empty") +
                            "\n  ページに本文が見つかりませんでした\n"),
            std::string::npos)
      << update.out;
  EXPECT_NE(update.out.find("本文を取得できませんでした - 速報"), std::string::npos) << "the error log";
  // One of the two rows is the article's, whatever the list's order.
  const testsupport::ProgramRun first = Cli({"render", "速報", "--item", "1"});
  const testsupport::ProgramRun second = Cli({"render", "速報", "--item", "2"});
  // The two results must differ: exactly one of the two rows holds the article, whichever order
  // the list has.
  EXPECT_NE(HasTheArticle(first.out), HasTheArticle(second.out)) << first.out << second.out;

  // The channel without the option got nothing from the run; fulltext asks for it.
  const testsupport::ProgramRun before = Cli({"render", "朝刊", "--item", "1"});
  // Before "fulltext" runs, the 朝刊 item still shows only its short description.
  EXPECT_FALSE(HasTheArticle(before.out));
  const testsupport::ProgramRun fullText = Cli({"fulltext", "朝刊"});
  EXPECT_EQ(fullText.status, 0) << fullText.out << fullText.err;
  // The output is compared whole: one line for the fetched page, then the totals of 1 fetched and
  // 0 failed.
  EXPECT_EQ(fullText.out,
            "本文を取得しました: " + server->Url("/news-sjis") + "\n本文の取得: 取得数 1件 / 失敗数 0件\n");
  const testsupport::ProgramRun after = Cli({"render", "朝刊", "--item", "1"});
  EXPECT_TRUE(HasTheArticle(after.out)) << after.out;
}

}  // namespace
}  // namespace ui
