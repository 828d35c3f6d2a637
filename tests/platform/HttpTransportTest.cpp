// SPDX-License-Identifier: MIT
// The HTTP transport against scripted servers on the loopback address: each server writes
// exactly the bytes a test wants, stalls or breaks off, and records what it was sent.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/HttpTransport.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kAgent[] = "Plover-test";

// One accepted connection, as a script sees it.
class Peer {
 public:
  Peer(int fd, const std::atomic<bool>& stopping, std::function<void(const std::string&)> record)
      : fd_(fd), stopping_(stopping), record_(std::move(record)) {}

  // The next request head up to its empty line; empty when the client closed first.
  std::string ReadRequest() {
    for (;;) {
      const size_t end = pending_.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = pending_.substr(0, end + 4);
        pending_.erase(0, end + 4);
        record_(head);
        return head;
      }
      char buffer[4096];
      const ssize_t got = Receive(buffer, sizeof buffer);
      if (got <= 0) return {};
      pending_.append(buffer, static_cast<size_t>(got));
    }
  }

  bool Send(std::string_view bytes) {
    sent_ += bytes.size();
    while (!bytes.empty()) {
      const ssize_t put = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (put <= 0) {
        clientClosed_ = true;
        return false;
      }
      bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
  }

  // Waits `ms` milliseconds, or less when the server stops or the client goes away.
  void Pause(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end && !stopping_) {
      pollfd watch{fd_, POLLRDHUP, 0};
      if (::poll(&watch, 1, 10) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
        clientClosed_ = true;
        return;
      }
    }
  }

  // Ends what the server sends, as a server that breaks off does, and leaves the
  // connection for the client to close.
  void StopSending() { ::shutdown(fd_, SHUT_WR); }

  // Until the client closes the connection (or the server stops).
  void WaitForClose() {
    char buffer[4096];
    while (Receive(buffer, sizeof buffer) > 0) {
    }
  }

  size_t Sent() const { return sent_; }
  // Whether the client was seen to close the connection (rather than the server stopping).
  bool ClientClosed() const { return clientClosed_; }

 private:
  ssize_t Receive(char* buffer, size_t size) {
    while (!stopping_) {
      pollfd watch{fd_, POLLIN, 0};
      if (::poll(&watch, 1, 10) <= 0) continue;
      const ssize_t got = ::recv(fd_, buffer, size, 0);
      if (got <= 0) clientClosed_ = true;
      return got;
    }
    return 0;
  }

  int fd_;
  const std::atomic<bool>& stopping_;
  std::function<void(const std::string&)> record_;
  std::string pending_;
  size_t sent_ = 0;
  bool clientClosed_ = false;
};

// A server on a free loopback port that runs its script for every connection, each in a
// thread of its own.
class ScriptServer {
 public:
  using Script = std::function<void(Peer&)>;

