// SPDX-License-Identifier: MIT
// The channels' site icons: which bytes pass for an icon, where a page's icon is looked
// for, the file of a host, and the fetch against a server on the loopback address: the
// declared icon, /favicon.ico after it, and hostile answers (too large, not a picture,
// endless) refused without harm, leaving the empty file that says "none".
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "fetch/SiteIcons.h"
#include "platform/Files.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "support/TempDir.h"

namespace fetch {
namespace {

// A picture of 4 × 3 pixels.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x03\x08\x02\x00\x00"
    "\x00\x3b\x96\x39\x91\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\x38\x39\x00\xf5\x31\x0b"
    "\xf5\x35\x7b\xfb\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

// A PNG header that claims the given size.
std::string PngOfSize(uint32_t width, uint32_t height) {
  std::string png = kPng;
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// An icon file of one 16 × 16 image that lies inside it.
std::string Ico() {
  std::string ico("\x00\x00\x01\x00\x01\x00", 6);
  std::string entry(16, '\0');
  entry[0] = 16;
  entry[1] = 16;
  entry[8] = 40;   // the image's size
  entry[12] = 22;  // where it starts
  return ico + entry + std::string(40, '\x01');
}

struct BytesCase {
  const char* name;
  std::string bytes;
  bool acceptable;
};

class IconBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(IconBytes, OnlySensiblePicturesPass) {
  EXPECT_EQ(AcceptableIcon(GetParam().bytes), GetParam().acceptable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconBytes,
    testing::Values(BytesCase{"Png", kPng, true}, BytesCase{"Ico", Ico(), true},
                    BytesCase{"Gif", std::string("GIF89a\x10\x00\x10\x00", 10), true},
                    BytesCase{"Jpeg", std::string("\xff\xd8\xff\xe0") + std::string(100, 'j'), true},
                    BytesCase{"HugePng", PngOfSize(20000, 20000), false},
                    BytesCase{"ZeroSidedPng", PngOfSize(0, 16), false},
                    BytesCase{"HugeGif", std::string("GIF89a\xff\x7f\x10\x00", 10), false},
                    BytesCase{"IcoPointingOutside", Ico().substr(0, 30), false},
                    BytesCase{"TooManyBytes", std::string("\xff\xd8\xff") + std::string(kMaxIconBytes, 'j'), false},
                    BytesCase{"Html", "<html><body>not found</body></html>", false},
                    BytesCase{"Svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", false},
                    BytesCase{"Empty", "", false}),
    [](const testing::TestParamInfo<BytesCase>& info) { return info.param.name; });

TEST(SiteIcons, TheDeclaredIconsComeFirstThenTheFavicon) {
  const std::string page =
      "<html><head><base href=\"http://cdn.example.jp/assets/\">"
      "<link rel=\"stylesheet\" href=\"a.css\"><link rel=\"Shortcut Icon\" href=\"fav.png\">"
      "<link rel=\"apple-touch-icon\" href=\"/touch.png\"><link rel=\"icon\" href=\"javascript:x\">"
      "</head><body></body></html>";
  EXPECT_EQ(IconCandidates(page, "https://www.example.jp:8443/news/1.html?x=1"),
            (std::vector<std::string>{"http://cdn.example.jp/assets/fav.png", "http://cdn.example.jp/touch.png",
                                      "https://www.example.jp:8443/favicon.ico"}));
  EXPECT_EQ(IconCandidates("", "http://a.example/"), std::vector<std::string>{"http://a.example/favicon.ico"});
}

TEST(SiteIcons, HostsAndTheirFiles) {
  EXPECT_EQ(AddressHost("HTTPS://User:pw@WWW.Example.JP:8080/a?b"), "www.example.jp");
  EXPECT_EQ(AddressHost("http://[::1]:8080/"), "[::1]");
  EXPECT_EQ(AddressHost("file:///etc/hostname"), "");
  // Stored addresses are code page 932: the second bytes of ァ (83 40), ポ (83 7C) and
  // ソ (83 5C) are no "@", separators or letters to fold.
  EXPECT_EQ(AddressHost("http://\x83\x40\x83\x7C.Example.jp/\x83\x5C"), "\x83\x40\x83\x7C.example.jp");
  EXPECT_EQ(AddressHost("http://\x83\x5D:1@Host/"), "host");
  EXPECT_EQ(SiteIconFileName("www.example.jp"), "www.example.jp.icon");
  EXPECT_EQ(SiteIconFileName("[::1]"), "___1_.icon");
  EXPECT_EQ(SiteIconFileName(".."), "_...icon");
  EXPECT_EQ(SiteIconFileName(std::string(300, 'a')), std::string(200, 'a') + ".icon");
}

class SiteIconFetch : public testing::Test {
 protected:
  SiteIconFetch() {
    httplib::Server& routes = server.Routes();
    routes.Get("/declared/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><head><link rel=\"icon\" href=\"/pics/i.png\"></head></html>", "text/html");
    });
    routes.Get("/pics/i.png",
               [](const httplib::Request&, httplib::Response& response) { response.set_content(kPng, "image/png"); });
    routes.Get("/favicon.ico", [this](const httplib::Request&, httplib::Response& response) {
      if (favicon.empty()) {
        response.status = 404;
        return;
      }
      response.set_content(favicon, "image/x-icon");
    });
    routes.Get("/plain/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><head><link rel=\"icon\" href=\"/huge.png\"></head></html>", "text/html");
    });
    routes.Get("/huge.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kMaxIconBytes * 4, 'x'), "image/png");
    });
    routes.Get("/page-icon/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><head><link rel=\"icon\" href=\"/endless\"></head></html>", "text/html");
    });
    server.ServeTrickle("/endless");
    server.Start();
    http.TotalTimeoutMs = 1'500;
  }

  // Fetches one site's icon and waits until its file is written.
  std::optional<std::string> Fetch(const std::string& path, bool force = true) {
    std::vector<std::string> stored;
    SiteIconFetcher fetcher(loop, dir.Path(), [&](const std::string& host) { stored.push_back(host); });
    fetcher.Request(server.Url(path), http, force);
    if (!fetcher.Busy()) return std::nullopt;
    loop.RunUntil([&] { return !stored.empty(); });
    EXPECT_EQ(stored, std::vector<std::string>{"127.0.0.1"});
    return platform::ReadWholeFile(dir / "system/icons/127.0.0.1.icon");
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  HttpSettings http;
  std::string favicon;
};

