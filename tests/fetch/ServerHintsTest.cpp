// SPDX-License-Identifier: MIT
// What servers ask of a polite client, against a server inside the test process that
// counts what it is asked: entity tags, Retry-After, Cache-Control max-age, and the limit
// of fetches at once to one host.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "UpdateRunNetworkFixture.h"
#include "UpdateRunSupport.h"
#include "fetch/ResponseHeaders.h"
#include "fetch/UpdateTexts.h"
#include "store/datafile/DataFileParser.h"
#include "store/datafile/DataFileWriter.h"
#include "store/journal/RecoveryCounter.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;
using text::J;

constexpr double kSecond = 1.0 / 86'400;

void ServeFeed(testsupport::LoopbackServer& server, const std::string& path) {
  server.Routes().Get(path, [](const httplib::Request&, httplib::Response& response) {
    response.set_content(RssDocument("Feed", 1), "application/rss+xml");
  });
}

// The system clock `seconds` from now as an HTTP date.
std::string HttpDateAfter(int seconds) {
  const std::time_t when = std::time(nullptr) + seconds;
  std::tm parts{};
  gmtime_r(&when, &parts);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return buffer;
}

TEST_F(UpdateRunNetwork, AServerThatSendsOnlyAnEntityTagAnswersNotModified) {
  std::atomic<int> version{1};
  server.Routes().Get("/tagged.xml", [&](const httplib::Request& request, httplib::Response& response) {
    const int current = version;
    const std::string tag = current == 1 ? "W/\"v1\"" : current == 2 ? "\"v2\"" : "";
    if (!tag.empty() && request.get_header_value("If-None-Match") == tag) {
      response.status = 304;
      return;
    }
    if (tag.empty()) {
      // The server stops tagging and dates its documents instead.
      response.set_header("Last-Modified", "Wed, 01 Jan 2025 00:00:00 GMT");
    } else {
      response.set_header("ETag", tag);
    }
    // Two items of its own in each version.
    response.set_content(RssDocument("Tagged", 2, "v" + std::to_string(current) + "-"), "application/rss+xml");
  });
  server.Start();
  TTreeNodeExt* node = Channel("/tagged.xml");

  FullRun();
  EXPECT_EQ(Data(node).Count(), 2u);
  EXPECT_EQ(Data(node).etag, "W/\"v1\"");
  EXPECT_EQ(Data(node).server, "");

  // Unchanged: one request, answered 304, and the channel as it was.
  FullRun();
  ASSERT_EQ(RequestsFor("/tagged.xml").size(), 2u);
  EXPECT_EQ(RequestsFor("/tagged.xml")[1].Header("If-None-Match"), "W/\"v1\"");
  EXPECT_EQ(RequestsFor("/tagged.xml")[1].Count("If-Modified-Since"), 0u);
  EXPECT_EQ(world.Run().NewItemCount(), 0);
  EXPECT_EQ(Data(node).Count(), 2u);
  EXPECT_EQ(Data(node).etag, "W/\"v1\"");
  EXPECT_EQ(node->Kind(), store::NodeKind::kChannel);

  // A new tag is a new document.
  version = 2;
  FullRun();
  EXPECT_EQ(Data(node).Count(), 4u);
  EXPECT_EQ(Data(node).etag, "\"v2\"");

  // Shift on the button asks without any condition.
  world.keys.shift = true;
  FullRun(RunSender::kUpdateButton);
  world.keys.shift = false;
  EXPECT_EQ(RequestsFor("/tagged.xml").back().Count("If-None-Match"), 0u);

  // A document without a tag leaves none behind.
  version = 3;
  FullRun();
  EXPECT_EQ(Data(node).Count(), 6u);
  EXPECT_EQ(Data(node).etag, "");
  EXPECT_EQ(Data(node).server, "Wed, 01 Jan 2025 00:00:00 GMT");
  EXPECT_EQ(RequestsFor("/tagged.xml").size(), 5u);
}

