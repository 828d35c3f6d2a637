// SPDX-License-Identifier: MIT
#include "ui/browser/DeferredArchiveComposer.h"

#include <utility>

#include "ui/browser/BrowserEngine.h"
#include "ui/browser/WebArchiveComposer.h"

namespace ui {

// The engine is only stored here, so building this object never touches the engine or its profile.
DeferredArchiveComposer::DeferredArchiveComposer(BrowserEngine& engine, std::string scratchPath)
    : engine_(engine), scratchPath_(std::move(scratchPath)) {}

DeferredArchiveComposer::~DeferredArchiveComposer() = default;

void DeferredArchiveComposer::Compose(const shell::ComposeRequest& request, Done done) {
  // The composer is made on the first request only, so the engine's profile is first asked for
  // here; every later request goes to that same composer.
  if (!composer_) composer_ = std::make_unique<WebArchiveComposer>(engine_.Profile(), scratchPath_);
  composer_->Compose(request, std::move(done));
}

void DeferredArchiveComposer::Abandon() {
  // Before any request there is no composer and nothing to abandon, so this does nothing.
  if (composer_) composer_->Abandon();
}

}  // namespace ui
