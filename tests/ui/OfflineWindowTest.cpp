// SPDX-License-Identifier: MIT
// Offline copies and scraps in the window, with the real off-screen page against a
// server on the loopback address: a headline saved for offline reading shows from its
// copy, image included, once the server is gone; a scrap of the page in front lands in
// today's folder; pages that fail are counted and leave no file; and plover-cli's helper
// composes with the same engine.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QWebEngineView>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "WindowFixture.h"
#include "platform/PlainEventLoop.h"
#include "shell/offline/ComposerProcess.h"
#include "shell/offline/OfflineCopyName.h"
#include "shell/offline/ScrapFolder.h"
#include "shell/tabs/BrowserTabs.h"
#include "support/LoopbackServer.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

// A picture of 4 × 3 red pixels.
const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x03\x08\x02\x00\x00"
    "\x00\x3b\x96\x39\x91\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\x38\x39\x00\xf5\x31\x0b"
    "\xf5\x35\x7b\xfb\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

// Fixture shared by the offline tests: the constructor registers every route and starts the
// loopback server before each test body runs. The server sits behind a unique_ptr so a test can
// destroy it partway through and prove that a page now comes from its saved copy. dir gives each
// test a fresh data folder and dialogs its scripted answers.
class OfflineWindowTest : public testing::Test {
 protected:
  // All routes are added before Start, so every test sees the same pages from its first request
  // on.
  OfflineWindowTest() {
    httplib::Server& routes = server->Routes();
    // The /site pages point at this picture by a path on the same server. A saved copy that still
    // shows the picture after the server is gone must therefore carry these bytes inside it.
    routes.Get("/pic.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kPicture, "image/png");
    });
    // The pattern captures one run of word characters after /site/. For /site/unread, name is
    // "unread", which becomes both the page title and the body text "article unread". RowTitled,
    // the tab-title wait and the "article ..." checks all rely on this.
    routes.Get(R"(/site/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
      const std::string name = request.matches[1].str();
      response.set_content("<html><head><title>" + name + "</title></head><body><p>article " + name +
                               "</p><img src=\"/pic.png\"></body></html>",
                           "text/html");
    });
    // The 404 comes with an HTML body, so a page is delivered, but its status marks the load as
    // failed. The helper test expects this to surface as the reason "HTTP 404".
    routes.Get("/bad/unread", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("<html><body>no such page</body></html>", "text/html");
    });
    // A page whose picture never arrives: its load does not finish.
    routes.Get("/bad/read", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><body>waiting<img src=\"/trickle\"></body></html>", "text/html");
    });
    // The trickling route is set up before Start, like the others.
    server->ServeTrickle("/trickle");
    server->Start();
  }

  // Selects the first child of the root in the tree view, then pumps events until the headline
  // list shows that node with two rows. The count of 2 matches the two items the folder was made
  // with. Returns false if this has not happened within ProcessUntil's limit.
  static bool SelectChannel(WindowOnFolder& opened) {
    store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
    opened.window.TreeView().SelectNode(channel);
    return ProcessUntil([&] {
      const present::HeadlineList& list = opened.window.Controller().Parts().Headlines.List();
      return list.SelectedNode() == channel && list.RowCount() == 2;
    });
  }

  // Searches the rows in order. When no title matches, it returns RowCount(), one past the last
  // row, so the result is a usable index only when a match exists.
  static size_t RowTitled(const present::HeadlineList& list, const std::string& title) {
    for (size_t row = 0; row < list.RowCount(); ++row) {
      if (list.Item(row)->title == title) return row;
    }
    return list.RowCount();
  }

  // Commands are looked up by their shown caption. A caption that matches nothing yields false, so
  // ASSERT_TRUE(Trigger(...)) stops the test instead of dereferencing a null action.
  static bool Trigger(MainWindow& window, const char* caption) {
    QAction* action = window.FindCommand(QString::fromUtf8(caption));
    if (action == nullptr) return false;
    action->trigger();
    return true;
  }

  // Waits until the saving has taken every entry and ended its batch.
  static bool SavingEnded(MainWindow& window) {
    // Call this only after Working() has been seen true; before the batch starts, it would return
    // at once. Every test therefore first waits for Working() and then for its end.
    return ProcessUntil([&] { return !window.Controller().Parts().Offline.Saver().Working(); });
  }

  // Built in the member initializer, so it exists before the constructor body adds the routes.
  // reset() stops it for good.
  std::unique_ptr<testsupport::LoopbackServer> server = std::make_unique<testsupport::LoopbackServer>();
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(OfflineWindowTest, ASavedHeadlineShowsFromItsCopyWhenTheServerIsGone) {
  // The empty option text leaves the folder's defaults. The items' addresses are based on /site/.
  MakeFolderWithTwoItems(dir, dialogs, "", server->Url("/site/"));
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  ASSERT_TRUE(SelectChannel(opened));
  present::HeadlineList& list = window.Controller().Parts().Headlines.List();
  const size_t row = RowTitled(list, "unread");
  // The record pointer is kept so its mht field can be read after the save.
  store::TSiteRecord* item = list.Item(row);
  list.SelectRow(row, true);
  // This command toggles offline saving for the selection. Nothing is saved yet, so here it saves.
  ASSERT_TRUE(Trigger(window, "選択範囲をオフライン用に保存/解除"));
  // Waiting for the batch to start and then for it to end keeps SavingEnded from passing before
  // any work began.
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Offline.Saver().Working(); }));
  ASSERT_TRUE(SavingEnded(window));
  // Asserted rather than expected, so a failed save does not go on to confusing file checks.
  ASSERT_EQ(window.Controller().Parts().Offline.Saver().Failed(), 0);
  const std::string address = server->Url("/site/unread");
  // The copy's name comes from the address through OfflineCopyName plus ".mht". It is stored
  // relative to system/mhtml, as the next check shows.
  EXPECT_EQ(item->mht, shell::OfflineCopyName(address) + ".mht");
  EXPECT_TRUE(testsupport::FileExists(dir / ("system/mhtml/" + item->mht)));
  EXPECT_EQ(window.statusBar()->currentMessage(), QString::fromUtf8("記事の保存が完了しました。"));

  // From here on nothing can be fetched from the server, so whatever shows must come from the
  // saved archive.
  server.reset();
  // The original address is opened. The wait below only passes once the view's URL ends in ".mht",
  // that is, once the tab shows the copy instead.
  window.Controller().Parts().Tabs.Open(address);
  QWebEngineView* view = nullptr;
  // All three must hold together: the URL is the copy, the browser is idle, and the body text is
  // the article's. If a script times out, RunScript yields an empty value, so the condition stays
  // false and the loop keeps trying.
  ASSERT_TRUE(ProcessUntil([&] {
    view = window.Browser().ActiveView();
    return view != nullptr && view->url().toString().endsWith(QLatin1String(".mht")) && !window.Browser().Busy() &&
           RunScript(*view, QStringLiteral("document.body ? document.body.innerText : ''"))
               .toString()
               .contains(QLatin1String("article unread"));
  }));
  // A complete image whose naturalWidth is 4 matches the 4-pixel-wide picture. That can only have
  // come from inside the archive.
  EXPECT_TRUE(ProcessUntil([&] {
    return RunScript(*view, QStringLiteral("document.images[0].complete ? document.images[0].naturalWidth : 0"))
               .toInt() == 4;
  }));
  EXPECT_TRUE(opened.Close());
}

