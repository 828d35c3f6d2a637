// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "shell/offline/ArchiveComposer.h"

namespace ui {

class BrowserEngine;
class WebArchiveComposer;

// The window's composer of offline copies, made with the first request: the composer
// needs the web engine's profile, and the engine starts only after the window appears
// (or now, when a copy is asked for sooner).
class DeferredArchiveComposer : public shell::ArchiveComposer {
 public:
  DeferredArchiveComposer(BrowserEngine& engine, std::string scratchPath);
  ~DeferredArchiveComposer() override;

  void Compose(const shell::ComposeRequest& request, Done done) override;
  void Abandon() override;

 private:
  BrowserEngine& engine_;
  std::string scratchPath_;
  std::unique_ptr<WebArchiveComposer> composer_;
};

}  // namespace ui
