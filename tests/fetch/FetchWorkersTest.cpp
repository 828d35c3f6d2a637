// SPDX-License-Identifier: MIT
// Fetch workers against a server inside the test process: each worker on its own thread,
// its result handed back through the loop.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fetch/FetchWorkers.h"
#include "fetch/HttpSettings.h"
#include "fetch/TransportPool.h"
#include "formats/feeds/FeedResult.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using testsupport::LoopbackServer;
using text::J;

constexpr char kDate[] = "Sat, 01 Jan 2000 00:00:00 GMT";

class FetchWorkersTest : public testing::Test {
 protected:
  FetchJob Job(const std::string& url) {
    FetchJob job;
    job.Http.Proxy.ProxyMode = 0;
    job.Http.UserAgent = UserAgentText(AgentKind::kWorker);
    job.Http.ConnectTimeoutMs = 30000;
    job.Http.ReceiveTimeoutMs = 30000;
    job.Url = url;
    return job;
  }

  // Starts one worker and waits for its completion.
  FetchOutcome Fetch(FetchJob job) {
    std::optional<FetchOutcome> outcome;
    int calls = 0;
    const size_t threadsBefore = workers.ThreadCount();
    workers.Start(std::move(job), [&](FetchWorkers::WorkerId, FetchOutcome result) {
      ++calls;
      outcome = std::move(result);
    });
    loop.RunUntil([&] { return outcome.has_value(); });
    loop.RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(workers.RunningCount(), 0u);
    // Its thread was joined with its completion (a given-up worker's may be joined too).
    EXPECT_LE(workers.ThreadCount(), threadsBefore);
    return outcome.value_or(FetchOutcome{});
  }

  // "/hop/N" redirects with `status` to "/hop/N-1"; "/hop/0" is the feed.
  void ServeChain(int status) {
    server.Routes().Get(R"(/hop/(\d+))", [status](const httplib::Request& request, httplib::Response& response) {
      const int left = std::stoi(request.matches[1]);
      if (left == 0) {
        response.set_content("<rss>end</rss>", "application/xml");
        return;
      }
      response.status = status;
      response.set_header("Location", "/hop/" + std::to_string(left - 1));
    });
  }

  testsupport::ManualEventLoop loop;
  std::atomic<bool> cancel{false};
  FetchWorkers workers{loop, cancel};
  LoopbackServer server;
};

TEST_F(FetchWorkersTest, ConditionalFetchWithAuthorization) {
  server.Routes().Get("/feed", [](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("If-Modified-Since") == kDate) {
      response.status = 304;
      return;
    }
    response.set_header("Last-Modified", kDate);
    response.set_content("<rss/>", "application/xml");
  });
  server.Start();

  FetchJob first = Job(server.Url("/feed"));
  first.Authorization = "user:pass word";
  first.Resubscribe = true;
  const FetchOutcome fetched = Fetch(first);
  EXPECT_TRUE(fetched.GotDocument);
  EXPECT_FALSE(fetched.Failed);
  EXPECT_EQ(fetched.Document.value_or("<none>"), "<rss/>");
  EXPECT_EQ(fetched.LastModified, kDate);
  EXPECT_EQ(fetched.StatusCode, 200);
  EXPECT_TRUE(fetched.Resubscribe);
  EXPECT_EQ(server.Requests().back().Header("Authorization"), "Basic dXNlcjpwYXNzIHdvcmQ=");
  EXPECT_EQ(server.Requests().back().Header("User-Agent"), UserAgentText(AgentKind::kWorker));

  FetchJob again = Job(server.Url("/feed"));
  again.IfModifiedSince = kDate;
  const FetchOutcome unchanged = Fetch(again);
  EXPECT_FALSE(unchanged.GotDocument);
  EXPECT_FALSE(unchanged.Failed);
  EXPECT_FALSE(unchanged.Document.has_value());
  EXPECT_EQ(unchanged.LastModified, "");
  EXPECT_EQ(unchanged.StatusCode, 304);
}