TEST_F(OfflineWindowTest, AScrapOfThePageInFrontLandsInTodaysFolder) {
  // ScraptFolderOpt=1 matches the first argument passed to ScrapSubFolderName below.
  MakeFolderWithTwoItems(dir, dialogs, "ScraptFolderOpt=1\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  // The wait for the tab title "today" relies on the route putting the captured name into <title>.
  tabs.Open(server->Url("/site/today"));
  ASSERT_TRUE(ProcessUntil([&] {
    return tabs.ActiveIndex() >= 0 && tabs.TabAt(static_cast<size_t>(tabs.ActiveIndex())).title == "today" &&
           !window.Browser().Busy();
  }));
  // The day folder's name is taken before and after the save. A scrap written just across midnight
  // is then still found in one of the two folders.
  const std::string before = shell::ScrapSubFolderName(1, shell::LocalDate(std::time(nullptr)));
  ASSERT_TRUE(Trigger(window, "ブラウザのページをスクラップ"));
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Offline.Saver().Working(); }));
  ASSERT_TRUE(SavingEnded(window));
  const std::string after = shell::ScrapSubFolderName(1, shell::LocalDate(std::time(nullptr)));
  const std::string path = testsupport::FileExists(dir / ("scrap/" + before + "/today.mht"))
                               ? dir / ("scrap/" + before + "/today.mht")
                               : dir / ("scrap/" + after + "/today.mht");
  ASSERT_TRUE(testsupport::FileExists(path));
  // The HTML part is quoted-printable: its soft line breaks and "=3D" read back.
  std::string archive = testsupport::ReadFile(path);
  EXPECT_NE(archive.find("multipart/related"), std::string::npos);
  // Soft line breaks are removed first, so a "=3D" split across lines is joined before it is
  // replaced. Each search resumes at the same offset because the erase pulls the following text
  // into that place.
  for (size_t at = archive.find("=\r\n"); at != std::string::npos; at = archive.find("=\r\n", at)) archive.erase(at, 3);
  for (size_t at = archive.find("=3D"); at != std::string::npos; at = archive.find("=3D", at))
    archive.replace(at, 3, "=");
  const std::string address = server->Url("/site/today");
  // The literal "00" followed by the decimal length gives a four-digit count only for addresses of
  // 10 to 99 characters. For example, an address of 33 characters gives "(0033)".
  EXPECT_NE(archive.find("<!-- saved from url=(00" + std::to_string(address.size()) + ")" + address + " -->"),
            std::string::npos);
  // The picture is a part of its own in the multipart archive, not a link to the server.
  EXPECT_NE(archive.find("Content-Type: image/png"), std::string::npos);
  EXPECT_TRUE(opened.Close());
}

