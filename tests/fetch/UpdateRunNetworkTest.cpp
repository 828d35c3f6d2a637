// SPDX-License-Identifier: MIT
// Update runs against an HTTP server inside the test process, on the plain event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "UpdateRunNetworkFixture.h"
#include "UpdateRunSupport.h"
#include "fetch/UpdateTexts.h"
#include "platform/PlainEventLoop.h"
#include "settings/Credentials.h"
#include "support/LoopbackServer.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;
using text::J;

constexpr const char* kLastModified = "Wed, 01 Jan 2025 00:00:00 GMT";

// A feed that answers 304 once the client sends back its Last-Modified date.
void ServeConditionalFeed(testsupport::LoopbackServer& server, const std::string& path, const std::string& body) {
  // The lambda captures `body` by value because the route outlives this function's argument. The
  // header is compared as an exact string, so a missing or different If-Modified-Since always gets
  // the full document and a fresh Last-Modified.
  server.Routes().Get(path, [body](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("If-Modified-Since") == kLastModified) {
      response.status = 304;
      return;
    }
    response.set_header("Last-Modified", kLastModified);
    response.set_content(body, "application/rss+xml");
  });
}

// Four runs against one conditional feed. Run one has no date to send, so it gets the full body,
// and the Last-Modified answer lands in the channel's `server` field. Run two sends that date back
// and gets a 304, so it finds 0 new items. Runs three and four hold Shift: the menu run stays
// conditional, and the toolbar run drops the date.
TEST_F(UpdateRunNetwork, ConditionalGetAcrossRunsAndForcedReload) {
  ServeConditionalFeed(server, "/feed.xml", RssDocument("Feed", 3));
  server.Start();
  TTreeNodeExt* node = Channel("/feed.xml");

  FullRun();
  EXPECT_EQ(world.Run().NewItemCount(), 3);
  EXPECT_EQ(Data(node).Count(), 3u);
  EXPECT_EQ(Data(node).server, kLastModified);
  EXPECT_EQ(node->Kind(), store::NodeKind::kChannel);
  // After the first run this is the only balloon; the check at the second run relies on this count
  // of one.
  EXPECT_EQ(world.view.balloons, std::vector<std::string>{J("新着情報が 3 件あります。")});
  // A full run stamps RefreshTime with the run's clock, which reads `world.today` through the
  // services' Now hook.
  EXPECT_EQ(world.settings.RefreshTime, world.today);
  EXPECT_TRUE(world.store.DataModified());

  FullRun();
  EXPECT_EQ(world.Run().NewItemCount(), 0);
  EXPECT_EQ(world.view.balloons.size(), 1u);  // nothing to say the second time
  EXPECT_EQ(Data(node).server, kLastModified);

  world.keys.shift = true;  // Shift counts on the toolbar button only
  FullRun(RunSender::kMenu);
  FullRun(RunSender::kUpdateButton);
  const auto requests = RequestsFor("/feed.xml");
  // There is one request per run. requests[2] is the Shift-held menu run and stays conditional.
  // requests[3] is the Shift-held toolbar run and goes out like the very first fetch.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Header("If-Modified-Since"), "<none>");
  EXPECT_EQ(requests[1].Header("If-Modified-Since"), kLastModified);
  EXPECT_EQ(requests[2].Header("If-Modified-Since"), kLastModified);
  EXPECT_EQ(requests[3].Header("If-Modified-Since"), "<none>");
  // The user agent goes out on every fetch and is checked on the first one only.
  EXPECT_EQ(requests[0].Header("User-Agent"), "Plover [t] (https://plover.example.org/)");
  // The last tray tip must equal what TrayTipText builds from the view's title and the run's
  // clock.
  EXPECT_EQ(world.view.tips.back(), TrayTipText("Plover", world.today));
}

TEST_F(UpdateRunNetwork, BasicAuthorizationFromTheChannel) {
  server.Routes().Get("/private.xml", [](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("Authorization") != "Basic dXNlcjpwYXNz") {
      response.status = 401;
      return;
    }
    response.set_content(RssDocument("Private", 1), "application/rss+xml");
  });
  server.Start();
  TTreeNodeExt* node = Channel("/private.xml");
  Data(node).authorize = settings::StoreCredential({"user", "pass"});
  FullRun();
  EXPECT_EQ(Data(node).Count(), 1u);
  // A 200 after the credential check leaves no error behind, so the count stays 0.
  EXPECT_EQ(world.Run().ErrorCount(), 0);
}

