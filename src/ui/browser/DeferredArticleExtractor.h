// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "shell/reading/ArticleExtractor.h"

namespace ui {

class BrowserEngine;
class WebArticleExtractor;

// The window's extractor of articles, made with the first request: it needs the web
// engine's profile, and the engine starts only after the window appears (or now, when an
// article is asked for sooner).
class DeferredArticleExtractor : public shell::ArticleExtractor {
 public:
  explicit DeferredArticleExtractor(BrowserEngine& engine);
  ~DeferredArticleExtractor() override;

  void Extract(const shell::ExtractRequest& request, Done done) override;
  void Abandon() override;

 private:
  BrowserEngine& engine_;
  std::unique_ptr<WebArticleExtractor> extractor_;
};

}  // namespace ui