TEST_F(UpdateRunNetwork, AStoredTagCannotAddAHeaderLine) {
  server.Routes().Get("/feed.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(RssDocument("Feed", 1), "application/rss+xml");
  });
  server.Start();
  TTreeNodeExt* node = Channel("/feed.xml");
  // What a damaged data file could hold: the loader turns a TAB into a line break.
  Data(node).etag = "\"a\"\r\nX-Injected: 1";
  Data(node).server = "yesterday\r\nX-Injected: 2";
  FullRun();
  ASSERT_EQ(RequestsFor("/feed.xml").size(), 1u);
  const testsupport::SeenRequest seen = RequestsFor("/feed.xml")[0];
  EXPECT_EQ(seen.Count("X-Injected"), 0u);
  EXPECT_EQ(seen.Header("If-None-Match"), "\"a\"X-Injected: 1");
  EXPECT_EQ(Data(node).Count(), 1u);
}

// A server that refuses while it is busy: it answers with `status` and the Retry-After
// value the test gives, or with the feed once the test says it is free again.
struct RetryCase {
  const char* name;
  int status;
  bool dateForm;  // an HTTP date instead of a number of seconds
};

class RetryAfterRuns : public UpdateRunNetwork, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryAfterRuns, TheChannelIsNotAskedAgainUntilThen) {
  std::atomic<bool> busy{true};
  const RetryCase& test = GetParam();
  server.Routes().Get("/busy.xml", [&](const httplib::Request&, httplib::Response& response) {
    if (busy) {
      response.status = test.status;
      if (test.dateForm) {
        // Ten minutes by the server's own clock, which is an hour behind.
        response.set_header("Date", HttpDateAfter(-3600));
        response.set_header("Retry-After", HttpDateAfter(-3000));
      } else {
        response.set_header("Retry-After", "600");
      }
      return;
    }
    response.set_content(RssDocument("Busy", 2), "application/rss+xml");
  });
  ServeFeed(server, "/other.xml");
  server.Start();
  TTreeNodeExt* node = Channel("/busy.xml");
  Data(node).refresh = 1;  // due for every timer run but for the server's wait
  Channel("/other.xml");

  FullRun();
  EXPECT_EQ(node->Kind(), store::NodeKind::kError);
  EXPECT_NEAR(Data(node).retrydate, world.today + 600 * kSecond, 2 * kSecond);
  ASSERT_EQ(ErrorLogTitles(world.store.Tree()), std::vector<std::string>{J("更新の延期 - /busy.xml")});
  const std::string cause =
      std::to_string(test.status) + (test.status == 429 ? " Too Many Requests" : " Service Unavailable");
  EXPECT_EQ(world.store.Tree().ErrorLogNode()->Data()->Items()[0]->desc, RetryLaterDetail(Data(node).retrydate, cause));
  EXPECT_EQ(world.Run().ErrorCount(), 1);

  // Before then neither a run of the button nor a timer run asks.
  world.today += 300 * kSecond;
  FullRun(RunSender::kUpdateButton);
  FullRun(RunSender::kTimer);
  EXPECT_EQ(RequestsFor("/busy.xml").size(), 1u);
  EXPECT_EQ(RequestsFor("/other.xml").size(), 2u);  // the other channel of the tree is asked as ever
  EXPECT_EQ(node->Kind(), store::NodeKind::kError);

  // The wait survives a save and a load of plover.dat: a program started anew waits too.
  store::RecoveryCounter counter(1);
  const std::string saved = store::SerializeChannelTree(world.store.Tree(), world.settings, world.today, counter);
  RunWorld restarted{loop};
  restarted.onEnded = [this] { loop.Quit(); };
  restarted.today = world.today;
  ASSERT_TRUE(store::ParseChannelData(saved, restarted.store, nullptr).Accepted());
  restarted.Run().SB_NewClick(RunSender::kMenu);
  while (restarted.runsEnded == 0) loop.Run();
  EXPECT_EQ(restarted.runsEnded, 1);
  EXPECT_EQ(RequestsFor("/busy.xml").size(), 1u);