// A chain of `hops` redirects (302) that ends at a feed.
void ServeRedirectChain(testsupport::LoopbackServer& server, int status) {
  // The captured number is the count of hops left. Each hop sends `status` with a Location one
  // lower, so /hop/5 passes /hop/4 … /hop/1 and ends at /hop/0 after five redirects. `server` is
  // captured by reference, and the fixture outlives every request.
  server.Routes().Get(R"(/hop/(\d+))", [&server, status](const httplib::Request& request, httplib::Response& response) {
    const int left = std::stoi(request.matches[1]);
    if (left == 0) {
      response.set_content(RssDocument("End", 2), "application/rss+xml");
      return;
    }
    response.status = status;
    response.set_header("Location", server.Url("/hop/" + std::to_string(left - 1)));
  });
}

// /hop/5 needs exactly five redirects and is followed. /hop/6 needs six and fails, so it becomes
// an error node with an error-log entry.
TEST_F(UpdateRunNetwork, RedirectChainsOfFiveAreFollowedAndSixFail) {
  ServeRedirectChain(server, 302);
  server.Start();
  TTreeNodeExt* five = Channel("/hop/5");
  TTreeNodeExt* six = Channel("/hop/6");
  FullRun();
  EXPECT_EQ(Data(five).Count(), 2u);
  EXPECT_EQ(five->Kind(), store::NodeKind::kChannel);
  // A temporary move changes nothing of the channel.
  EXPECT_EQ(Data(five).Site.rdfurl, server.Url("/hop/5"));
  EXPECT_EQ(Data(six).Count(), 0u);
  EXPECT_EQ(six->Kind(), store::NodeKind::kError);
  // The entry title is built from a fixed error text and the channel caption, which here is the
  // path given to Channel().
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()), std::vector<std::string>{J("応答無し - /hop/6")});
  EXPECT_EQ(world.store.Tree().ErrorLogNode()->Data()->Items()[0]->desc, "too many redirects");
  // The two lines of the balloon, the new-item count and the failure count, are joined by a blank
  // line.
  EXPECT_EQ(world.view.balloons.back(),
            J("新着情報が 2 件あります。") + "\r\n\r\n" + J("更新に失敗した項目が 1 件ありました。"));
}

// A 301 replaces the channel's rdfurl only when the fetch brought new items. /hop/1 moves to
// /hop/0 and delivers 2 items, so its address changes. /old-same.xml moves to /same.xml, which
// answers 304, so its address stays.
TEST_F(UpdateRunNetwork, PermanentMoveBecomesTheAddressOnlyWithNewItems) {
  ServeRedirectChain(server, 301);
  ServeConditionalFeed(server, "/same.xml", RssDocument("Same", 1));
  server.Routes().Get("/old-same.xml", [this](const httplib::Request&, httplib::Response& response) {
    response.status = 301;
    response.set_header("Location", server.Url("/same.xml"));
  });
  server.Start();
  TTreeNodeExt* moved = Channel("/hop/1");
  TTreeNodeExt* unchanged = Channel("/old-same.xml");
  // Presetting `server` makes the run send If-Modified-Since, so the target of the move answers
  // 304 with no content.
  Data(unchanged).server = kLastModified;  // the target answers 304
  FullRun();
  EXPECT_EQ(Data(moved).Site.rdfurl, server.Url("/hop/0"));
  EXPECT_EQ(Data(unchanged).Site.rdfurl, server.Url("/old-same.xml"));
  EXPECT_EQ(unchanged->Kind(), store::NodeKind::kChannel);
}

// A 303 is treated as a failure: the channel becomes an error, and its Location is never
// requested.
TEST_F(UpdateRunNetwork, SeeOtherFails) {
  server.Routes().Get("/other.xml", [this](const httplib::Request&, httplib::Response& response) {
    response.status = 303;
    response.set_header("Location", server.Url("/elsewhere.xml"));
  });
  server.Start();
  TTreeNodeExt* node = Channel("/other.xml");
  FullRun();
  EXPECT_EQ(node->Kind(), store::NodeKind::kError);
  EXPECT_TRUE(RequestsFor("/elsewhere.xml").empty());
}