TEST_F(SiteIconFetch, TheDeclaredIconIsKept) {
  EXPECT_EQ(Fetch("/declared/"), kPng);
}

// A hostile icon is refused and the next candidate taken: a picture too large to be one,
// a page that is no picture, an icon that never ends.
TEST_F(SiteIconFetch, HostileIconsAreRefusedForTheFavicon) {
  favicon = Ico();
  EXPECT_EQ(Fetch("/plain/"), Ico());
  EXPECT_EQ(Fetch("/page-icon/"), Ico());
  favicon = "<html>not here</html>";
  EXPECT_EQ(Fetch("/plain/"), std::string()) << "tried, and none: an empty file";
}

TEST_F(SiteIconFetch, AFreshFileIsNotFetchedAgainUnlessForced) {
  favicon = Ico();
  ASSERT_EQ(Fetch("/declared/"), kPng);
  const size_t requests = server.Requests().size();
  EXPECT_EQ(Fetch("/declared/", false), std::nullopt) << "nothing was started";
  EXPECT_EQ(server.Requests().size(), requests);
  // A week later it is fetched again.
  std::vector<std::string> stored;
  SiteIconFetcher later(
      loop, dir.Path(), [&](const std::string& host) { stored.push_back(host); },
      [] { return std::time(nullptr) + kIconRefreshSeconds + 60; });
  EXPECT_FALSE(later.Fresh("127.0.0.1"));
  later.Request(server.Url("/declared/"), http, false);
  EXPECT_TRUE(later.Busy());
  loop.RunUntil([&] { return !stored.empty(); });
}

TEST_F(SiteIconFetch, GoingAwayStopsTheFetch) {
  {
    SiteIconFetcher fetcher(loop, dir.Path(), [](const std::string&) { ADD_FAILURE() << "told after it went"; });
    HttpSettings slow;
    slow.TotalTimeoutMs = 60'000;
    fetcher.Request(server.Url("/page-icon/"), slow, true);
    server.WaitForRequests(2);
  }
  loop.RunPending();
  EXPECT_FALSE(platform::FileExists(dir / "system/icons/127.0.0.1.icon"));
}

}  // namespace
}  // namespace fetch