// A job that asks for it gets its document back read, by the worker on its own thread,
// after the redirects it followed; a failed or unchanged fetch has nothing to read.
TEST_F(FetchWorkersTest, ReadsTheDocumentOnItsOwnThreadWhenAsked) {
  server.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.status = 302;
    response.set_header("Location", "/feed");
  });
  server.Routes().Get("/feed", [](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("If-Modified-Since") == kDate) {
      response.status = 304;
      return;
    }
    response.set_content(
        "<rss version=\"2.0\"><channel><title>\xe3\x83\x9d\xe8\xa1\xa8</title>"
        "<item><title>a</title><pubDate>Sat, 01 Jan 2000 09:00:00 +0900</pubDate></item>"
        "<item><title>b</title></item></channel></rss>",
        "application/xml");
  });
  server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<rss><channel>", "application/xml");
  });
  server.Start();
  formats::FeedReading reading;
  reading.Now = 40000.5;
  reading.LocalZone = formats::ZoneRules::Fixed(9 * 60);

  FetchJob job = Job(server.Url("/moved"));
  job.Reading = reading;
  const FetchOutcome read = Fetch(job);
  EXPECT_TRUE(read.GotDocument);
  EXPECT_FALSE(read.Document.has_value()) << "the bytes went into the records";
  ASSERT_TRUE(read.Parsed.has_value());
  EXPECT_EQ(read.Url, server.Url("/feed"));
  EXPECT_EQ(read.Parsed->DocumentKind, formats::ParsedFeed::Kind::kFeed);
  EXPECT_EQ(read.Parsed->Header.title, J("ポ表"));
  ASSERT_EQ(read.Parsed->Items.size(), 2u);
  EXPECT_EQ(read.Parsed->Items[0].modified, 36526.375);  // 2000-01-01 09:00 in the zone of the job
  // The undated item is dated just before the moment the job gave.
  EXPECT_LT(read.Parsed->Items[1].modified, reading.Now);
  EXPECT_GT(read.Parsed->Items[1].modified, reading.Now - 1e-6);

  job.Url = server.Url("/broken");
  const FetchOutcome broken = Fetch(job);
  ASSERT_TRUE(broken.Parsed.has_value());
  EXPECT_EQ(broken.Parsed->Failure, formats::FeedResult::kBadXml);

  job.Url = server.Url("/feed");
  job.IfModifiedSince = kDate;
  const FetchOutcome unchanged = Fetch(job);
  EXPECT_FALSE(unchanged.Parsed.has_value());
  EXPECT_EQ(unchanged.StatusCode, 304);
}

// The fetches of a run share their sessions: one after another to one server, they go out
// on one connection; workers without the run's sessions open one each.
TEST_F(FetchWorkersTest, FetchesOfARunReuseTheirConnections) {
  server.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<rss/>", "application/xml");
  });
  server.Start();
  auto sessions = std::make_shared<TransportPool>(4);
  for (int i = 0; i < 3; ++i) {
    FetchJob job = Job(server.Url("/feed"));
    job.Sessions = sessions;
    EXPECT_TRUE(Fetch(job).GotDocument);
  }
  EXPECT_EQ(sessions->IdleCount(), 1u);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Fetch(Job(server.Url("/feed"))).GotDocument);

  const std::vector<testsupport::SeenRequest> seen = server.Requests();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].remotePort, seen[0].remotePort);
  EXPECT_EQ(seen[2].remotePort, seen[0].remotePort);
  EXPECT_NE(seen[3].remotePort, seen[0].remotePort);
  EXPECT_NE(seen[4].remotePort, seen[3].remotePort);
}

struct RedirectCase {
  const char* name;
  int status;
  int hops;
  bool hasChannel;
  bool gotDocument;
  const char* movedTo;  // the path MovedTo names; empty for none
};

class FetchWorkersRedirectTest : public FetchWorkersTest, public testing::WithParamInterface<RedirectCase> {};

TEST_P(FetchWorkersRedirectTest, FollowsAtMostFiveHops) {
  const RedirectCase& test = GetParam();
  ServeChain(test.status);
  server.Start();
  FetchJob job = Job(server.Url("/hop/" + std::to_string(test.hops)));
  job.HasChannel = test.hasChannel;
  const FetchOutcome outcome = Fetch(job);
  EXPECT_EQ(outcome.GotDocument, test.gotDocument);
  EXPECT_EQ(outcome.Failed, !test.gotDocument);
  if (test.gotDocument) {
    EXPECT_EQ(outcome.Document.value_or(""), "<rss>end</rss>");
    EXPECT_EQ(outcome.StatusCode, 200);
  } else {
    EXPECT_FALSE(outcome.Document.has_value());
  }
  if (test.gotDocument && test.hasChannel) {
    EXPECT_EQ(outcome.Url, server.Url("/hop/0"));
  }
  EXPECT_EQ(outcome.MovedTo, *test.movedTo != '\0' ? server.Url(test.movedTo) : "");
}