// 404 and 410 count once a day; the seventh counted answer stops the channel, and a 200
// in between starts the count again.
TEST_F(UpdateRunNetwork, VanishedFeedsStopAfterSevenDays) {
  // The status is atomic because the handler reads it on the server's thread while the test thread
  // changes it between runs.
  std::atomic<int> status{404};
  server.Routes().Get("/gone.xml", [&status](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    if (status == 200) response.set_content(RssDocument("Back", 1), "application/rss+xml");
  });
  server.Start();
  TTreeNodeExt* node = Channel("/gone.xml");
  // Sets the clock and the answer, then does one full run.
  const auto runOn = [&](double day, int answer) {
    world.today = day;
    status = answer;
    FullRun();
  };
  runOn(46000.5, 404);
  // This run is 0.4 days after the first 404, so the 404 is not counted again and gonecount stays
  // 1.
  runOn(46000.9, 404);  // within 24 hours of the counted one
  EXPECT_EQ(Data(node).gonecount, 1);
  runOn(46001.5, 410);
  // A 410 a full day later counts; the 200 after it then clears both the count and the date.
  runOn(46002.5, 200);
  EXPECT_EQ(Data(node).gonecount, 0);
  EXPECT_EQ(Data(node).gonedate, 0);
  // Six daily 404s bring the count to 6. The channel is only an error until the seventh counted
  // answer.
  for (int day = 0; day < 6; ++day) runOn(46003.5 + day, 404);
  EXPECT_EQ(Data(node).gonecount, 6);
  EXPECT_EQ(node->Kind(), store::NodeKind::kError);
  // The seventh counted 404 stops the channel and clears its gone counters.
  runOn(46009.5, 404);
  EXPECT_EQ(node->Kind(), store::NodeKind::kStopped);
  EXPECT_EQ(Data(node).gonecount, 0);
  EXPECT_EQ(Data(node).gonedate, 0);
  // A stopped channel is left alone by full runs.
  const size_t requests = RequestsFor("/gone.xml").size();
  // Even a server that would answer 200 again is not asked, because the request count is
  // unchanged.
  runOn(46010.5, 200);
  EXPECT_EQ(RequestsFor("/gone.xml").size(), requests);
}

TEST_F(UpdateRunNetwork, SilentServerIsGivenUpAfterTheTimeout) {
  server.Routes().Get("/silent.xml", [this](const httplib::Request&, httplib::Response& response) {
    // The handler holds the request far longer than the one-second HTTPTimeout set below, so only
    // a time-out can end this fetch.
    server.Hold(10000);
    response.set_content(RssDocument("Late", 1), "application/rss+xml");
  });
  server.Start();
  world.settings.HTTPTimeout = 1;
  TTreeNodeExt* node = Channel("/silent.xml");
  const auto started = std::chrono::steady_clock::now();
  FullRun();
  // The elapsed time of at least 1000 ms shows the fetch was given up by a time-out and did not
  // fail early.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_EQ(node->Kind(), store::NodeKind::kError);
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()), std::vector<std::string>{J("応答無し - /silent.xml")});
  // Whichever ends it first, the worker's own receive time-out or the run's watch, says so.
  const std::string cause = world.store.Tree().ErrorLogNode()->Data()->Items()[0]->desc;
  EXPECT_TRUE(cause == "no data for 1 s" || cause == "no answer within 1 s") << cause;
}

TEST_F(UpdateRunNetwork, BrokenOffBodyFails) {
  server.Routes().Get("/broken.xml", [](const httplib::Request&, httplib::Response& response) {
    // The provider announces 1000 bytes, writes only five and returns false, so the body breaks
    // off. The short body must count as one error and must not be parsed as a feed.
    response.set_content_provider(1000, "application/xml", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("<rss>", 5);
      return false;
    });
  });
  server.Start();
  TTreeNodeExt* node = Channel("/broken.xml");
  FullRun();
  EXPECT_EQ(node->Kind(), store::NodeKind::kError);
  EXPECT_EQ(world.Run().ErrorCount(), 1);
}

