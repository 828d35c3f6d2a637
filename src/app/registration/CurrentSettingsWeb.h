// SPDX-License-Identifier: MIT
#pragma once

#include "formats/feeds/DocumentSource.h"
#include "settings/Settings.h"

namespace app {

// Fetches with the HTTP settings as they are at the moment of the fetch: the window's
// settings are loaded after the parts that fetch with it are made.
class CurrentSettingsWeb : public formats::DocumentSource {
 public:
  explicit CurrentSettingsWeb(settings::Settings& settings) : settings_(settings) {}
  formats::FetchResult FetchDocument(const formats::FetchRequest& request) override;

 private:
  settings::Settings& settings_;
};

}  // namespace app