INSTANTIATE_TEST_SUITE_P(Chains, FetchWorkersRedirectTest,
                         testing::Values(RedirectCase{"FiveFound", 302, 5, true, true, ""},
                                         RedirectCase{"SixFound", 302, 6, true, false, ""},
                                         RedirectCase{"TemporaryRedirect", 307, 1, true, true, ""},
                                         RedirectCase{"MovedPermanently", 301, 1, true, true, "/hop/0"},
                                         RedirectCase{"SixMoves", 301, 6, true, false, "/hop/1"},
                                         // Without a channel a permanent move is left to the transport.
                                         RedirectCase{"MovedWithoutChannel", 301, 3, false, true, ""},
                                         RedirectCase{"SeeOther", 303, 1, true, false, ""}),
                         [](const testing::TestParamInfo<RedirectCase>& info) { return std::string(info.param.name); });

TEST_F(FetchWorkersTest, ARedirectWithoutLocationIsRepeatedWithAutomaticRedirects) {
  std::atomic<int> calls{0};
  server.Routes().Get("/feed", [&](const httplib::Request&, httplib::Response& response) {
    if (calls++ == 0) {
      response.status = 302;
      return;
    }
    response.set_content("<rss/>", "application/xml");
  });
  server.Start();
  const FetchOutcome outcome = Fetch(Job(server.Url("/feed")));
  EXPECT_TRUE(outcome.GotDocument);
  EXPECT_EQ(calls.load(), 2);
  EXPECT_EQ(outcome.Url, server.Url("/feed"));
}

TEST_F(FetchWorkersTest, FailuresOfTheServer) {
  server.Routes().Get("/gone", [](const httplib::Request&, httplib::Response& response) { response.status = 410; });
  server.Routes().Get("/short", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(100, 'x'), "application/xml");
  });
  server.Start();
  const FetchOutcome gone = Fetch(Job(server.Url("/gone")));
  EXPECT_TRUE(gone.Failed);
  EXPECT_EQ(gone.StatusCode, 410);

  FetchJob tooLarge = Job(server.Url("/short"));
  tooLarge.Http.MaxBodyBytes = 10;
  const FetchOutcome large = Fetch(tooLarge);
  EXPECT_TRUE(large.Failed);
  EXPECT_FALSE(large.Document.has_value());

  const FetchOutcome refused = Fetch(Job("http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/"));
  EXPECT_TRUE(refused.Failed);
  EXPECT_EQ(refused.StatusCode, 0);
}

TEST_F(FetchWorkersTest, LocalFilesAreReadFromTheDisk) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.Path() + "/feed.xml", "<rss>local</rss>");
  const FetchOutcome found = Fetch(Job(dir.Path() + "/feed.xml"));
  EXPECT_TRUE(found.GotDocument);
  EXPECT_EQ(found.Document.value_or(""), "<rss>local</rss>");
  const FetchOutcome missing = Fetch(Job(dir.Path() + "/missing.xml"));
  EXPECT_TRUE(missing.Failed);
  EXPECT_FALSE(missing.GotDocument);
}

struct LinkCase {
  const char* name;
  const char* page;
  bool failed;
  bool document;
  size_t links;
};