// Two workers and four held channels, with a quick feed before them. A second click cancels while
// slow fetches are still open. The quick feed's items survive, no error is logged, and every slow
// channel returns to a plain channel.
TEST_F(UpdateRunNetwork, SecondClickCancelsWithoutLoggingErrors) {
  server.Routes().Get(R"(/slow/\d+)", [this](const httplib::Request&, httplib::Response& response) {
    server.Hold(10000);
    response.set_content(RssDocument("Slow", 1), "application/rss+xml");
  });
  ServeConditionalFeed(server, "/quick.xml", RssDocument("Quick", 2));
  server.Start();
  world.settings.HttpThreadMax = 2;
  TTreeNodeExt* quick = Channel("/quick.xml");
  std::vector<TTreeNodeExt*> slow;
  for (int i = 0; i < 4; ++i) slow.push_back(Channel("/slow/" + std::to_string(i)));
  RunAndWait([&] {
    world.Run().SB_NewClick(RunSender::kUpdateButton);
    EXPECT_EQ(world.view.buttonCaption, J("停止"));
    // The second click must come from the loop while the run is in progress, because RunAndWait
    // only turns the loop after this lambda returns. A one-shot timer after 500 ms does that.
    loop.StartTimer(500, platform::TimerKind::kOnce, [&] { world.Run().SB_NewClick(RunSender::kUpdateButton); });
  });
  EXPECT_EQ(world.store.Tree().ErrorLogNode(), nullptr);
  EXPECT_EQ(quick->Kind(), store::NodeKind::kChannel);
  for (TTreeNodeExt* node : slow) EXPECT_EQ(node->Kind(), store::NodeKind::kChannel);
  // The channels after the cancel were never asked for.
  EXPECT_EQ(RequestsFor("/slow/3").size(), 0u);
  EXPECT_EQ(world.view.balloons.back(),
            J("新着情報が 2 件あります。") + "\r\n" + J("ユーザーにより更新がキャンセルされました。"));
  EXPECT_EQ(world.view.buttonCaption, J("更新"));
  EXPECT_FALSE(world.view.locked);
  // The cancel request is cleared at the end, so the next click starts a run and does not cancel
  // one.
  EXPECT_FALSE(world.Run().CancelRequested());
}

// One parameter set: the HttpThreadMax to use, whether Ctrl is held at the click, and the largest
// number of requests the server may see at once.
struct ConcurrencyCase {
  const char* name;
  int threadMax;
  bool ctrl;
  int expectedPeak;
};

class RunConcurrency : public UpdateRunNetwork, public ::testing::WithParamInterface<ConcurrencyCase> {};

// The server counts the requests it holds at once.
TEST_P(RunConcurrency, AtMostThreadMaxRequestsAtOnce) {
  std::atomic<int> inFlight{0};
  std::atomic<int> peak{0};
  server.Routes().Get(R"(/c/\d+)", [&](const httplib::Request&, httplib::Response& response) {
    // `inFlight` and `peak` are atomics because each request runs on its own server thread.
    const int now = ++inFlight;
    int seen = peak.load();
    // Raises `peak` to `now` only when `now` is larger. On failure compare_exchange_weak reloads
    // `seen`, so the loop ends once `peak` is at least `now`. Example: with a peak of 2 and now at
    // 3, it stores 3.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    // Holding each request for 150 ms makes fetches that the run allows at once overlap on the
    // server.
    server.Hold(150);
    --inFlight;
    response.set_content(RssDocument("C", 1), "application/rss+xml");
  });
  server.Start();
  world.settings.HttpThreadMax = GetParam().threadMax;
  // Every channel is on this one host: its own limit must not be the one counted here.
  world.settings.HttpPerHostMax = GetParam().threadMax;
  // With Ctrl held the run fetches one channel at a time, whatever HttpThreadMax says.
  world.keys.ctrl = GetParam().ctrl;
  for (int i = 0; i < 7; ++i) Channel("/c/" + std::to_string(i));
  bool busyDuringRun = false;
  RunAndWait([&] {
    world.Run().SB_NewClick(RunSender::kUpdateButton);
    // This is read right after the click while the run is going: the view records busyWindow from
    // LockUserInterface.
    busyDuringRun = world.view.busy;
  });
  EXPECT_EQ(peak.load(), GetParam().expectedPeak);
  EXPECT_EQ(busyDuringRun, GetParam().ctrl);
  EXPECT_EQ(world.Run().NewItemCount(), 7);
  EXPECT_EQ(server.Requests().size(), 7u);
}