  // Once the time has come, the channel is asked again, and the wait is over.
  busy = false;
  world.today += 310 * kSecond;
  FullRun();
  EXPECT_EQ(RequestsFor("/busy.xml").size(), 2u);
  EXPECT_EQ(Data(node).Count(), 2u);
  EXPECT_EQ(Data(node).retrydate, 0);
  EXPECT_EQ(node->Kind(), store::NodeKind::kChannel);
}

INSTANTIATE_TEST_SUITE_P(UpdateRun, RetryAfterRuns,
                         ::testing::Values(RetryCase{"TooManyRequestsSeconds", 429, false},
                                           RetryCase{"TooManyRequestsDate", 429, true},
                                           RetryCase{"UnavailableSeconds", 503, false},
                                           RetryCase{"UnavailableDate", 503, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRunNetwork, RefusalsWithoutAUsableRetryAfterAreFailuresAsEver) {
  server.Routes().Get("/refused.xml",
                      [](const httplib::Request&, httplib::Response& response) { response.status = 429; });
  server.Routes().Get("/junk.xml", [](const httplib::Request&, httplib::Response& response) {
    response.status = 503;
    response.set_header("Retry-After", "soon");
  });
  server.Routes().Get("/forever.xml", [](const httplib::Request&, httplib::Response& response) {
    response.status = 503;
    response.set_header("Retry-After", "999999999");
  });
  server.Start();
  world.settings.HttpThreadMax = 1;  // the log in the order of the tree
  TTreeNodeExt* refused = Channel("/refused.xml");
  TTreeNodeExt* junk = Channel("/junk.xml");
  TTreeNodeExt* forever = Channel("/forever.xml");
  FullRun();
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()),
            (std::vector<std::string>{J("応答無し - /refused.xml"), J("応答無し - /junk.xml"),
                                      J("更新の延期 - /forever.xml")}));
  EXPECT_EQ(world.store.Tree().ErrorLogNode()->Data()->Items()[0]->desc, "429 Too Many Requests");
  EXPECT_EQ(Data(refused).retrydate, 0);
  EXPECT_EQ(Data(junk).retrydate, 0);
  // No server silences a channel for longer than a week.
  EXPECT_NEAR(Data(forever).retrydate, world.today + kMaxRetryAfterSeconds * kSecond, kSecond);
  EXPECT_EQ(refused->Kind(), store::NodeKind::kError);

  world.today += 60 * kSecond;
  FullRun();
  EXPECT_EQ(RequestsFor("/refused.xml").size(), 2u);
  EXPECT_EQ(RequestsFor("/junk.xml").size(), 2u);
  EXPECT_EQ(RequestsFor("/forever.xml").size(), 1u);
}

TEST_F(UpdateRunNetwork, ASelectedChannelIsAskedWhileItsServerWaitsButNotAGroup) {
  std::atomic<bool> busy{true};
  server.Routes().Get("/busy.xml", [&](const httplib::Request&, httplib::Response& response) {
    if (busy) {
      response.status = 429;
      response.set_header("Retry-After", "3600");
      return;
    }
    response.set_content(RssDocument("Busy", 1), "application/rss+xml");
  });
  ServeFeed(server, "/free.xml");
  server.Start();
  TTreeNodeExt* group = world.store.Tree().AddChild(world.store.Tree().RootNode(), "G", store::NodeKind::kGroup);
  TTreeNodeExt* held = world.AddChannel("held", server.Url("/busy.xml"), group);
  world.AddChannel("free", server.Url("/free.xml"), group);
  FullRun();
  const double until = Data(held).retrydate;
  ASSERT_GT(until, world.today);

  RunAndWait([&] { EXPECT_TRUE(world.Run().UpdateSelection(SelectionMode::kUpdate, group)); });
  EXPECT_EQ(RequestsFor("/busy.xml").size(), 1u);
  EXPECT_EQ(RequestsFor("/free.xml").size(), 2u);
  // The progress says why the channel was passed by.
  EXPECT_NE(std::find(world.view.checking.begin(), world.view.checking.end(), HeldText("held", until)),
            world.view.checking.end());
  EXPECT_EQ(world.Run().DoneCount(), 2);

  // The user who picks the channel itself is asking for it.
  busy = false;
  RunAndWait([&] { EXPECT_TRUE(world.Run().UpdateSelection(SelectionMode::kUpdate, held)); });
  EXPECT_EQ(RequestsFor("/busy.xml").size(), 2u);
  EXPECT_EQ(Data(held).Count(), 1u);
  EXPECT_EQ(Data(held).retrydate, 0);
}

