// SPDX-License-Identifier: MIT
// Two data folders playing two computers that share one synchronisation list on an FTP
// server, and a data folder reading through the account service's stand-in: plover-cli
// as a program, the servers started by the tests on the loopback address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/Credentials.h"
#include "support/ProgramRun.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "text/Convert.h"

namespace {

using testsupport::FtpServer;
using testsupport::ProgramRun;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

ProgramRun Cli(const std::string& folder, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--data", folder});
  return testsupport::RunProgram(PLOVER_CLI, arguments);
}

// A data folder with its built-in files and the given settings (UTF-8 lines).
std::string MakeFolder(const TempDir& dir, const std::string& name, const std::vector<std::string>& ini) {
  const std::string folder = dir.Path() + name + "/";
  const ProgramRun init = Cli(folder, {"init"});
  EXPECT_EQ(init.status, 0) << init.err;
  std::string bytes;
  for (const std::string& line : ini) bytes += text::Utf8ToSjis(line) + "\r\n";
  WriteFile(folder + "plover.ini", bytes);
  return folder;
}

std::vector<std::string> FtpIni(int port) {
  return {"[Ev_FTP]",
          "FTPSync=1",
          "FTPServerName=127.0.0.1",
          "FTPPort=" + std::to_string(port),
          "FTPUserName=" + settings::StoreCredential({FtpServer::kUser, FtpServer::kPassword}),
          "FTPSecure=0",
          "FTPTimeOut=20"};
}

// A feed whose items are given newest first.
void WriteFeed(const std::string& path, const std::vector<std::string>& titles) {
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>共有フィード</title>"
      "<link>http://shared.example.jp/</link>";
  for (const std::string& title : titles) {
    document += "<item><title>" + title + "</title><link>http://shared.example.jp/" + title + "</link></item>";
  }
  WriteFile(path, document + "</channel></rss>");
}

// The tree as plover-cli lists it.
std::string Tree(const std::string& folder) {
  const ProgramRun list = Cli(folder, {"list"});
  EXPECT_EQ(list.status, 0) << list.err;
  return list.out;
}

class SyncCliTest : public ::testing::Test {
 protected:
  TempDir dir;
  TempDir ftpRoot;
};

TEST_F(SyncCliTest, WhatOneComputerSawArrivesReadOnTheOtherAfterItsNextRun) {
  FtpServer server(ftpRoot.Path());
  const std::string feed = dir.Path() + "shared.xml";
  const std::string address = "file://" + feed;
  WriteFeed(feed, {"c", "b", "a"});
  const std::string first = MakeFolder(dir, "first", FtpIni(server.Port()));
  const std::string second = MakeFolder(dir, "second", FtpIni(server.Port()));

  // The first computer subscribes: everything is new to it, and its save shares what it saw.
  const ProgramRun firstAdd = Cli(first, {"add", address});
  ASSERT_EQ(firstAdd.status, 0) << firstAdd.out << firstAdd.err;
  EXPECT_NE(Tree(first).find("(3/3)"), std::string::npos) << Tree(first);
  const std::string shared = ReadFile(ftpRoot.Path() + "plover.syn");
  // A file:// address is registered as its path.
  EXPECT_NE(shared.find("feedrss:" + feed + "\r\n"), std::string::npos) << shared;
  EXPECT_NE(shared.find("feedtitle:" + text::Utf8ToSjis("共有フィード") + "\r\n"), std::string::npos);
  EXPECT_NE(shared.find("itemtitle0:c\r\n"), std::string::npos) << shared;
  EXPECT_NE(shared.find("itemtitle1:b\r\n"), std::string::npos) << shared;

  // A new item appears; the second computer subscribes after that. What the first saw
  // arrives read, the new item unread.
  WriteFeed(feed, {"d", "c", "b", "a"});
  const ProgramRun secondAdd = Cli(second, {"add", address});
  ASSERT_EQ(secondAdd.status, 0) << secondAdd.out << secondAdd.err;
  EXPECT_NE(Tree(second).find("(1/4)"), std::string::npos) << Tree(second);

  // The first computer's next run: the item the second one saw arrives read there too.
  const ProgramRun update = Cli(first, {"update"});
  ASSERT_EQ(update.status, 0) << update.out << update.err;
  EXPECT_NE(Tree(first).find("(3/4)"), std::string::npos) << Tree(first);

  // The panel's list: nothing to offer a computer that reads every shared feed, the
  // shared feed to a third that reads none.
  const ProgramRun offered = Cli(first, {"sync", "download"});
  EXPECT_EQ(offered.status, 0) << offered.err;
  EXPECT_EQ(offered.out, "");
  const std::string third = MakeFolder(dir, "third", FtpIni(server.Port()));
  const ProgramRun newcomer = Cli(third, {"sync", "download"});
  EXPECT_EQ(newcomer.status, 0) << newcomer.err;
  EXPECT_TRUE(newcomer.out.starts_with("共有フィード\t")) << newcomer.out;
  EXPECT_NE(newcomer.out.find("\thttp://shared.example.jp/\t" + feed + "\t\n"), std::string::npos) << newcomer.out;
}

TEST_F(SyncCliTest, ADamagedListStopsTheRunUnlessTheUserGoesOnWithoutIt) {
  const std::string damaged = "[1.00]\r\nmodified:45000\r\nfeedtitle:cut";
  WriteFile(ftpRoot.Path() + "plover.syn", damaged);
  FtpServer server(ftpRoot.Path());
  const std::string feed = dir.Path() + "feed.xml";
  WriteFeed(feed, {"x"});
  const std::string folder = MakeFolder(dir, "pc", FtpIni(server.Port()));

  // Without a terminal the question reads the end of the input: No, and no run.
  const ProgramRun declined = Cli(folder, {"update"});
  EXPECT_EQ(declined.status, 1);
  EXPECT_NE(declined.err.find("FTPSyncリストのファイルが壊れているため"), std::string::npos) << declined.err;
  EXPECT_NE(declined.err.find("FTPSyncリストの取得に失敗しました 更新を強行しますか？"), std::string::npos)
      << declined.err;
  EXPECT_NE(declined.err.find("更新しませんでした"), std::string::npos) << declined.err;

  const ProgramRun forced = Cli(folder, {"--yes", "add", "file://" + feed});
  EXPECT_EQ(forced.status, 0) << forced.out << forced.err;
  EXPECT_NE(Tree(folder).find("(1/1)"), std::string::npos);
  // Synchronisation was off for that run: the damaged file is still there for the user.
  EXPECT_EQ(ReadFile(ftpRoot.Path() + "plover.syn"), damaged);
}

TEST_F(SyncCliTest, AResetEmptiesTheSharedList) {
  WriteFile(ftpRoot.Path() + "plover.syn", "[1.00]\r\nmodified:45000\r\nfeedrss:http://x/\r\n*\r\n");
  FtpServer server(ftpRoot.Path());
  const std::string folder = MakeFolder(dir, "pc", FtpIni(server.Port()));
  const ProgramRun declined = Cli(folder, {"sync", "reset"});
  EXPECT_NE(declined.err.find("FTPSyncリストをリセットしますか？"), std::string::npos) << declined.err;
  EXPECT_NE(ReadFile(ftpRoot.Path() + "plover.syn"), "[1.00]\r\n");
  const ProgramRun reset = Cli(folder, {"--yes", "sync", "reset"});
  EXPECT_EQ(reset.status, 0) << reset.err;
  EXPECT_NE(reset.err.find("FTPSyncリストをリセットしました。"), std::string::npos) << reset.err;
  EXPECT_EQ(ReadFile(ftpRoot.Path() + "plover.syn"), "[1.00]\r\n");
}

// A computer that subscribed before synchronisation was on publishes its whole list at
// once; feeds that answer 304 would otherwise never travel.
TEST_F(SyncCliTest, PublishingSharesEverySubscriptionAtOnce) {
  FtpServer server(ftpRoot.Path());
  const std::string first = MakeFolder(dir, "first", {"[Ev_Main]", "TrayRefreshMode=0"});
  for (const char* name : {"one", "two"}) {
    const std::string feed = dir.Path() + name + ".xml";
    WriteFeed(feed, {std::string(name) + "-b", std::string(name) + "-a"});
    const ProgramRun added = Cli(first, {"add", "file://" + feed});
    ASSERT_EQ(added.status, 0) << added.out << added.err;
  }
  WriteFile(first + "plover.ini", text::Utf8ToSjis([&] {
              std::string bytes;
              for (const std::string& line : FtpIni(server.Port())) bytes += line + "\r\n";
              return bytes;
            }()));
  const ProgramRun published = Cli(first, {"sync", "publish"});
  ASSERT_EQ(published.status, 0) << published.err;
  EXPECT_EQ(published.out, "FTPSyncリストに 2 件のチャンネルを追加しました。\n");
  const std::string shared = ReadFile(ftpRoot.Path() + "plover.syn");
  EXPECT_NE(shared.find("itemtitle0:one-b\r\nitemurl0:http://shared.example.jp/one-b\r\n"
                        "itemtitle1:one-a\r\n"),
            std::string::npos)
      << shared;
  // Nothing more to add the second time; the list stays as it is.
  const ProgramRun again = Cli(first, {"sync", "publish"});
  EXPECT_EQ(again.out, "FTPSyncリストに 0 件のチャンネルを追加しました。\n");
  EXPECT_EQ(ReadFile(ftpRoot.Path() + "plover.syn"), shared);

  // A second computer's panel offers both feeds.
  const std::string second = MakeFolder(dir, "second", FtpIni(server.Port()));
  const ProgramRun offered = Cli(second, {"sync", "download"});
  EXPECT_EQ(offered.status, 0) << offered.err;
  EXPECT_NE(offered.out.find(dir.Path() + "one.xml"), std::string::npos) << offered.out;
  EXPECT_NE(offered.out.find(dir.Path() + "two.xml"), std::string::npos) << offered.out;
}

// The stand-in for the account service: its subscriptions become channels read through it,
// with the account's credentials, and what it served once it does not serve again.
TEST_F(SyncCliTest, ChannelsReadThroughTheAccountService) {
  const std::string data = dir.Path() + "account.json";
  WriteFile(data, R"({"user": "me@example.com", "password": "pw",
    "subscriptions": [
      {"id": "7", "title": "ニュース", "htmlUrl": "http://news.example.jp/", "xmlUrl": "http://news.example.jp/rss",
       "folder": "", "items": [{"id": "1", "title": "一", "link": "http://news.example.jp/1"},
                               {"id": "2", "title": "二", "link": "http://news.example.jp/2"}]},
      {"id": "8", "title": "日記", "htmlUrl": "http://diary.example.jp/", "xmlUrl": "http://diary.example.jp/rss",
       "folder": "趣味", "items": []}]})");
  testsupport::AccountServer server(data, dir.Path() + "state.json");
  // The server prints the settings to use; they are taken as printed.
  std::vector<std::string> ini;
  for (const std::string& line : server.LinesBeforePort()) {
    if (!line.starts_with(";")) ini.push_back(line);
  }
  ASSERT_EQ(ini.size(), 5u);
  EXPECT_EQ(ini[2], "BloglinesUser=" + settings::StoreCredential({"me@example.com", "pw"}));
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/";
  EXPECT_EQ(ini[3], "BloglinesServiceBase=" + base);
  const std::string folder = MakeFolder(dir, "pc", ini);

