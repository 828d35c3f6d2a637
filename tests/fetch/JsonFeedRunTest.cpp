// SPDX-License-Identifier: MIT
// JSON Feeds in an update run against a server inside the test process: read, merged and
// fetched conditionally as RSS is, and a broken one logged with the JSON reader's report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UpdateRunNetworkFixture.h"
#include "UpdateRunSupport.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;
using text::J;

constexpr const char* kLastModified = "Wed, 01 Jan 2025 00:00:00 GMT";

TEST_F(UpdateRunNetwork, JsonFeedsAreReadAndABrokenOneIsLogged) {
  server.Routes().Get("/feed.json", [](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("If-Modified-Since") == kLastModified) {
      response.status = 304;
      return;
    }
    response.set_header("Last-Modified", kLastModified);
    response.set_content(R"({"version": "https://jsonfeed.org/version/1.1", "title": "JSONのフィード",
        "items": [{"id": "1", "url": "http://example.jp/1", "title": "一つ目"},
                  {"id": "tag:2", "content_text": "題のない二つ目"}]})",
                         "application/feed+json");
  });
  server.Routes().Get("/broken.json", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("{\"version\": \"https://jsonfeed.org/version/1.1\",\n\"items\": [{\"id\": 1,}]}",
                         "application/feed+json");
  });
  server.Start();
  world.settings.HttpThreadMax = 1;  // the log in the order of the tree
  TTreeNodeExt* feed = Channel("/feed.json");
  TTreeNodeExt* broken = Channel("/broken.json");

  FullRun();
  EXPECT_EQ(world.Run().NewItemCount(), 2);
  ASSERT_EQ(Data(feed).Count(), 2u);
  EXPECT_EQ(Data(feed).Site.title, J("JSONのフィード"));
  EXPECT_EQ(Data(feed).server, kLastModified);
  EXPECT_EQ(feed->Kind(), store::NodeKind::kChannel);
  EXPECT_EQ(feed->UnreadTotal(), 2);
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()), std::vector<std::string>{J("XMLフォーマットが不正 - /broken.json")});
  const store::TSiteList& log = *world.store.Tree().ErrorLogNode()->Data();
  EXPECT_NE(log.Items()[0]->desc.find(J("行 > 2")), std::string::npos) << log.Items()[0]->desc;
  EXPECT_NE(log.Items()[0]->desc.find("syntax error"), std::string::npos) << log.Items()[0]->desc;
  EXPECT_EQ(broken->Kind(), store::NodeKind::kError);

  // The second run is answered "not modified" and adds nothing.
  FullRun();
  EXPECT_EQ(world.Run().NewItemCount(), 0);
  EXPECT_EQ(Data(feed).Count(), 2u);
  const auto requests = RequestsFor("/feed.json");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("If-Modified-Since"), kLastModified);
}

}  // namespace
}  // namespace fetch
