// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The article of a web page, as Mozilla's Readability finds it in the page's document.
// The browser engine loads the page and runs Readability on a copy of its document; what
// the script hands back is read here, so the window, the helper of plover-cli and the
// tests all take the same answer the same way.
namespace shell {

// A document of more elements than this is refused before Readability looks at it: the
// work and the memory of an extraction grow with the elements, and no article page comes
// near it.
inline constexpr size_t kMaxArticleElements = 30'000;
// An article whose markup is longer than this many UTF-16 units is refused: it would
// swell plover.dat and every page that shows it.
inline constexpr size_t kMaxArticleUnits = 512 * 1024;
// The least length of an article, in characters: Readability's threshold, and the length
// below which what it found counts as no article. Its default (500) is made for languages
// that need many letters per sentence; a Japanese news item of 200 characters is whole.
inline constexpr int kArticleCharThreshold = 200;

// One page whose article is wanted: its address (native text) and how long loading it may
// take before it counts as failed.
struct ExtractRequest {
  std::string address;
  int64_t timeLimitMs = 0;
};

// An article in code page 932: `content` is the article's markup (as Readability cleans
// it, addresses made absolute), the others plain text.
struct ExtractedArticle {
  std::string title;
  std::string byline;
  std::string siteName;
  std::string excerpt;
  std::string lang;
  std::string content;
  size_t length = 0;  // characters of the article's text
};

enum class ExtractOutcome {
  kArticle,    // the page has an article
  kNoArticle,  // the page loaded, and Readability found no article in it
  kFailed,     // no answer about the article: see the reason
};

struct ExtractResult {
  ExtractOutcome outcome = ExtractOutcome::kFailed;
  ExtractedArticle article;
  std::string reason;  // code page 932, for kFailed and kNoArticle
};

// Finds the articles of pages, one page at a time: a request is made only after the
// previous one has been answered or abandoned.
class ArticleExtractor {
 public:
  using Done = std::function<void(ExtractResult result)>;

  virtual ~ArticleExtractor() = default;

  // Starts; `done` is called once, on the main thread, with the article or why there is
  // none (possibly before Extract returns).
  virtual void Extract(const ExtractRequest& request, Done done) = 0;

  // Gives up the request in progress: its `done` is never called.
  virtual void Abandon() = 0;
};

// The script (UTF-8) that, run in the page after Readability's own script, evaluates to a
// JSON text telling what Readability found in a copy of the document. It runs in the
// program's own script world: the page's scripts can neither see nor change it.
std::string ExtractionCall();

// The answer of ExtractionCall read into a result (the JSON text is UTF-8). A text that
// is no such answer fails with a reason.
ExtractResult ReadExtraction(std::string_view json);

// The reason given when Readability finds no article.
std::string NoArticleReason();

}  // namespace shell
