// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

// The bookmarks of the web browsers a user may have: Firefox keeps them in its profile's
// places.sqlite, Chromium and Google Chrome in a profile's Bookmarks file (JSON). Texts
// are UTF-8 as the browsers keep them.
namespace platform {

struct Bookmark {
  std::string title;
  std::string url;  // empty for a folder
  bool folder = false;
  std::vector<Bookmark> children;
};

enum class BookmarkFormat { kFirefoxPlaces, kChromiumJson };

// One browser profile that has a bookmarks file.
struct BookmarkSource {
  std::string browser;  // "Firefox", "Chromium", "Google Chrome"
  std::string profile;  // the profile folder's name
  std::string path;     // places.sqlite or Bookmarks
  BookmarkFormat format = BookmarkFormat::kFirefoxPlaces;
};

// The profiles with bookmarks under a home folder, Firefox's first, each browser's sorted
// by profile name. Browsers that are not there are simply not listed.
std::vector<BookmarkSource> FindBookmarkSources(const std::string& home);

// The bookmarks of Firefox's places.sqlite, read from a copy (the browser may have the
// file open and locked) and never written: the root folder holding the menu, the toolbar,
// the other and the mobile bookmarks. Nothing when the file cannot be read as such.
std::optional<Bookmark> ReadFirefoxBookmarks(const std::string& placesPath);

// The bookmarks of a Chromium or Chrome Bookmarks file: the root folder holding the
// bookmark bar, the other and the synced bookmarks. Nothing when it is not such a file.
std::optional<Bookmark> ReadChromiumBookmarks(const std::string& bookmarksPath);

std::optional<Bookmark> ReadBookmarks(const BookmarkSource& source);

}  // namespace platform
