// SPDX-License-Identifier: MIT
#include "ui/browser/DeferredArticleExtractor.h"

#include <utility>

#include "ui/browser/BrowserEngine.h"
#include "ui/browser/WebArticleExtractor.h"

namespace ui {

// Only the engine is kept; its profile is not asked for until the first extraction.
DeferredArticleExtractor::DeferredArticleExtractor(BrowserEngine& engine) : engine_(engine) {}

DeferredArticleExtractor::~DeferredArticleExtractor() = default;

void DeferredArticleExtractor::Extract(const shell::ExtractRequest& request, Done done) {
  // The first request makes the extractor from the engine's profile; every later request goes to
  // that same extractor.
  if (!extractor_) extractor_ = std::make_unique<WebArticleExtractor>(engine_.Profile());
  extractor_->Extract(request, std::move(done));
}

void DeferredArticleExtractor::Abandon() {
  // With no request made yet there is no extractor, so abandoning does nothing.
  if (extractor_) extractor_->Abandon();
}

}  // namespace ui
