// SPDX-License-Identifier: MIT
// "plover-cli add" run as a program on a data folder, against a server inside the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session/DataSession.h"
#include "settings/Credentials.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "support/ProgramRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace {

using store::TTreeNodeExt;

constexpr const char* kFeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>ニュース</title>"
    "<link>http://example.jp/</link><item><title>一</title><link>http://example.jp/1</link></item></channel></rss>";

class AddCommand : public ::testing::Test {
 protected:
  AddCommand() {
    server.Routes().Get("/feed.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kFeed, "application/rss+xml");
    });
    server.Routes().Get("/site/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"/feed.xml\"></head></html>",
          "text/html");
    });
    server.Routes().Get("/empty.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>空の配信</title></channel></rss>",
          "application/rss+xml");
    });
    server.Routes().Get("/missing.xml",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.Routes().Get("/private.xml", [](const httplib::Request& request, httplib::Response& response) {
      // "user:s3cr3t" in Base64.
      if (request.get_header_value("Authorization") != "Basic dXNlcjpzM2NyM3Q=") {
        response.status = 401;
        return;
      }
      response.set_content(kFeed, "application/rss+xml");
    });
    server.Start();
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    app::DataSession session(dir.Path(), loop, dialogs);
    EXPECT_TRUE(session.Open(app::DataAccess::kReadWrite));
    session.Tree().AddChild(session.Tree().RootNode(), text::J("グループ"), store::NodeKind::kGroup, nullptr);
    session.Store().SetModified();
    EXPECT_EQ(session.Save(false), store::SaveResult::kSaved);
    session.Close();
  }

  testsupport::ProgramRun Cli(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"add"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.insert(all.end(), {"--data", dir.Path()});
    return testsupport::RunProgram(PLOVER_CLI, all);
  }

  // "caption<rdfurl" of each channel, in tree order, with its parent's caption before it.
  std::vector<std::string> Channels() {
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    app::DataSession session(dir.Path(), loop, dialogs);
    EXPECT_TRUE(session.Open(app::DataAccess::kReadOnly));
    std::vector<std::string> channels;
    for (TTreeNodeExt* node = session.Tree().RootNode(); node != nullptr; node = session.Tree().NextNode(node)) {
      if (store::IsChannelKind(node->Kind())) {
        channels.push_back(text::SjisToUtf8(node->Parent()->Caption() + "/" + node->Caption()) + "<" +
                           node->Data()->Site.rdfurl);
      }
    }
    return channels;
  }

  testsupport::TempDir dir;
  testsupport::LoopbackServer server;
};

