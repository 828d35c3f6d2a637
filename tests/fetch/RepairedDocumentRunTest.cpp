// SPDX-License-Identifier: MIT
// A sloppy feed in an update run: read after its markup was repaired, its channel counts
// as read, and the error log notes the repair with the parser's report.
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

TEST_F(UpdateRunNetwork, ARepairedDocumentIsReadAndNoted) {
  server.Routes().Get("/sloppy.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>雑なフィード</title>"
        "<link>http://e.jp/</link><item><title>AT&T</title><link>http://e.jp/?a=1&b=2</link></item>"
        "</channel></rss",
        "application/rss+xml");
  });
  server.Routes().Get("/clean.xml", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "\n<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>C</title><item><title>i</title></item>"
        "</channel></rss>",
        "application/rss+xml");
  });
  server.Start();
  world.settings.HttpThreadMax = 1;
  TTreeNodeExt* sloppy = Channel("/sloppy.xml");
  TTreeNodeExt* clean = Channel("/clean.xml");

  FullRun();
  EXPECT_EQ(world.Run().NewItemCount(), 2);
  ASSERT_EQ(Data(sloppy).Count(), 1u);
  EXPECT_EQ(Data(sloppy).ItemAt(0)->title, "AT&T");
  EXPECT_EQ(Data(sloppy).ItemAt(0)->link, "http://e.jp/?a=1&b=2");
  EXPECT_EQ(sloppy->Kind(), store::NodeKind::kChannel);
  EXPECT_EQ(clean->Kind(), store::NodeKind::kChannel);
  // Only the repaired document is noted; whitespace before a declaration is no fault.
  EXPECT_EQ(ErrorLogTitles(world.store.Tree()),
            std::vector<std::string>{J("XMLの誤りを修復して読み込みました - 雑なフィード")});
  const store::TSiteList& log = *world.store.Tree().ErrorLogNode()->Data();
  EXPECT_EQ(log.Items()[0]->link, "http://e.jp/");
  EXPECT_NE(log.Items()[0]->desc.find(J("行 > 1")), std::string::npos) << log.Items()[0]->desc;
}

}  // namespace
}  // namespace fetch
