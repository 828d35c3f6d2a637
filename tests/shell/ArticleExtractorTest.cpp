// SPDX-License-Identifier: MIT
// The answers of the extraction script read into results: articles into code page 932
// with the characters it cannot hold kept as references, and every other answer into
// its reason.
#include <gtest/gtest.h>

#include <string>

#include "shell/reading/ArticleExtractor.h"
#include "text/Literal.h"

namespace shell {
namespace {

// The escaped surrogate pair is one character outside code page 932, so it comes back as the
// decimal reference &#128512;. The Japanese text around it converts.
TEST(ReadExtraction, AnArticleComesInCodePage932) {
  const ExtractResult result = ReadExtraction(
      R"({"outcome":"article","title":"表計算ソフト","byline":"記者 ポ","siteName":"能率新聞","excerpt":"ソ",)"
      R"("lang":"ja","content":"<p>ソフトの能力\ud83d\ude00</p>","length":1234})");
  ASSERT_EQ(result.outcome, ExtractOutcome::kArticle) << result.reason;
  EXPECT_EQ(result.article.title, text::J("表計算ソフト"));
  EXPECT_EQ(result.article.byline, text::J("記者 ポ"));
  EXPECT_EQ(result.article.siteName, text::J("能率新聞"));
  EXPECT_EQ(result.article.excerpt, text::J("ソ"));
  EXPECT_EQ(result.article.lang, "ja");
  EXPECT_EQ(result.article.content, text::J("<p>ソフトの能力&#128512;</p>"));
  EXPECT_EQ(result.article.length, 1234u);
}

// One answer without an article: its JSON, the expected outcome and the expected reason.
struct AnAnswer {
  const char* name;
  const char* json;
  ExtractOutcome outcome;
  const char* reason;  // UTF-8
};

class AnswersWithoutAnArticle : public testing::TestWithParam<AnAnswer> {};

// Whatever the failure, no article content is left behind.
TEST_P(AnswersWithoutAnArticle, GiveTheirReason) {
  const ExtractResult result = ReadExtraction(GetParam().json);
  EXPECT_EQ(result.outcome, GetParam().outcome);
  EXPECT_EQ(result.reason, text::J(GetParam().reason));
  EXPECT_TRUE(result.article.content.empty());
}

// Only "none" means no article; every other answer fails, with the script's numbers or message put
// into the reason. An empty article, an unknown outcome, JSON that is not an object, invalid text
// and an empty answer all share the same reason. The name lambda gives each case its test name.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswersWithoutAnArticle,
    testing::Values(
        AnAnswer{"NoArticle", R"({"outcome":"none"})", ExtractOutcome::kNoArticle,
                 "ページに本文が見つかりませんでした"},
        AnAnswer{"TooManyElements", R"({"outcome":"large","elements":41234})", ExtractOutcome::kFailed,
                 "ページが大きすぎます (要素数 41234)"},
        AnAnswer{"TooLong", R"({"outcome":"long","units":900000})", ExtractOutcome::kFailed,
                 "本文が長すぎます (900000文字)"},
        AnAnswer{"ScriptError", R"({"outcome":"error","message":"Aborting parsing document"})", ExtractOutcome::kFailed,
                 "本文を抽出できませんでした: Aborting parsing document"},
        AnAnswer{"EmptyArticle", R"({"outcome":"article","title":"x","content":""})", ExtractOutcome::kFailed,
                 "本文の抽出が応答しませんでした"},
        AnAnswer{"UnknownOutcome", R"({"outcome":"maybe"})", ExtractOutcome::kFailed, "本文の抽出が応答しませんでした"},
        AnAnswer{"NotAnObject", R"(["article"])", ExtractOutcome::kFailed, "本文の抽出が応答しませんでした"},
        AnAnswer{"NotJson", "undefined", ExtractOutcome::kFailed, "本文の抽出が応答しませんでした"},
        AnAnswer{"Nothing", "", ExtractOutcome::kFailed, "本文の抽出が応答しませんでした"}),
    [](const testing::TestParamInfo<AnAnswer>& info) { return info.param.name; });

}  // namespace
}  // namespace shell