class FetchWorkersLinkTest : public FetchWorkersTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(FetchWorkersLinkTest, ExtractsThePageLinks) {
  const std::string page = GetParam().page;
  server.Routes().Get("/page.html", [page](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html; charset=utf-8");
  });
  server.Start();
  FetchJob job = Job(server.Url("/page.html"));
  job.HtmlRss = true;
  const FetchOutcome outcome = Fetch(job);
  EXPECT_EQ(outcome.Failed, GetParam().failed);
  EXPECT_FALSE(outcome.GotDocument);  // the completion builds the feed from the lists
  EXPECT_EQ(outcome.Document.has_value(), GetParam().document);
  if (GetParam().document) {
    EXPECT_EQ(*outcome.Document, "");
  }
  EXPECT_EQ(outcome.LinkTitles.size(), GetParam().links);
  EXPECT_EQ(outcome.LinkUrls.size(), GetParam().links);
  if (GetParam().links == 2) {
    EXPECT_EQ(outcome.PageTitle, "T");
    EXPECT_EQ(outcome.LinkTitles[0], "A");
    EXPECT_EQ(outcome.LinkUrls[0], server.Url("/a"));
    EXPECT_EQ(outcome.LinkUrls[1], server.Url("/b"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FetchWorkersLinkTest,
    testing::Values(LinkCase{"Links", "<title>T</title><a href='/a'>A</a><a href='b'>B</a>", false, true, 2},
                    LinkCase{"NoLinks", "<title>T</title><p>nothing</p>", true, false, 0},
                    LinkCase{"LinksWithoutText", "<a href='/a'></a><a href='/b'> </a>", false, false, 0}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// A server that holds every request until the test ends.
class FetchWorkersGiveUpTest : public FetchWorkersTest {
 protected:
  void SetUp() override {
    server.Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      server.Hold(10000);
      response.set_content("<a href='/a'>A</a>", "text/html");
    });
    server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
      server.Hold(300);
      response.set_content("<a href='/a'>A</a>", "text/html");
    });
    server.Start();
  }

  // Starts a worker whose completion only counts its calls.
  FetchWorkers::WorkerId StartCounted(FetchWorkers& into, FetchJob job) {
    return into.Start(std::move(job), [this](FetchWorkers::WorkerId, FetchOutcome outcome) {
      ++completions;
      last = std::move(outcome);
    });
  }

  int completions = 0;
  FetchOutcome last;
};

TEST_F(FetchWorkersGiveUpTest, TheWatchSeesEachRequestAndAGivenUpWorkerStaysSilent) {
  const FetchWorkers::WorkerId id = StartCounted(workers, Job(server.Url("/slow")));
  EXPECT_EQ(workers.StartTick(id), 0);
  loop.RunUntil([&] { return workers.StartTick(id) != 0; });
  const int64_t requestTick = loop.TickMs();
  EXPECT_EQ(workers.StartTick(id), requestTick);
  loop.Advance(250);
  EXPECT_EQ(workers.StartTick(id), requestTick);  // the tick of the request, not of now
  EXPECT_EQ(workers.Running(), std::vector<FetchWorkers::WorkerId>{id});

  workers.GiveUp(id);
  EXPECT_EQ(workers.RunningCount(), 0u);
  EXPECT_EQ(workers.StartTick(id), 0);
  // The next worker is not held up by the first.
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.Path() + "/feed.xml", "<rss/>");
  const FetchOutcome next = Fetch(Job(dir.Path() + "/feed.xml"));
  EXPECT_TRUE(next.GotDocument);
  // The transfer is aborted long before the server would answer: the thread ends, its end
  // reaches the loop and the thread is joined, and no completion came with it.
  loop.RunUntil([&] { return workers.ThreadCount() == 0; });
  EXPECT_EQ(completions, 0);
}

TEST_F(FetchWorkersGiveUpTest, LinkExtractionStopsAtThePageLoadLimitAndOnCancel) {
  FetchJob job = Job(server.Url("/slow"));
  job.HtmlRss = true;
  job.Http.ConnectTimeoutMs = 400;  // the page-load limit, far below the server's hold
  StartCounted(workers, job);
  loop.RunUntil([&] { return completions == 1; });
  EXPECT_TRUE(last.Failed);
  EXPECT_NE(last.FailureCause, "");

  // A page that arrives while the run is being cancelled counts as not loaded.
  FetchJob held = Job(server.Url("/held"));
  held.HtmlRss = true;
  StartCounted(workers, held);
  server.WaitForRequests(2);
  cancel = true;
  loop.RunUntil([&] { return completions == 2; });
  EXPECT_TRUE(last.Failed);
  EXPECT_FALSE(last.Document.has_value());
}

TEST_F(FetchWorkersGiveUpTest, TheOwnerAbortsAndJoinsItsWorkers) {
  size_t threadsWhileHeld = 0;
  {
    FetchWorkers owner(loop, cancel);
    StartCounted(owner, Job(server.Url("/slow")));
    StartCounted(owner, Job(server.Url("/slow")));
    server.WaitForRequests(2);
    EXPECT_EQ(owner.ThreadCount(), 2u);
    threadsWhileHeld = testsupport::ProcessThreadCount();
  }
  // Both requests are still held by the server, yet the owner's end took its threads
  // with it; what they posted on the way finds no owner, and no completion comes.
  EXPECT_EQ(testsupport::ProcessThreadCount(), threadsWhileHeld - 2);
  loop.RunPending();
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace fetch