  const ProgramRun before = Cli(folder, {"sync", "account"});
  ASSERT_EQ(before.status, 0) << before.err;
  EXPECT_EQ(before.out, "未登録\tニュース\t\thttp://news.example.jp/\t" + base +
                            "getitems?s=7\thttp://news.example.jp/rss\n"
                            "未登録\t日記\t趣味\thttp://diary.example.jp/\t" +
                            base + "getitems?s=8\thttp://diary.example.jp/rss\n");

  // The whole list, as "チャンネルリストを取り込む" registers it: stopped channels.
  const ProgramRun imported = Cli(folder, {"add", base + "listsubs"});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  const ProgramRun resumed = Cli(folder, {"update", "--resume"});
  ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
  EXPECT_NE(Tree(folder).find("ニュース (2/2)"), std::string::npos) << Tree(folder);

  // The service marked them read when it served them ("&n=1"): the next run brings only
  // what is new.
  std::string account = ReadFile(data);
  account.insert(account.find("{\"id\": \"1\""), R"({"id": "3", "title": "三", "link": "http://news.example.jp/3"}, )");
  WriteFile(data, account);
  const ProgramRun update = Cli(folder, {"update"});
  ASSERT_EQ(update.status, 0) << update.out << update.err;
  EXPECT_NE(Tree(folder).find("ニュース (3/3)"), std::string::npos) << Tree(folder);

  const ProgramRun after = Cli(folder, {"sync", "account"});
  EXPECT_TRUE(after.out.starts_with("登録済み\tニュース\t")) << after.out;

  // Wrong credentials: the service refuses, and the list is not had.
  WriteFile(folder + "plover.ini", text::Utf8ToSjis("[Ev_Bloglines]\r\nBloglinesSync=1\r\nBloglinesUser=" +
                                                    settings::StoreCredential({"me@example.com", "no"}) +
                                                    "\r\nBloglinesServiceBase=" + base + "\r\n"));
  const ProgramRun refused = Cli(folder, {"sync", "account"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
}

}  // namespace
