// SPDX-License-Identifier: MIT
#include "shell/reading/ArticleExtractor.h"

#include <optional>

#include "platform/JsonDocument.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

// Every failing path of ReadExtraction goes through here, so the outcome stays at its default
// kFailed, the article stays empty and only the reason is set.
ExtractResult Failure(std::string reason) {
  ExtractResult result;
  result.reason = std::move(reason);
  return result;
}

// Readability's texts arrive as UTF-8 inside the JSON, but ExtractedArticle and the reasons are
// kept in code page 932, so each member is converted as it is read.
std::string Member(const platform::JsonValue& answer, std::string_view name) {
  return text::Utf8ToSjis(answer.MemberString(name));
}

// A missing member, a value that is not a number, zero and a negative value all give 0, and a
// fraction is cut off (1234.7 gives 1234), so a reason or a length never shows a sign or a decimal
// point.
size_t Count(const platform::JsonValue& answer, std::string_view name) {
  const platform::JsonValue* value = answer.Member(name);
  const std::optional<double> number = value != nullptr ? value->Number() : std::nullopt;
  return number && *number > 0 ? static_cast<size_t>(*number) : 0;
}

}  // namespace

// The three limits are spliced into the script as decimal numbers (kMaxArticleElements becomes
// 30000), so the browser side refuses exactly what the constants say. Each outcome the script can
// answer (none, large, long, article, error) has its own branch in ReadExtraction.
std::string ExtractionCall() {
  // Lone halves of surrogate pairs (a page may hold them) would make the JSON text
  // unreadable as UTF-8: they become U+FFFD. The copy of the document keeps the page's
  // address, against which Readability makes the article's links absolute.
  return R"JS(
(function () {
  var maxElements = )JS" +
         std::to_string(kMaxArticleElements) + R"JS(;
  var maxUnits = )JS" +
         std::to_string(kMaxArticleUnits) +
         R"JS(;
  var charThreshold = )JS" +
         std::to_string(kArticleCharThreshold) +
         R"JS(;
  function whole(text) {
    return String(text || '').replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
  }
  var answer;
  try {
    if (!document.documentElement || !document.body) {
      answer = {outcome: 'none'};
    } else {
      var elements = document.getElementsByTagName('*').length;
      if (elements > maxElements) {
        answer = {outcome: 'large', elements: elements};
      } else {
        var reader = new Readability(document.cloneNode(true), {
          maxElemsToParse: maxElements,
          charThreshold: charThreshold
        });
        var article = reader.parse();
        // Readability gives the longest text it found even when that is shorter than its
        // threshold (a page of links only): such a text is no article.
        if (!article || !article.content || !article.textContent ||
            article.textContent.trim().length < charThreshold) {
          answer = {outcome: 'none'};
        } else if (article.content.length > maxUnits) {
          answer = {outcome: 'long', units: article.content.length};
        } else {
          answer = {
            outcome: 'article',
            title: whole(article.title),
            byline: whole(article.byline),
            siteName: whole(article.siteName),
            excerpt: whole(article.excerpt),
            lang: whole(article.lang),
            content: whole(article.content),
            length: article.length || 0
          };
        }
      }
    }
  } catch (e) {
    answer = {outcome: 'error', message: whole(e && e.message ? e.message : e)};
  }
  return JSON.stringify(answer);
})()
)JS";
}

// ReadExtraction gives this text for the "none" outcome, and callers can give the same text when
// they find no article some other way.
std::string NoArticleReason() {
  return text::J("ページに本文が見つかりませんでした");
}

ExtractResult ReadExtraction(std::string_view json) {
  // A text that is not JSON, or whose top value is not an object (a script that gave back nothing
  // usable), fails with the same no-answer reason as an unknown outcome.
  const platform::JsonLoadResult loaded = platform::ParseJson(json);
  if (!loaded.document || !loaded.document->Is(platform::JsonKind::kObject)) {
    return Failure(text::J("本文の抽出が応答しませんでした"));
  }
  const platform::JsonValue& answer = *loaded.document;
  // The outcome is compared exactly, so a missing or misspelt outcome reaches the last failure.
  const std::string_view outcome = answer.MemberString("outcome");
  if (outcome == "article") {
    ExtractResult result;
    result.outcome = ExtractOutcome::kArticle;
    ExtractedArticle& article = result.article;
    article.title = Member(answer, "title");
    article.byline = Member(answer, "byline");
    article.siteName = Member(answer, "siteName");
    article.excerpt = Member(answer, "excerpt");
    article.lang = Member(answer, "lang");
    article.content = Member(answer, "content");
    // The length is Readability's own count, or 0 when the member is absent or not positive.
    article.length = Count(answer, "length");
    // An "article" whose markup is empty counts as no answer, so a kArticle result always carries
    // content.
    if (article.content.empty()) return Failure(text::J("本文の抽出が応答しませんでした"));
    return result;
  }
  if (outcome == "none") {
    ExtractResult result;
    result.outcome = ExtractOutcome::kNoArticle;
    result.reason = NoArticleReason();
    return result;
  }
  if (outcome == "large") {
    // The reason carries the count, so a page of 45000 elements reports 45000 after the fixed
    // text.
    return Failure(text::J("ページが大きすぎます (要素数 ") + std::to_string(Count(answer, "elements")) + ")");
  }
  if (outcome == "long") {
    // The count is in UTF-16 units of the article's markup, as the script measured it, not in
    // bytes of code page 932.
    return Failure(text::J("本文が長すぎます (") + std::to_string(Count(answer, "units")) + text::J("文字)"));
  }
  if (outcome == "error") {
    const std::string message = Member(answer, "message");
    // The script's message follows a colon only when there is one, so an empty message leaves the
    // bare reason.
    return Failure(text::J("本文を抽出できませんでした") + (message.empty() ? "" : ": " + message));
  }
  return Failure(text::J("本文の抽出が応答しませんでした"));
}

}  // namespace shell
