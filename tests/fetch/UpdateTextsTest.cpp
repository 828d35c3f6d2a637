// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "fetch/UpdateTexts.h"
#include "fetch/private/ErrorLog.h"
#include "fetch/private/StaleMemoFiles.h"
#include "settings/Settings.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace fetch {
namespace {

using text::J;

struct SummaryCase {
  const char* name;
  int newItems, alerts, errors;
  bool cancelled, keepList;
  const char* expected;  // UTF-8, "|" for CR LF
};

class Summaries : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summaries, Text) {
  const SummaryCase& c = GetParam();
  std::string expected = J(c.expected);
  for (size_t at = expected.find('|'); at != std::string::npos; at = expected.find('|'))
    expected.replace(at, 1, "\r\n");
  EXPECT_EQ(RunSummaryText(c.newItems, c.alerts, c.errors, c.cancelled, c.keepList), expected);
}

INSTANTIATE_TEST_SUITE_P(
    UpdateTexts, Summaries,
    ::testing::Values(
        SummaryCase{"Nothing", 0, -1, 0, true, true, ""},
        SummaryCase{"NewAndFailed", 3, -1, 2, false, false,
                    "新着情報が 3 件あります。||更新に失敗した項目が 2 件ありました。"},
        SummaryCase{"AlertsAndFailed", 0, 4, 1, false, false,
                    "検索キーワードに一致する項目が 4 件ありました。|更新に失敗した項目が 1 件ありました。"},
        SummaryCase{"NewCancelled", 1, 0, 0, true, false,
                    "新着情報が 1 件あります。|ユーザーにより更新がキャンセルされました。"},
        SummaryCase{"FailedKeepList", 0, 0, 1, false, true,
                    "更新に失敗した項目が 1 件ありました。||閲覧中の可能性がありますのでリストの再読込は行いません。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateTexts, TrayTipShowsTheLastRun) {
  const std::string base = "Plover\r\n" + J("左クリックで表示/非表示") + "\r\n" + J("右クリックでメニュー");
  EXPECT_EQ(TrayTipText("Plover", 0), base);
  // 2024-03-05 09:07, and a time a hair below a whole minute that must not read one early.
  EXPECT_EQ(TrayTipText("Plover", 45356 + (9 * 60 + 7) / 1440.0), base + "\r\n\r\n" + J("最終更新 03/05 09:07"));
  EXPECT_EQ(FormatMonthDayTime(45657 + 10.0 / 24 - 1e-9), "12/31 10:00");
}

TEST(UpdateTexts, ParseErrorDetail) {
  formats::TParseError error;
  EXPECT_EQ(ParseErrorDetail(error), "");
  error.ErrorCode = 76;
  error.Line = 3;
  error.LinePos = 14;
  error.Reason = " Opening and ending tag mismatch \r\n";
  error.SrcText = "  <a href=\"x\">&</b> ";
  EXPECT_EQ(ParseErrorDetail(error),
            J("Opening and ending tag mismatch<br><br>エラーコード > 76　　行 > 3　　位置 > 14<br><br>内容 > \"") +
                "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/b&gt;\"");
}

// A report keeps the system's message first and puts what happened on its own line.
TEST(UpdateTexts, ErrorReports) {
  EXPECT_EQ(ErrorReportText(FetchFailure::kNoResponse, "404 Not Found", "http://example.jp/feed"),
            J("指定のURLは応答がありません。") + "\r\n404 Not Found\r\n\r\n\"http://example.jp/feed\"");
  EXPECT_EQ(ErrorReportText(FetchFailure::kNotAFeed, "", "http://example.jp/page"),
            J("指定のFeedデータの形式は不正です。") + "\r\n\r\n\"http://example.jp/page\"");
  // The addresses of the moved channel are escaped for the page that shows them.
  const std::string detail = CredentialsWithheldDetail("http://a.example/?x=1&y=2", "https://b.example/<feed>");
  EXPECT_NE(detail.find(J("移動元 > ") + "http://a.example/?x=1&amp;y=2"), std::string::npos);
  EXPECT_NE(detail.find(J("移動先 > ") + "https://b.example/&lt;feed&gt;"), std::string::npos);
}

// A result of feed processing that means a failure gets the log's title of that failure;
// every other result is an unknown error.
TEST(UpdateTexts, FailuresOfFeedResults) {
  using R = formats::FeedResult;
  const std::pair<R, const char*> cases[] = {
      {R::kInternalError, "システム異常"},      {R::kFetchFailed, "応答無し"},
      {R::kBadXml, "XMLフォーマットが不正"},    {R::kNotAFeed, "Feedフォーマットが不正"},
      {R::kNothingDone, "原因不明のエラー"},    {R::kNewItems, "原因不明のエラー"},
      {static_cast<R>(42), "原因不明のエラー"},
  };
  for (const auto& [result, title] : cases) {
    EXPECT_EQ(ErrorTitlePrefix(FailureOf(result)), J(title)) << static_cast<int>(result);
  }
}

// A channel whose server asked to be left alone: the log says until when to the second,
// the status line to the minute.
TEST(UpdateTexts, RetryLaterTexts) {
  const double until = 45717 + (12 * 3600 + 34 * 60 + 56) / 86400.0;  // 2025-03-01 12:34:56
  EXPECT_EQ(FormatFullDateTime(until), "2025/03/01 12:34:56");
  EXPECT_EQ(FormatFullDateTime(45657 + 1 - 1e-10), "2025/01/01 00:00:00");  // a hair below midnight
  EXPECT_EQ(RetryLaterDetail(until, "429 Too Many Requests"),
            J("サーバーの求めにより、2025/03/01 12:34:56 まではこのチャンネルを確認しません。<br>") +
                "429 Too Many Requests");
  EXPECT_EQ(RetryLaterDetail(until, "a<b"),
            J("サーバーの求めにより、2025/03/01 12:34:56 まではこのチャンネルを確認しません。<br>a&lt;b"));
  EXPECT_EQ(HeldText(J("技術ブログ"), until), J(" 待機中 : 技術ブログ (03/01 12:34 まで)"));
  EXPECT_EQ(ErrorTitlePrefix(FetchFailure::kRetryLater), J("更新の延期"));
}

TEST(ErrorLog, RetryLaterEntriesSayUntilWhen) {
  settings::Settings settings;
  store::TChannelTree tree(settings);
  auto list = std::make_unique<store::TSiteList>();
  list->Site.title = J("ブログ");
  store::TTreeNodeExt* node = tree.AddChild(tree.RootNode(), "b", store::NodeKind::kChannel, std::move(list));
  const double until = 45717.5;
  LogRetryLater(tree, node->Data(), 45717.25, until, "http://u:p@example.jp/feed", "503 Service Unavailable");
  const store::TSiteList& log = *tree.ErrorLogNode()->Data();
  ASSERT_EQ(log.Count(), 1u);
  EXPECT_EQ(log.Items()[0]->title, J("更新の延期 - ブログ"));
  EXPECT_EQ(log.Items()[0]->link, "http://example.jp/feed");  // the channel has no link of its own
  EXPECT_EQ(log.Items()[0]->desc, RetryLaterDetail(until, "503 Service Unavailable"));
  EXPECT_EQ(log.Items()[0]->Owner, node->Data());
  EXPECT_EQ(log.Items()[0]->modified, 45717.25);
  EXPECT_EQ(tree.ErrorLogNode()->UnreadTotal(), 1);
}

// An entry without a channel keeps the address it is about, and its cause; a password
// in that address reaches neither the entry nor the box.
TEST(ErrorLog, EntriesKeepTheAddressAndTheCause) {
  settings::Settings settings;
  store::TChannelTree tree(settings);
  formats::TParseError error;
  testsupport::ScriptedDialogs dialogs;
  LogError(tree, FetchFailure::kNoResponse, nullptr, error, 45000.25, "http://me:secret@example.jp/feed?a=1", &dialogs,
           "404 Not Found");
  LogError(tree, FetchFailure::kNoResponse, nullptr, error, 45000.5, "http://example.jp/<x>", nullptr, "a < b");
  const store::TSiteList& log = *tree.ErrorLogNode()->Data();
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.Items()[0]->title, J("応答無し - 不明"));
  EXPECT_EQ(log.Items()[0]->link, "http://example.jp/feed?a=1");
  EXPECT_EQ(log.Items()[0]->desc, "404 Not Found");
  EXPECT_EQ(log.Items()[1]->desc, "a &lt; b");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "指定のURLは応答がありません。\r\n404 Not Found\r\n\r\n\"http://example.jp/feed?a=1\"");
}

