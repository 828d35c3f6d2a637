// SPDX-License-Identifier: MIT
// Readability in the browser engine, against article pages on the loopback address: the
// extracted text is the article and only the article, whatever its encoding and whatever
// the page's own scripts would do; pages without an article, pages that never finish and
// pages too large for an extraction answer with their reason, and the extractor serves
// the next page after them. plover-cli's helper gives the same answers.
#include <gtest/gtest.h>

#include <QWebEngineProfile>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArticlePages.h"
#include "WindowFixture.h"
#include "platform/PlainEventLoop.h"
#include "shell/offline/ComposerProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "text/Convert.h"
#include "text/Literal.h"
#include "ui/browser/WebArticleExtractor.h"

namespace ui {
namespace {

class ArticleExtraction : public testing::Test {
 protected:
  ArticleExtraction() {
    articlepages::Serve(*server);
    server->Start();
  }

  shell::ExtractResult Extract(shell::ArticleExtractor& extractor, const std::string& path, int64_t limitMs = 30'000) {
    std::optional<shell::ExtractResult> result;
    extractor.Extract(shell::ExtractRequest{server->Url(path), limitMs},
                      [&](shell::ExtractResult answer) { result = std::move(answer); });
    EXPECT_TRUE(ProcessUntil([&] { return result.has_value(); }, 110'000));
    return result.value_or(shell::ExtractResult{});
  }

  std::unique_ptr<testsupport::LoopbackServer> server = std::make_unique<testsupport::LoopbackServer>();
};

// The article as UTF-8, for the comparisons.
std::string Utf8(const std::string& sjis) {
  return text::SjisToUtf8(sjis);
}

void ExpectTheNewsArticle(const shell::ExtractResult& result) {
  ASSERT_EQ(result.outcome, shell::ExtractOutcome::kArticle) << Utf8(result.reason);
  const std::string content = Utf8(result.article.content);
  for (const char* sentence : articlepages::kArticleSentences)
    EXPECT_NE(content.find(sentence), std::string::npos) << sentence;
  for (const char* clutter : articlepages::kClutter) EXPECT_EQ(content.find(clutter), std::string::npos) << clutter;
  // Ruby stays ruby: its reading is not run into the text.
  EXPECT_NE(content.find("<ruby>霜柱<rt>しもばしら</rt></ruby>"), std::string::npos) << content;
  EXPECT_EQ(content.find("<script"), std::string::npos);
  EXPECT_EQ(Utf8(result.article.title), "冷え込みのニュース");
  EXPECT_EQ(result.article.lang, "ja");
  EXPECT_GT(result.article.length, 500u);
}

struct AnArticlePage {
  const char* name;
  const char* path;
};

class ArticlePagesRead : public ArticleExtraction, public testing::WithParamInterface<AnArticlePage> {};

TEST_P(ArticlePagesRead, TheArticleAndOnlyTheArticle) {
  QWebEngineProfile profile;
  {
    WebArticleExtractor extractor(profile);
    ExpectTheNewsArticle(Extract(extractor, GetParam().path));
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, ArticlePagesRead,
                         testing::Values(AnArticlePage{"Utf8", "/news"}, AnArticlePage{"ShiftJis", "/news-sjis"}),
                         [](const testing::TestParamInfo<AnArticlePage>& info) { return info.param.name; });

struct AFailingPage {
  const char* name;
  const char* path;
  shell::ExtractOutcome outcome;
  const char* reason;  // the start of the reason (UTF-8)
  int64_t limitMs = 60'000;
};

class PagesWithoutAnArticle : public ArticleExtraction, public testing::WithParamInterface<AFailingPage> {};

// Each page answers with its reason, and the same extractor then reads the next page.
TEST_P(PagesWithoutAnArticle, SayWhyAndLeaveTheExtractorWorking) {
  QWebEngineProfile profile;
  {
    WebArticleExtractor extractor(profile);
    const shell::ExtractResult result = Extract(extractor, GetParam().path, GetParam().limitMs);
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_EQ(Utf8(result.reason).rfind(GetParam().reason, 0), 0u) << Utf8(result.reason);
    EXPECT_TRUE(result.article.content.empty());
    ExpectTheNewsArticle(Extract(extractor, "/news"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PagesWithoutAnArticle,
    testing::Values(
        AFailingPage{"NoArticle", "/empty", shell::ExtractOutcome::kNoArticle, "ページに本文が見つかりませんでした"},
        AFailingPage{"NeverEnds", "/endless", shell::ExtractOutcome::kFailed, "time limit 2 s exceeded", 2'000},
        AFailingPage{"TooManyElements", "/crowded", shell::ExtractOutcome::kFailed, "ページが大きすぎます"},
        AFailingPage{"TooLong", "/long", shell::ExtractOutcome::kFailed, "本文が長すぎます"},
        AFailingPage{"NotFound", "/missing", shell::ExtractOutcome::kFailed, "HTTP 404"}),
    [](const testing::TestParamInfo<AFailingPage>& info) { return info.param.name; });

TEST_F(ArticleExtraction, OnlyWebPagesAreRead) {
  QWebEngineProfile profile;
  WebArticleExtractor extractor(profile);
  for (const char* address : {"file:///etc/hostname", "plover://page/summary", "javascript:alert(1)"}) {
    std::optional<shell::ExtractResult> result;
    extractor.Extract(shell::ExtractRequest{address, 2'000}, [&](shell::ExtractResult answer) { result = answer; });
    ASSERT_TRUE(result.has_value()) << address;
    EXPECT_EQ(result->outcome, shell::ExtractOutcome::kFailed) << address;
    EXPECT_EQ(result->reason, text::J("Webのページではありません")) << address;
  }
}

// plover-cli's helper, started as plover-cli starts it, answers as the window's extractor.
TEST_F(ArticleExtraction, TheHelperOfPloverCliReadsArticlesWithTheEngine) {
  testsupport::TempDir dir;
  platform::PlainEventLoop loop;
  shell::ComposerProcess helper(loop, PLOVER_COMPOSE, {"--data", dir.Path()}, dir / "system/compose.part");
  auto extract = [&](const std::string& path, int64_t limitMs) {
    std::optional<shell::ExtractResult> result;
    helper.Extract(shell::ExtractRequest{server->Url(path), limitMs}, [&](shell::ExtractResult answer) {
      result = std::move(answer);
      loop.Quit();
    });
    if (!result) loop.Run();
    return result.value_or(shell::ExtractResult{});
  };
  ExpectTheNewsArticle(extract("/news", 30'000));
  const shell::ExtractResult none = extract("/empty", 30'000);
  EXPECT_EQ(none.outcome, shell::ExtractOutcome::kNoArticle);
  const shell::ExtractResult endless = extract("/endless", 2'000);
  EXPECT_EQ(endless.outcome, shell::ExtractOutcome::kFailed);
  EXPECT_EQ(endless.reason, "time limit 2 s exceeded");
  EXPECT_FALSE(testsupport::FileExists(dir / "system/compose.part"));
}

}  // namespace
}  // namespace ui