TEST_F(OfflineWindowTest, PagesThatFailAreCountedAndLeaveNoFile) {
  // The page whose picture never arrives runs into the load's limit.
  MakeFolderWithTwoItems(dir, dialogs, "HTTPTimeout=2\r\n", server->Url("/bad/"));
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  ASSERT_TRUE(SelectChannel(opened));
  present::HeadlineList& list = window.Controller().Parts().Headlines.List();
  // Both headline rows are selected, so the batch has two entries.
  list.SelectRows({0, 1}, 0);
  ASSERT_TRUE(Trigger(window, "選択範囲をオフライン用に保存/解除"));
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Offline.Saver().Working(); }));
  ASSERT_TRUE(SavingEnded(window));
  // Each failure is counted, and no entry counts as saved.
  EXPECT_EQ(window.Controller().Parts().Offline.Saver().Failed(), 2);
  EXPECT_EQ(window.Controller().Parts().Offline.Saver().Saved(), 0);
  // A failed entry keeps an empty mht, so no record points at a missing copy.
  EXPECT_TRUE(list.Item(0)->mht.empty());
  EXPECT_TRUE(list.Item(1)->mht.empty());
  EXPECT_TRUE(window.statusBar()->currentMessage().contains(QString::fromUtf8("失敗数 2件")));
  const std::string mhtml = dir / "system/mhtml";
  // When nothing was saved, the mhtml folder may never have been created, so absence passes as
  // well as emptiness.
  EXPECT_TRUE(!std::filesystem::exists(mhtml) || std::filesystem::is_empty(mhtml));
  // This is the same path the helper test gives ComposerProcess as its part file. No partial file
  // may be left after failures.
  EXPECT_FALSE(testsupport::FileExists(dir / "system/compose.part"));
  EXPECT_TRUE(opened.Close());
}

// plover-cli's helper, started as plover-cli starts it, composes with the same engine.
TEST_F(OfflineWindowTest, TheHelperOfPloverCliComposesWithTheEngine) {
  // A plain event loop drives the helper here, with no window involved.
  platform::PlainEventLoop loop;
  // The helper is given the data folder through --data and a part file under system/.
  shell::ComposerProcess composer(loop, PLOVER_COMPOSE, {"--data", dir.Path()}, dir / "system/compose.part");
  // Each call blocks until the callback stores the answer and quits the loop. Run is entered only
  // when no answer has already arrived inside Compose.
  auto compose = [&](const std::string& address) {
    std::optional<shell::ComposeResult> result;
    composer.Compose(shell::ComposeRequest{address, 0, 20'000}, [&](shell::ComposeResult answer) {
      result = std::move(answer);
      loop.Quit();
    });
    if (!result) loop.Run();
    // Falls back to a default-constructed result when the loop returns without an answer.
    return result.value_or(shell::ComposeResult{});
  };
  const shell::ComposeResult saved = compose(server->Url("/site/helper"));
  // On failure, the helper's reason is printed with the assertion.
  ASSERT_TRUE(saved.composed) << saved.reason;
  EXPECT_NE(saved.archive.find("article helper"), std::string::npos);
  EXPECT_NE(saved.archive.find("Content-Type: image/png"), std::string::npos);
  const shell::ComposeResult missing = compose(server->Url("/bad/unread"));
  EXPECT_FALSE(missing.composed);
  // The reason carries the server's status code from the /bad/unread route.
  EXPECT_EQ(missing.reason, "HTTP 404");
}

}  // namespace
}  // namespace ui