  explicit ScriptServer(Script script) : script_(std::move(script)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on the loopback address";
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;
  ~ScriptServer() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    ::close(listenFd_);
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  int Connections() const { return connectionCount_; }
  // Waits until the scripts of `count` connections have seen the client close them. With
  // no time limit of its own: a client that never lets go is a hang the test run reports.
  void WaitForClientCloses(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    closed_.wait(lock, [&] { return clientCloses_ >= count; });
  }
  size_t BytesSent() const { return bytesSent_; }
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Accept() {
    while (!stopping_) {
      pollfd watch{listenFd_, POLLIN, 0};
      if (::poll(&watch, 1, 10) <= 0) continue;
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++connectionCount_;
      connections_.emplace_back([this, fd] {
        Peer peer(fd, stopping_, [this](const std::string& head) {
          std::lock_guard<std::mutex> lock(mutex_);
          requests_.push_back(head);
        });
        script_(peer);
        bytesSent_ += peer.Sent();
        if (peer.ClientClosed()) {
          std::lock_guard<std::mutex> lock(mutex_);
          ++clientCloses_;
          closed_.notify_all();
        }
        ::close(fd);
      });
    }
  }

  Script script_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connectionCount_{0};
  std::atomic<size_t> bytesSent_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // only the acceptor thread adds, before the join
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::condition_variable closed_;
  int clientCloses_ = 0;  // guarded by mutex_
};

// A script that answers every request on the connection with the same bytes.
ScriptServer::Script AnswerAlways(std::string answer) {
  return [answer](Peer& peer) {
    while (!peer.ReadRequest().empty()) {
      if (!peer.Send(answer)) return;
    }
  };
}

// The header lines of a request head, without its request line.
std::vector<std::string> HeaderLinesOf(const std::string& head) {
  std::vector<std::string> lines;
  size_t pos = head.find("\r\n") + 2;
  for (size_t end; (end = head.find("\r\n", pos)) != std::string::npos && end != pos; pos = end + 2) {
    lines.push_back(head.substr(pos, end - pos));
  }
  return lines;
}

// The lines a request carries besides those the library always sends.
std::vector<std::string> ExtraLinesOf(const std::string& head) {
  std::vector<std::string> extra;
  for (const std::string& line : HeaderLinesOf(head)) {
    if (line.starts_with("Host: ") || line.starts_with("User-Agent: ") || line.starts_with("Accept-Encoding: ")) {
      continue;
    }
    extra.push_back(line);
  }
  return extra;
}

HttpRequest RequestFor(const std::string& url) {
  HttpRequest request;
  request.url = url;
  request.connectTimeoutMs = 5000;
  request.receiveTimeoutMs = 5000;
  return request;
}

TEST(HttpTransportTest, SendsTheHeaderLinesAsGivenAndReturnsTheAnswerAsReceived) {
  // A header block past 1 KB comes back whole.
  const std::string head =
      "HTTP/1.1 200 OK\r\nLast-Modified: Sat, 01 Jan 2000 00:00:00 GMT\r\nX-Padding: " + std::string(1500, 'p') +
      "\r\nContent-Length: 5\r\n\r\n";
  ScriptServer server(AnswerAlways(head + "<rss>"));
  HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});
  ASSERT_TRUE(transport.Ready());

  HttpRequest conditional = RequestFor(server.Url("/feed?x=1"));
  conditional.headerLines = {"Accept:*/*", "If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT",
                             "Authorization: Basic dXNlcjpwdw=="};
  const HttpResponse first = transport.Get(conditional);
  const HttpResponse plain = transport.Get(RequestFor(server.Url("/feed")));

  for (const HttpResponse* response : {&first, &plain}) {
    EXPECT_EQ(response->outcome, HttpOutcome::kCompleted) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(response->rawHeaders, head);
    EXPECT_EQ(response->body, "<rss>");
  }
  EXPECT_EQ(first.finalUrl, server.Url("/feed?x=1"));
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /feed?x=1 HTTP/1.1");
  EXPECT_NE(requests[0].find("\r\nUser-Agent: Plover-test\r\n"), std::string::npos) << requests[0];
  // Our lines go out byte for byte and in order, and our Accept line replaces the library's.
  EXPECT_EQ(ExtraLinesOf(requests[0]), conditional.headerLines);
  EXPECT_EQ(ExtraLinesOf(requests[1]), std::vector<std::string>{"Accept: */*"});
  // The second request went over the connection the first one opened.
  EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpTransportTest, RedirectsAreFollowedOrHandedBack) {
  ScriptServer server([](Peer& peer) {
    for (std::string head; !(head = peer.ReadRequest()).empty();) {
      if (head.starts_with("GET /old ")) {
        peer.Send("HTTP/1.1 302 Found\r\nLocation: /new\r\nContent-Length: 5\r\n\r\nmoved");
      } else if (head.starts_with("GET /loop ")) {
        peer.Send("HTTP/1.1 307 Temporary Redirect\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
      } else {
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\ntarget");
      }
    }
  });
  HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});

  HttpRequest request = RequestFor(server.Url("/old"));
  request.followRedirects = false;
  const HttpResponse handedBack = transport.Get(request);
  EXPECT_EQ(handedBack.outcome, HttpOutcome::kCompleted);
  EXPECT_EQ(handedBack.status, 302);
  EXPECT_EQ(handedBack.location, server.Url("/new"));  // made absolute
  EXPECT_EQ(handedBack.finalUrl, server.Url("/old"));

  const HttpResponse followed = transport.Get(RequestFor(server.Url("/old")));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "target");
  EXPECT_EQ(followed.finalUrl, server.Url("/new"));
  EXPECT_EQ(followed.rawHeaders, "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n");  // the last answer only
  EXPECT_EQ(followed.location, "");

  // A redirect without end is no answer at all.
  const HttpResponse loop = transport.Get(RequestFor(server.Url("/loop")));
  EXPECT_EQ(loop.outcome, HttpOutcome::kFailed);
  EXPECT_EQ(loop.status, 0);
  EXPECT_EQ(loop.rawHeaders, "");
  EXPECT_EQ(loop.limit, HttpLimit::kRedirects);
}

