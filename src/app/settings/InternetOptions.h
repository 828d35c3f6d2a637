// SPDX-License-Identifier: MIT
#pragma once

#include "settings/Settings.h"

namespace app {

// What the web engine keeps of the sites it shows.
enum class CookiePolicy { kKept = 0, kSessionOnly = 1, kRefused = 2 };
enum class CacheMode { kDisk = 0, kMemory = 1, kNone = 2 };

// The engine's options that the settings dialog's "インターネットオプション" edits. Unlike
// the dialog's own controls they take effect at once, also when the settings dialog is
// then cancelled, and are kept with the other settings at the next save.
struct InternetOptions {
  CookiePolicy Cookies = CookiePolicy::kKept;
  CacheMode Cache = CacheMode::kDisk;
  bool SiteScripts = true;  // sites outside secure mode run scripts
  bool SiteImages = true;   // sites outside secure mode load images
  // Pop-up blocking: a page's window the user did not ask for is refused. It is the
  // setting PopupBlock, which the settings dialog also shows on its 情報バー page.
  bool BlockPopups = true;

  bool operator==(const InternetOptions&) const = default;
};

// The options the settings hold; a stored number out of range reads as the first choice.
InternetOptions InternetOptionsOf(const settings::Settings& settings);
void StoreInternetOptions(const InternetOptions& options, settings::Settings& settings);

}  // namespace app