// With seven channels, three workers peak at 3 and one worker peaks at 1. Ctrl pins the peak at 1
// even with eight workers. Each case's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(UpdateRun, RunConcurrency,
                         ::testing::Values(ConcurrencyCase{"ThreeWorkers", 3, false, 3},
                                           ConcurrencyCase{"OneWorker", 1, false, 1},
                                           ConcurrencyCase{"CtrlFetchesOneByOne", 8, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRunNetwork, HtmlChannelsInLinkAndPatternMode) {
  std::string links =
      "<html><head><title>Links</title></head><body><ul>"
      "<li><a href=\"/a/1.html\">One</a></li><li><a href=\"/a/2.html\">Two</a></li></ul></body></html>";
  // The mutex guards `links`, which the server thread reads while the test thread edits it between
  // runs.
  std::mutex pageMutex;
  server.Routes().Get("/links.html", [&](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(pageMutex);
    response.set_content(links, "text/html");
  });
  server.Routes().Get("/pattern.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html><head><title>P</title></head><body><h2>First</h2><h2>Second</h2></body></html>",
                         "text/html");
  });
  server.Start();
  TTreeNodeExt* linkChannel = Channel("/links.html");
  // htmlrss makes both pages HTML channels. The channel with a regexpr is in pattern mode, and the
  // other turns its links into items.
  Data(linkChannel).htmlrss = 1;
  TTreeNodeExt* patternChannel = Channel("/pattern.html");
  Data(patternChannel).htmlrss = 1;
  // Each match's `{title}` group becomes one item's title, so the two h2 elements give two items
  // on the very first run.
  Data(patternChannel).regexpr = "<h2>({title}.*?)</h2>";

  FullRun();
  // The first visit of a page only notes its links.
  EXPECT_EQ(Data(linkChannel).Count(), 0u);
  EXPECT_EQ(Data(linkChannel).Site.title, "Links");
  EXPECT_EQ(linkChannel->Kind(), store::NodeKind::kChannel);
  ASSERT_EQ(Data(patternChannel).Count(), 2u);
  EXPECT_EQ(patternChannel->Kind(), store::NodeKind::kChannel);

  {
    std::lock_guard lock(pageMutex);
    // Adds a third link before the list's end. The next run reports only this link, as one new
    // item.
    links.insert(links.find("</ul>"), "<li><a href=\"/a/3.html\">The third story of the day</a></li>");
  }
  FullRun();
  ASSERT_EQ(Data(linkChannel).Count(), 1u);
  EXPECT_EQ(Data(linkChannel).Items()[0]->title, "The third story of the day");
  // The relative href is stored as an absolute address on the same server.
  EXPECT_EQ(Data(linkChannel).Items()[0]->link, server.Url("/a/3.html"));
  EXPECT_EQ(world.Run().NewItemCount(), 1);
}

// Two documents fail differently. One is malformed XML, and its log entry carries an error code
// and the content. The other is well-formed but no feed, and its entry takes its title and link
// from the channel and points back to the channel's list as Owner.
TEST_F(UpdateRunNetwork, ErrorLogEntriesForDocumentsThatAreNoFeeds) {
  server.Routes().Get("/bad.xml", [](const httplib::Request&, httplib::Response& response) {
    // A fault no repair mends: an attribute given twice.
    response.set_content("<rss version=\"2.0\" version=\"2.0\"><channel><title>x</title></channel></rss>",
                         "application/xml");
  });
  server.Routes().Get("/page.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html><body>not a feed</body></html>", "application/xml");
  });
  server.Start();
  world.settings.HttpThreadMax = 1;  // the log in the order of the tree
  TTreeNodeExt* bad = Channel("/bad.xml");
  TTreeNodeExt* page = Channel("/page.xml");
  Data(page).Site.title = J("ページ");
  Data(page).Site.link = "http://example.jp/page";
  FullRun();
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()),
            (std::vector<std::string>{J("XMLフォーマットが不正 - /bad.xml"), J("Feedフォーマットが不正 - ページ")}));
  const store::TSiteList& log = *world.store.Tree().ErrorLogNode()->Data();
  EXPECT_NE(log.Items()[0]->desc.find(J("エラーコード > ")), std::string::npos);
  EXPECT_NE(log.Items()[0]->desc.find(J("<br><br>内容 > \"")), std::string::npos);
  EXPECT_EQ(log.Items()[1]->desc, "");
  EXPECT_EQ(log.Items()[1]->link, "http://example.jp/page");
  EXPECT_EQ(log.Items()[1]->Owner, page->Data());
  // Both new entries are unread.
  EXPECT_EQ(world.store.Tree().ErrorLogNode()->UnreadTotal(), 2);
  EXPECT_EQ(bad->Kind(), store::NodeKind::kError);
  EXPECT_EQ(page->Kind(), store::NodeKind::kError);
  // The next fetch of a document that failed is unconditional.
  EXPECT_EQ(Data(bad).server, "");
}

