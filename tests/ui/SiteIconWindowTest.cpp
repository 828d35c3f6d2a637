// SPDX-License-Identifier: MIT
// Site icons in the window, against sites on the loopback address: a channel added to the
// tree shows its site's icon once it is fetched, a site whose icon is hostile (huge, not a
// picture, endless) keeps the program's own picture, a stopped channel keeps its own state
// picture whatever its site has, and a tab shows the icon of the site it is on.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QIcon>
#include <QImage>
#include <QTabBar>
#include <cstdlib>
#include <memory>
#include <string>

#include "WindowFixture.h"
#include "fetch/SiteIcons.h"
#include "store/TSiteList.h"
#include "support/LoopbackServer.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/tree/ChannelTreeModel.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

// A picture of 4 × 3 red pixels.
const std::string kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x03\x08\x02\x00\x00"
    "\x00\x3b\x96\x39\x91\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\x38\x39\x00\xf5\x31\x0b"
    "\xf5\x35\x7b\xfb\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

bool IsRed(const QIcon& icon) {
  if (icon.isNull()) return false;
  const QImage image = icon.pixmap(QSize(4, 3)).toImage();
  return !image.isNull() && image.pixelColor(1, 1) == QColor(Qt::red);
}

class SiteIconWindowTest : public testing::Test {
 protected:
  SiteIconWindowTest() {
    httplib::Server& routes = server.Routes();
    routes.Get("/good/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><head><title>good</title><link rel=\"icon\" href=\"/red.png\"></head></html>",
                           "text/html");
    });
    routes.Get("/red.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kRedPng, "image/png");
    });
    // The hostile site declares three icons and has a favicon: none of them is one.
    routes.Get("/hostile/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><link rel=\"icon\" href=\"/huge.png\"><link rel=\"icon\" href=\"/page.png\">"
          "<link rel=\"icon\" href=\"/trickle\"></head></html>",
          "text/html");
    });
    routes.Get("/huge.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(fetch::kMaxIconBytes * 20, '\x89'), "image/png");
    });
    routes.Get("/page.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><body>not a picture</body></html>", "image/png");
    });
    routes.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& response) {
      std::string png = kRedPng;
      png[18] = '\x7f';  // claims a width of 32,516 pixels
      response.set_content(png, "image/x-icon");
    });
    server.ServeTrickle("/trickle");
    server.Start();
    MakeFolderWithTwoItems(dir, dialogs, "HTTPTimeout=2\r\nHTTPTotalTimeout=3\r\n");
    // The suite keeps windows from fetching icons; this test is about fetching them.
    unsetenv("PLOVER_SITE_ICONS");
  }
  ~SiteIconWindowTest() override { setenv("PLOVER_SITE_ICONS", "off", 1); }

  store::TTreeNodeExt* AddChannel(WindowOnFolder& opened, const std::string& site,
                                  store::NodeKind kind = store::NodeKind::kChannel) {
    auto channel = std::make_unique<store::TSiteList>();
    channel->Site.link = site;
    channel->Site.rdfurl = site + "feed.xml";
    return opened.session.Tree().AddChild(opened.session.Tree().RootNode(), site, kind, std::move(channel));
  }

  static QIcon TreeIcon(MainWindow& window, const store::TTreeNodeExt* node) {
    const ChannelTreeModel& model = *static_cast<ChannelTreeModel*>(window.TreeView().model());
    return model.data(model.IndexOf(node), Qt::DecorationRole).value<QIcon>();
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(SiteIconWindowTest, AddedChannelsShowTheirSitesIconsAndHostileIconsAreRefused) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  app::SiteIconUpkeep& icons = window.Controller().Parts().SiteIcons;
  store::TTreeNodeExt* good = AddChannel(opened, "http://127.0.0.1:" + std::to_string(server.Port()) + "/good/");
  store::TTreeNodeExt* hostile = AddChannel(opened, "http://localhost:" + std::to_string(server.Port()) + "/hostile/");
  // A stopped channel of the good site keeps the pause picture.
  store::TTreeNodeExt* stopped = AddChannel(opened, server.Url("/good/"), store::NodeKind::kStopped);
  const QIcon before = TreeIcon(window, good);
  ASSERT_TRUE(ProcessUntil([&] { return IsRed(TreeIcon(window, good)); }, 110'000));
  ASSERT_TRUE(ProcessUntil([&] { return !icons.Fetching(); }, 110'000));
  EXPECT_FALSE(IsRed(before));
  EXPECT_EQ(TreeIcon(window, hostile).cacheKey(),
            TreeIcon(window, opened.session.Tree().RootNode()->FirstChild()).cacheKey())
      << "the hostile site's channel keeps the program's picture of a channel";
  EXPECT_FALSE(IsRed(TreeIcon(window, stopped)));
  // The hostile site was asked, and what it gave left the empty file of "none".
  EXPECT_EQ(testsupport::ReadFile(dir / "system/icons/localhost.icon"), "");
  EXPECT_EQ(testsupport::ReadFile(dir / "system/icons/127.0.0.1.icon"), kRedPng);

  // A tab on the good site shows its icon.
  window.Controller().Parts().Tabs.Open(server.Url("/good/"));
  ASSERT_TRUE(ProcessUntil([&] {
    QTabBar& bar = window.Browser().Tabs().TabBar();
    for (int i = 0; i < bar.count(); ++i) {
      if (IsRed(bar.tabIcon(i))) return true;
    }
    return false;
  }));
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