TEST(ErrorLog, EntriesPointAtTheChannelAndCountAsNew) {
  settings::Settings settings;
  store::TChannelTree tree(settings);
  auto list = std::make_unique<store::TSiteList>();
  list->Site.link = "http://example.jp/";
  store::TTreeNodeExt* node =
      tree.AddChild(tree.RootNode(), J("チャンネル"), store::NodeKind::kChannel, std::move(list));
  formats::TParseError error;
  error.ErrorCode = 1;
  testsupport::ScriptedDialogs dialogs;
  LogError(tree, FetchFailure::kNoResponse, node->Data(), error, 45000.25, "http://example.jp/feed", &dialogs);
  LogError(tree, FetchFailure::kUnknown, nullptr, error, 45000.5);
  ASSERT_NE(tree.ErrorLogNode(), nullptr);
  const store::TSiteList& log = *tree.ErrorLogNode()->Data();
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.Items()[0]->title, J("応答無し - チャンネル"));
  EXPECT_EQ(log.Items()[0]->desc, "");  // only a bad document has a description
  EXPECT_EQ(log.Items()[0]->link, "http://example.jp/");
  EXPECT_EQ(log.Items()[0]->Owner, node->Data());
  EXPECT_EQ(log.Items()[0]->modified, 45000.25);
  EXPECT_EQ(log.Items()[1]->title, J("原因不明のエラー - 不明"));
  EXPECT_EQ(tree.ErrorLogNode()->UnreadTotal(), 2);
  EXPECT_EQ(tree.RootNode()->UnreadTotal(), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "指定のURLは応答がありません。\r\n\r\n\"http://example.jp/feed\"");
  // Deleting the channel leaves the entry without its pointer.
  tree.DeleteNode(node);
  EXPECT_EQ(log.Items()[0]->Owner, nullptr);
}

TEST(StaleMemoFiles, OnlyOldMemoFilesGo) {
  testsupport::TempDir data;
  const std::string folder = data / "system/htmlrss/";
  const std::time_t now = std::time(nullptr);
  const auto write = [&](const std::string& name, int daysOld) {
    testsupport::WriteFile(folder + name, "x");
    const std::time_t when = now - static_cast<std::time_t>(daysOld) * 86400 - 60;
    utimbuf times{when, when};
    ::utime((folder + name).c_str(), &times);
  };
  write("old.tmp", 31);
  write("month.tmp", 30);
  write("plover.except", 400);
  write("new.tmp", 0);
  EXPECT_EQ(RemoveStaleHtmlMemos(data.Path(), now), 1);
  EXPECT_FALSE(testsupport::FileExists(folder + "old.tmp"));
  EXPECT_TRUE(testsupport::FileExists(folder + "month.tmp"));
  EXPECT_TRUE(testsupport::FileExists(folder + "plover.except"));
  EXPECT_TRUE(testsupport::FileExists(folder + "new.tmp"));
  EXPECT_EQ(RemoveStaleHtmlMemos(data / "missing/", now), 0);
}

}  // namespace
}  // namespace fetch