// A timer run fetches only the channels that are due, and tries the failed ones once more.
TEST_F(UpdateRunNetwork, TimerRunRetriesFailuresOnce) {
  // Every request gets a 500, so both passes of the timer run fail.
  server.Routes().Get("/fails.xml",
                      [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  ServeConditionalFeed(server, "/fine.xml", RssDocument("Fine", 1));
  server.Start();
  TTreeNodeExt* fails = Channel("/fails.xml");
  TTreeNodeExt* fine = Channel("/fine.xml");
  TTreeNodeExt* recent = Channel("/recent.xml");
  // `client` is the time of the last fetch in days, so this channel is not due. /recent.xml has no
  // route; its zero requests show that it was skipped and not fetched.
  Data(recent).client = world.today - 10.0 / 1440;  // ten minutes ago; the interval is 60
  FullRun(RunSender::kTimer);
  // The failing feed is asked twice, once in the pass and once in the retry. The good feed is
  // asked once.
  EXPECT_EQ(RequestsFor("/fails.xml").size(), 2u);
  EXPECT_EQ(RequestsFor("/fine.xml").size(), 1u);
  EXPECT_EQ(RequestsFor("/recent.xml").size(), 0u);
  EXPECT_EQ(fails->Kind(), store::NodeKind::kError);
  EXPECT_EQ(fine->Kind(), store::NodeKind::kChannel);
  // Two entries: one per pass.
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()).size(), 2u);
  // The window is visible: the list is not reloaded and the balloon says why.
  EXPECT_TRUE(world.Run().KeepList());
  // Three parts joined by blank lines: new items, failures, and why the list was kept.
  EXPECT_EQ(world.view.balloons.back(), J("新着情報が 1 件あります。") + "\r\n\r\n" +
                                            J("更新に失敗した項目が 1 件ありました。") + "\r\n\r\n" +
                                            J("閲覧中の可能性がありますのでリストの再読込は行いません。"));
}

// A resume on a group asks once. It resumes the stopped channels and leaves running ones alone:
// `a` is fetched and runs again, `b` fails and stays stopped, and `c` is never requested.
TEST_F(UpdateRunNetwork, ResumeFetchesStoppedChannelsOnly) {
  ServeConditionalFeed(server, "/a.xml", RssDocument("A", 1));
  server.Routes().Get("/b.xml", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
  ServeConditionalFeed(server, "/c.xml", RssDocument("C", 1));
  server.Start();
  TTreeNodeExt* group = world.store.Tree().AddChild(world.store.Tree().RootNode(), "G", store::NodeKind::kGroup);
  TTreeNodeExt* a = world.AddChannel("a", server.Url("/a.xml"), group);
  TTreeNodeExt* b = world.AddChannel("b", server.Url("/b.xml"), group);
  TTreeNodeExt* c = world.AddChannel("c", server.Url("/c.xml"), group);
  world.store.Tree().SetNodeKind(a, store::NodeKind::kStopped);
  world.store.Tree().SetNodeKind(b, store::NodeKind::kStopped);
  Data(b).gonecount = 3;
  world.dialogs.Answer(true);
  // The dialog is answered yes beforehand, so UpdateSelection returns true and the run starts
  // inside the lambda.
  RunAndWait([&] { EXPECT_TRUE(world.Run().UpdateSelection(SelectionMode::kResume, group)); });
  EXPECT_EQ(world.dialogs.shown.at(0).text, "選択されているグループ内の全てのチャンネルの購読を開始しますか？");
  EXPECT_EQ(a->Kind(), store::NodeKind::kChannel);
  EXPECT_EQ(Data(a).Count(), 1u);
  // A failed resume stays stopped; the counter was cleared by the resume and a resume
  // does not count a 404.
  EXPECT_EQ(b->Kind(), store::NodeKind::kStopped);
  EXPECT_EQ(Data(b).gonecount, 0);
  // One resumed channel failed, so the selection as a whole did not succeed.
  EXPECT_FALSE(world.Run().LastSelectionSucceeded());
  EXPECT_TRUE(RequestsFor("/c.xml").empty());
  EXPECT_EQ(c->Kind(), store::NodeKind::kChannel);
}

}  // namespace
}  // namespace fetch