TEST_F(UpdateRunNetwork, MaxAgeHoldsBackTimerRunsOnly) {
  server.Routes().Get("/fresh.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Cache-Control", "public, max-age=7200");
    response.set_content(RssDocument("Fresh", 1), "application/rss+xml");
  });
  server.Start();
  world.settings.TrayRefreshTime = 60;
  TTreeNodeExt* node = Channel("/fresh.xml");
  const auto asked = [this] { return RequestsFor("/fresh.xml").size(); };

  FullRun(RunSender::kTimer);  // never fetched: due
  EXPECT_EQ(asked(), 1u);
  EXPECT_EQ(Data(node).maxage, 7200);

  // The user's hour has passed, the server's two hours have not: the timer leaves it alone.
  world.today += 61.0 / 1440;
  FullRun(RunSender::kTimer);
  EXPECT_EQ(asked(), 1u);
  // The button, the menus and the selected update ask whatever the server said.
  FullRun(RunSender::kUpdateButton);
  EXPECT_EQ(asked(), 2u);

  // Without the setting the user's interval is all that counts.
  world.settings.UseCacheMaxAge = false;
  world.today += 61.0 / 1440;
  FullRun(RunSender::kTimer);
  EXPECT_EQ(asked(), 3u);

  world.settings.UseCacheMaxAge = true;
  world.today += 119.0 / 1440;
  FullRun(RunSender::kTimer);
  EXPECT_EQ(asked(), 3u);
  world.today += 1.0 / 1440;
  FullRun(RunSender::kTimer);
  EXPECT_EQ(asked(), 4u);
}

// A server that counts the requests it holds at once, for each host name it is asked
// under. It holds every request until as many are out as the run may have out in all
// (`expectedPeak`), or until every request the run will make (`expectedRequests`) has come,
// and then lets all of them go: a run that sends more to one host than it should shows it
// at once, and a run that keeps the second host waiting behind the first never fills its
// places, which a generous limit on each wait turns into a failure instead of a hang.
class HostCountingServer {
 public:
  HostCountingServer(testsupport::LoopbackServer& server, int expectedPeak, int expectedRequests)
      : expectedPeak_(expectedPeak), expectedRequests_(expectedRequests) {
    server.Routes().Get(R"(/h/\w+)", [this](const httplib::Request& request, httplib::Response& response) {
      Hold(request.get_header_value("Host"));
      response.set_content(RssDocument("H", 1), "application/rss+xml");
    });
  }

  int Peak(const std::string& host) const {
    std::lock_guard lock(mutex_);
    const auto found = peak_.find(host);
    return found == peak_.end() ? 0 : found->second;
  }
  int PeakTotal() const {
    std::lock_guard lock(mutex_);
    return peakTotal_;
  }

 private:
  void Hold(const std::string& host) {
    std::unique_lock lock(mutex_);
    peak_[host] = std::max(peak_[host], ++inFlight_[host]);
    peakTotal_ = std::max(peakTotal_, ++total_);
    const int arrivedIn = round_;
    const auto released = [&] {
      if (round_ != arrivedIn) return true;
      if (total_ < expectedPeak_ && finished_ + total_ < expectedRequests_) return false;
      ++round_;  // this one and every one held with it go
      changed_.notify_all();
      return true;
    };
    changed_.wait_for(lock, std::chrono::seconds(5), released);
    --inFlight_[host];
    --total_;
    ++finished_;
    changed_.notify_all();
  }

