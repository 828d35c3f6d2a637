// SPDX-License-Identifier: MIT
#include "app/settings/InternetOptions.h"

namespace app {

InternetOptions InternetOptionsOf(const settings::Settings& settings) {
  InternetOptions options;
  // A stored number outside 0 to 2 keeps the default, so CookiePolicy 5 reads as kKept and
  // CacheMode -1 reads as kDisk.
  if (settings.CookiePolicy >= 0 && settings.CookiePolicy <= 2) {
    options.Cookies = static_cast<CookiePolicy>(settings.CookiePolicy);
  }
  if (settings.CacheMode >= 0 && settings.CacheMode <= 2) options.Cache = static_cast<CacheMode>(settings.CacheMode);
  options.SiteScripts = settings.SiteScripts;
  options.SiteImages = settings.SiteImages;
  options.BlockPopups = settings.PopupBlock;
  return options;
}

// Each enumerator is stored as its declared number, so InternetOptionsOf reads back the same
// options.
void StoreInternetOptions(const InternetOptions& options, settings::Settings& settings) {
  settings.CookiePolicy = static_cast<int>(options.Cookies);
  settings.CacheMode = static_cast<int>(options.Cache);
  settings.SiteScripts = options.SiteScripts;
  settings.SiteImages = options.SiteImages;
  settings.PopupBlock = options.BlockPopups;
}

}  // namespace app