// The credentials of a request belong to the origin of its address: a followed redirect
// takes them along on that origin only, never to another port, host or scheme, and they
// do not come back once the chain has left. Every other line goes everywhere.
TEST(HttpTransportTest, CredentialsFollowRedirectsOnlyOnTheirOrigin) {
  // The other server answers everything and tells what it was sent.
  ScriptServer other(AnswerAlways("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nother"));
  ScriptServer origin([&other](Peer& peer) {
    for (std::string head; !(head = peer.ReadRequest()).empty();) {
      if (head.starts_with("GET /here ")) {
        peer.Send("HTTP/1.1 301 Moved Permanently\r\nLocation: /final\r\nContent-Length: 0\r\n\r\n");
      } else if (head.starts_with("GET /away ")) {
        peer.Send("HTTP/1.1 302 Found\r\nLocation: " + other.Url("/elsewhere") + "\r\nContent-Length: 0\r\n\r\n");
      } else {
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\norigin");
      }
    }
  });
  HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});
  const std::vector<std::string> lines{"Accept:*/*", "If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT",
                                       "Authorization: Basic dXNlcjpwdw=="};

  HttpRequest staying = RequestFor(origin.Url("/here"));
  staying.headerLines = lines;
  EXPECT_EQ(transport.Get(staying).body, "origin");
  HttpRequest leaving = RequestFor(origin.Url("/away"));
  leaving.headerLines = lines;
  const HttpResponse away = transport.Get(leaving);
  EXPECT_EQ(away.body, "other");
  EXPECT_EQ(away.finalUrl, other.Url("/elsewhere"));

  const std::vector<std::string> atOrigin = origin.Requests();
  ASSERT_EQ(atOrigin.size(), 3u);
  EXPECT_TRUE(atOrigin[1].starts_with("GET /final ")) << atOrigin[1];
  for (const std::string& head : atOrigin) EXPECT_EQ(ExtraLinesOf(head), lines) << head;
  const std::vector<std::string> atOther = other.Requests();
  ASSERT_EQ(atOther.size(), 1u);
  EXPECT_EQ(ExtraLinesOf(atOther[0]), (std::vector<std::string>{lines[0], lines[1]})) << atOther[0];
}

struct OriginCase {
  const char* name;
  std::string first;
  std::string second;
  bool same;
};

void PrintTo(const OriginCase& test, std::ostream* out) {
  *out << test.name;
}

class SameOriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(SameOriginTest, ComparesSchemeHostAndPort) {
  EXPECT_EQ(SameOrigin(GetParam().first, GetParam().second), GetParam().same);
  EXPECT_EQ(SameOrigin(GetParam().second, GetParam().first), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SameOriginTest,
    testing::Values(OriginCase{"SamePlace", "http://example.jp/a.xml", "http://example.jp/b/c.rdf?x=1#y", true},
                    OriginCase{"HostInAnyCase", "http://Example.JP/a", "http://example.jp/b", true},
                    OriginCase{"DefaultPortWritten", "http://example.jp/a", "http://example.jp:80/b", true},
                    OriginCase{"DefaultHttpsPortWritten", "https://example.jp:443/a", "https://example.jp/b", true},
                    OriginCase{"UserPartIgnored", "http://user:pw@example.jp/a", "http://example.jp/b", true},
                    OriginCase{"OtherPort", "http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false},
                    OriginCase{"OtherHost", "http://example.jp/a", "http://example.com/a", false},
                    OriginCase{"SubdomainIsAnotherHost", "http://example.jp/a", "http://www.example.jp/a", false},
                    OriginCase{"HttpsToHttp", "https://example.jp/a", "http://example.jp/a", false},
                    OriginCase{"HttpsToHttpOnItsPort", "https://example.jp/a", "http://example.jp:443/a", false},
                    OriginCase{"Unreadable", "not an address", "not an address", false},
                    OriginCase{"LocalPath", "/home/user/feed.xml", "http://example.jp/feed.xml", false}),
    [](const testing::TestParamInfo<OriginCase>& info) { return info.param.name; });

// How a server misbehaves, and what the transport must make of it.
struct FailureCase {
  const char* name;
  ScriptServer::Script script;
  int64_t receiveTimeoutMs;
  size_t maxBodyBytes;
  HttpOutcome outcome;
  int status;
  std::string body;  // checked when not empty
  int64_t totalTimeoutMs = 0;
  HttpLimit limit = HttpLimit::kNone;  // the limit the response names
};

const std::string kGzipBody(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\x29\x2a\x2e\xb6\x4b\xce\xcf\x2d\x28\x4a\x2d\x2e\x4e\x4d\x51\x48\xca"
    "\x4f\xa9\xb4\xd1\x07\x09\xda\x50\x55\x06\x00\x11\x9c\xc1\xe0\x68\x00\x00\x00",
    47);

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::vector<FailureCase> FailureCases() {
  constexpr size_t kCeiling = 1024 * 1024;
  const auto headerThen = [](std::string head, std::function<void(Peer&)> rest) {
    return [head, rest](Peer& peer) {
      if (peer.ReadRequest().empty() || !peer.Send(head)) return;
      rest(peer);
    };
  };
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  return {
      {"NeverAnswers", [](Peer& peer) { peer.WaitForClose(); }, 300, kCeiling, HttpOutcome::kTimedOut, 0, "", 0,
       HttpLimit::kReceiveTimeout},
      {"BreaksOff",
       headerThen("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789",
                  [](Peer& peer) {
                    peer.StopSending();
                    peer.WaitForClose();
                  }),
       5000, kCeiling, HttpOutcome::kFailed, 200, "0123456789"},
      {"StallsLongerThanTheTimeout", headerThen(chunked + "5\r\nfirst\r\n", [](Peer& peer) { peer.Pause(5000); }), 300,
       kCeiling, HttpOutcome::kTimedOut, 200, "first", 0, HttpLimit::kReceiveTimeout},
      {"StallsWithinTheTimeout",
       headerThen(chunked + "5\r\nfirst\r\n",
                  [](Peer& peer) {
                    peer.Pause(150);
                    peer.Send("4\r\nnext\r\n0\r\n\r\n");
                    peer.WaitForClose();
                  }),
       2000, kCeiling, HttpOutcome::kCompleted, 200, "firstnext"},
      {"TricklesPastTheTotalLimit",
       headerThen(chunked,
                  [](Peer& peer) {
                    while (peer.Send("1\r\nx\r\n")) peer.Pause(50);
                  }),
       5000, kCeiling, HttpOutcome::kTimedOut, 200, "", 400, HttpLimit::kTotalTimeout},
      {"AnnouncesABodyOverTheCeiling",
       headerThen("HTTP/1.1 200 OK\r\nContent-Length: 10485760\r\n\r\n", [](Peer& peer) { peer.WaitForClose(); }), 5000,
       kCeiling, HttpOutcome::kTooLarge, 200, "", 0, HttpLimit::kSize},
      {"StreamsPastTheCeiling",
       headerThen(chunked,
                  [](Peer& peer) {
                    const std::string block = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
                    while (peer.Send(block)) {
                    }
                  }),
       5000, kCeiling, HttpOutcome::kTooLarge, 200, "", 0, HttpLimit::kSize},
      {"SendsHeadersWithoutEnd",
       headerThen("HTTP/1.1 200 OK\r\n",
                  [](Peer& peer) {
                    const std::string lines = Repeat("X-Filler: " + std::string(100, 'f') + "\r\n", 100);
                    while (peer.Send(lines)) {
                    }
                  }),
       5000, kCeiling, HttpOutcome::kTooLarge, 200, "", 0, HttpLimit::kSize},
      {"CompressesTheBody",
       headerThen("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 47\r\n\r\n" + kGzipBody,
                  [](Peer& peer) { peer.WaitForClose(); }),
       5000, kCeiling, HttpOutcome::kCompleted, 200, Repeat("<rss>compressed body</rss>", 4)},
  };
}

void PrintTo(const FailureCase& test, std::ostream* out) {
  *out << test.name;
}

class HttpTransportFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(HttpTransportFailureTest, EndsAsExpectedAndLetsGoOfTheConnection) {
  const FailureCase& test = GetParam();
  ScriptServer server(test.script);
  HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});
  HttpRequest request = RequestFor(server.Url("/feed"));
  request.receiveTimeoutMs = test.receiveTimeoutMs;
  request.maxBodyBytes = test.maxBodyBytes;
  request.totalTimeoutMs = test.totalTimeoutMs;
  const HttpResponse response = transport.Get(request);
  EXPECT_EQ(response.outcome, test.outcome) << response.error;
  EXPECT_EQ(response.limit, test.limit);
  EXPECT_EQ(response.status, test.status);
  if (!test.body.empty()) {
    EXPECT_EQ(response.body, test.body);
  }
  // Memory stays within the ceiling, whatever the server sends.
  EXPECT_LE(response.body.capacity(), test.maxBodyBytes);
  EXPECT_LE(response.rawHeaders.size(), test.maxBodyBytes);
  // A request that ended short of a whole answer has closed its connection by the time
  // Get returns: the server sees it closed while the transport is still there. (A whole
  // answer may leave the connection open for the next request.)
  if (response.outcome == test.outcome && test.outcome != HttpOutcome::kCompleted) {
    server.WaitForClientCloses(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, HttpTransportFailureTest, testing::ValuesIn(FailureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(HttpTransportTest, ARefusedConnectionIsNoAnswer) {
  int port = 0;
  {
    ScriptServer closed([](Peer&) {});
    port = closed.Port();
  }
  HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});
  const HttpResponse response = transport.Get(RequestFor("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_EQ(response.outcome, HttpOutcome::kFailed);
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error, "");
  // Only web addresses are fetched: a file address is refused rather than read.
  EXPECT_EQ(transport.Get(RequestFor("file:///etc/hostname")).outcome, HttpOutcome::kFailed);
}

TEST(HttpTransportTest, TheAbortFlagStopsARequestAndClosesItsConnection) {
  // Each server tells when the request has settled into the state to be cut short: a body
  // trickling in, or a server that read the request and has been silent for a while.
  std::latch trickleStarted(1);
  std::latch silenceStarted(1);
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  ScriptServer trickling([&](Peer& peer) {
    if (peer.ReadRequest().empty() || !peer.Send(chunked)) return;
    for (int block = 0; peer.Send("1\r\nx\r\n"); ++block) {
      if (block == 5) trickleStarted.count_down();
      peer.Pause(30);
    }
  });
  ScriptServer silent([&](Peer& peer) {
    if (peer.ReadRequest().empty()) return;
    peer.Pause(400);
    silenceStarted.count_down();
    peer.WaitForClose();
  });
  HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});

  for (const auto& [server, started] : {std::pair{&trickling, &trickleStarted}, std::pair{&silent, &silenceStarted}}) {
    std::atomic<bool> abort{false};
    HttpRequest request = RequestFor(server->Url("/"));
    request.receiveTimeoutMs = 0;
    request.abort = &abort;
    std::thread canceller([&, started = started] {
      started->wait();
      abort = true;
    });
    const HttpResponse response = transport.Get(request);
    canceller.join();
    EXPECT_EQ(response.outcome, HttpOutcome::kAborted) << response.error;
    // The aborted request let go of its connection rather than leaving it to the server.
    if (response.outcome == HttpOutcome::kAborted) server->WaitForClientCloses(1);
  }

  // A flag set before the start makes no connection at all.
  ScriptServer untouched(AnswerAlways("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
  std::atomic<bool> abort{true};
  HttpRequest request = RequestFor(untouched.Url("/"));
  request.abort = &abort;
  EXPECT_EQ(transport.Get(request).outcome, HttpOutcome::kAborted);
  EXPECT_EQ(untouched.Connections(), 0);
}

TEST(HttpTransportTest, ANamedProxyCarriesAllButLocalAddresses) {
  ScriptServer proxy(AnswerAlways("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nvia proxy"));
  ScriptServer origin(AnswerAlways("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\ndirect"));
  HttpProxy named{ProxyKind::kNamed, "127.0.0.1", proxy.Port(), "proxy user", "p@ss:word"};
  HttpTransport transport(kAgent, named);

  const HttpResponse remote = transport.Get(RequestFor("http://feeds.example.com/rss?a=1"));
  EXPECT_EQ(remote.body, "via proxy") << remote.error;
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const std::string head = proxy.Requests()[0];
  EXPECT_TRUE(head.starts_with("GET http://feeds.example.com/rss?a=1 HTTP/1.1\r\n")) << head;
  // "proxy user:p@ss:word" in Base64.
  EXPECT_NE(head.find("\r\nProxy-Authorization: Basic cHJveHkgdXNlcjpwQHNzOndvcmQ=\r\n"), std::string::npos) << head;

  for (const char* host : {"127.0.0.1", "localhost"}) {
    const std::string url = "http://" + std::string(host) + ":" + std::to_string(origin.Port()) + "/local";
    EXPECT_EQ(transport.Get(RequestFor(url)).body, "direct") << host;
  }
  // A name without a dot is an intranet name: it is looked up directly, never sent to the proxy.
  HttpRequest intranet = RequestFor("http://plover-intranet-host/");
  intranet.connectTimeoutMs = 2000;
  EXPECT_EQ(transport.Get(intranet).status, 0);
  EXPECT_EQ(proxy.Requests().size(), 1u);

  // The named mode without a proxy name sends nothing rather than going around the proxy.
  HttpTransport unnamed(kAgent, HttpProxy{ProxyKind::kNamed, "", 8080});
  const HttpResponse refused = unnamed.Get(RequestFor(origin.Url("/")));
  EXPECT_EQ(refused.outcome, HttpOutcome::kFailed);
  EXPECT_EQ(origin.Requests().size(), 2u);
}

// Each thread owns its transport; nothing is shared between them but the server.
TEST(HttpTransportTest, TransportsOfSeveralThreadsRunSideBySide) {
  ScriptServer server([](Peer& peer) {
    for (std::string head; !(head = peer.ReadRequest()).empty();) {
      const std::string path = head.substr(4, head.find(' ', 4) - 4);
      peer.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(path.size()) + "\r\n\r\n" + path);
    }
  });
  constexpr int kThreads = 4;
  constexpr int kRequests = 5;
  std::vector<int> correct(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      HttpTransport transport(kAgent, HttpProxy{ProxyKind::kDirect});
      for (int r = 0; r < kRequests; ++r) {
        const std::string path = "/t" + std::to_string(t) + "/r" + std::to_string(r);
        if (transport.Get(RequestFor(server.Url(path))).body == path) ++correct[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(correct, std::vector<int>(kThreads, kRequests));
}

}  // namespace
}  // namespace platform