  const int expectedPeak_;
  const int expectedRequests_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> inFlight_;
  std::map<std::string, int> peak_;
  int total_ = 0;
  int peakTotal_ = 0;
  int finished_ = 0;
  int round_ = 0;
};

// The targets of the first `count` requests the server saw, in any order.
std::multiset<std::string> FirstTargets(const testsupport::LoopbackServer& server, size_t count) {
  const std::vector<testsupport::SeenRequest> seen = server.Requests();
  std::multiset<std::string> targets;
  for (size_t i = 0; i < count && i < seen.size(); ++i) targets.insert(seen[i].target);
  return targets;
}

TEST_F(UpdateRunNetwork, AtMostTheHostLimitAtOnceToOneHostWhileHostsRunSideBySide) {
  HostCountingServer counting(server, 4, 12);
  server.Start();
  world.settings.HttpThreadMax = 4;
  world.settings.HTTPTimeout = 60;
  ASSERT_EQ(world.settings.HttpPerHostMax, 2);
  // Six channels of one host first in the tree, then six of another host name of the same
  // machine: the second host's channels must not wait behind the first host's.
  const std::string numeric = "127.0.0.1:" + std::to_string(server.Port());
  const std::string named = "localhost:" + std::to_string(server.Port());
  for (int i = 0; i < 6; ++i)
    world.AddChannel("a" + std::to_string(i), "http://" + numeric + "/h/a" + std::to_string(i));
  for (int i = 0; i < 6; ++i) world.AddChannel("b" + std::to_string(i), "http://" + named + "/h/b" + std::to_string(i));
  FullRun();
  EXPECT_EQ(counting.Peak(numeric), 2);
  EXPECT_EQ(counting.Peak(named), 2);
  EXPECT_EQ(counting.PeakTotal(), 4);
  // The second host was asked before the first host's third channel.
  EXPECT_EQ(FirstTargets(server, 4), (std::multiset<std::string>{"/h/a0", "/h/a1", "/h/b0", "/h/b1"}));
  EXPECT_EQ(server.Requests().size(), 12u);
  EXPECT_EQ(world.Run().NewItemCount(), 12);
  EXPECT_EQ(world.Run().ErrorCount(), 0);
}

TEST_F(UpdateRunNetwork, TheHostLimitIsASettingAndHoldsForSelectedUpdates) {
  HostCountingServer counting(server, 6, 12);
  server.Start();
  world.settings.HttpThreadMax = 6;
  world.settings.HttpPerHostMax = 3;
  world.settings.HTTPTimeout = 60;
  const std::string numeric = "127.0.0.1:" + std::to_string(server.Port());
  const std::string named = "localhost:" + std::to_string(server.Port());
  for (int i = 0; i < 6; ++i)
    world.AddChannel("a" + std::to_string(i), "http://" + numeric + "/h/a" + std::to_string(i));
  for (int i = 0; i < 6; ++i) world.AddChannel("b" + std::to_string(i), "http://" + named + "/h/b" + std::to_string(i));
  RunAndWait([&] { world.Run().UpdateSelection(SelectionMode::kUpdate, world.store.Tree().RootNode()); });
  EXPECT_EQ(counting.Peak(numeric), 3);
  EXPECT_EQ(counting.Peak(named), 3);
  EXPECT_EQ(counting.PeakTotal(), 6);
  EXPECT_EQ(FirstTargets(server, 6),
            (std::multiset<std::string>{"/h/a0", "/h/a1", "/h/a2", "/h/b0", "/h/b1", "/h/b2"}));
  EXPECT_EQ(world.Run().NewItemCount(), 12);
}

}  // namespace
}  // namespace fetch