TEST_F(AddCommand, AFeedWithoutItemsIsAddedAndKept) {
  const testsupport::ProgramRun run = Cli({server.Url("/empty.xml")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "追加しました: 空の配信 (" + server.Url("/empty.xml") + ")\n");
  EXPECT_EQ(Channels(), std::vector<std::string>{"ヘッドライン/空の配信<" + server.Url("/empty.xml")});
}

TEST_F(AddCommand, RegistersAFeedAndThePageThatDeclaresOne) {
  testsupport::ProgramRun run = Cli({server.Url("/feed.xml"), "--group", "グループ"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "追加しました: ニュース (" + server.Url("/feed.xml") + ")\n");
  EXPECT_EQ(Channels(), std::vector<std::string>{"グループ/ニュース<" + server.Url("/feed.xml")});

  // The same feed again, by way of the page: the duplicate is declined without the option.
  run = Cli({server.Url("/site/")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "追加しませんでした: " + server.Url("/site/") + "\n");
  EXPECT_EQ(Channels().size(), 1u);

  run = Cli({server.Url("/site/"), "--allow-duplicates"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Channels().size(), 2u);
  EXPECT_EQ(Channels()[0], "ヘッドライン/ニュース<" + server.Url("/feed.xml"));

  // Several duplicates: the question before the last has three answers, and the command
  // line answers both kinds alike.
  run = Cli({server.Url("/feed.xml"), server.Url("/feed.xml")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Channels().size(), 2u);
  run = Cli({server.Url("/feed.xml"), server.Url("/feed.xml"), "--allow-duplicates"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Channels().size(), 4u);
}

TEST_F(AddCommand, ReportsWhatFailedAndKeepsTheRest) {
  const testsupport::ProgramRun run = Cli({server.Url("/missing.xml"), server.Url("/feed.xml")});
  ASSERT_EQ(run.status, 0) << run.err;
  // What the server answered follows on an indented line; the failure is told once, on
  // the standard output, and not again as a message on the standard error.
  EXPECT_EQ(run.out, "登録できませんでした: " + server.Url("/missing.xml") + " (" + "指定のURLは応答がありません。" +
                         ")\n  404 Not Found\n追加しました: ニュース (" + server.Url("/feed.xml") + ")\n")
      << run.out;
  EXPECT_EQ(run.err.find(server.Url("/missing.xml")), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("404"), std::string::npos) << run.err;
  EXPECT_EQ(Channels().size(), 1u);

  EXPECT_EQ(Cli({"--group", "ない"}).status, 2);
  EXPECT_EQ(Cli({server.Url("/feed.xml"), "--group", "ない"}).status, 1);
}

// A password written into an address becomes the channel's credentials: the server gets
// it as authorization, but it is never printed, never left in the address, and never
// exported, not even from a channel that was stored with it before.
TEST_F(AddCommand, APasswordInTheAddressIsTakenOutOfIt) {
  const std::string address = server.Url("/private.xml");
  const std::string withPassword = "http://user:s3cr3t@" + address.substr(7);
  testsupport::ProgramRun run = Cli({withPassword});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "追加しました: ニュース (" + address + ")\n");
  EXPECT_EQ(Channels(), std::vector<std::string>{"ヘッドライン/ニュース<" + address});
  {
    testsupport::ManualEventLoop loop;
    testsupport::ScriptedDialogs dialogs;
    app::DataSession session(dir.Path(), loop, dialogs);
    ASSERT_TRUE(session.Open(app::DataAccess::kReadWrite));
    EXPECT_EQ(session.Tree().RootNode()->FirstChild()->Data()->authorize,
              settings::StoreCredential({"user", "s3cr3t"}));
    // A channel that holds a password in its address from an older version.
    auto old = std::make_unique<store::TSiteList>();
    old->Site.rdfurl = "http://old:pw0ld@example.jp/feed.xml";
    session.Tree().AddChild(session.Tree().RootNode(), text::J("古い"), store::NodeKind::kChannel, std::move(old));
    session.Store().SetModified();
    ASSERT_EQ(session.Save(false), store::SaveResult::kSaved);
    session.Close();
  }
  // A failure prints the address without the password as well.
  const testsupport::ProgramRun failed = Cli({"http://user:s3cr3t@" + server.Url("/missing.xml").substr(7)});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "登録できませんでした: " + server.Url("/missing.xml") +
                            " (指定のURLは応答がありません。)\n"
                            "  404 Not Found\n");
  const testsupport::ProgramRun exported = testsupport::RunProgram(PLOVER_CLI, {"export-opml", "--data", dir.Path()});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.out.find("xmlUrl=\"" + address + "\""), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("xmlUrl=\"http://example.jp/feed.xml\""), std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.find("pw0ld"), std::string::npos) << exported.out;
  for (const std::string& output : {run.out, run.err, failed.out, failed.err, exported.out, exported.err,
                                    testsupport::ReadFile(dir / "plover.dat")}) {
    EXPECT_EQ(output.find("s3cr3t"), std::string::npos) << output;
  }
  // The server got the credentials as authorization.
  const std::vector<testsupport::SeenRequest> requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].target, "/private.xml");
  EXPECT_EQ(requests[0].Header("Authorization"), "Basic dXNlcjpzM2NyM3Q=");
}

}  // namespace
