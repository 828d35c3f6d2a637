// SPDX-License-Identifier: MIT
// Browser bookmarks read from small files made here: a places.sqlite with Firefox's
// tables and a Chromium Bookmarks file; the browsers found under a home folder; the trash.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <string>

#include "platform/BrowserBookmarks.h"
#include "platform/FileTree.h"
#include "platform/Files.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// Runs every statement in `sql` through sqlite3_exec and fails the test with SQLite's own message
// when one of them fails.
void Execute(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Firefox's two tables as far as bookmarks use them: the root, its menu and toolbar and
// the tags folder, a sub-folder, two bookmarks out of order, a separator, and a tag.
void MakePlaces(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // moz_bookmarks rows are (id, type, fk, parent, position, title, guid): fk points into
  // moz_places, and type 3 is the separator row 7. The menu (id 2) holds 'second' at position 1
  // before 'first' at position 0 in id order, so a reader must sort by position. Row 11 hangs a
  // bookmark under the tags folder (id 4).
  Execute(db,
          "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR);"
          "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
          " position INTEGER, title LONGVARCHAR, guid TEXT);"
          "INSERT INTO moz_places VALUES (1, 'https://example.org/a', 'A'), (2, 'https://example.org/b', 'B'),"
          " (3, 'http://example.org/%E6%97%A5', '');"
          "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 'root________'),"
          " (2, 2, NULL, 1, 0, 'menu', 'menu________'), (3, 2, NULL, 1, 1, 'toolbar', 'toolbar_____'),"
          " (4, 2, NULL, 1, 2, 'tags', 'tags________'), (5, 1, 2, 2, 1, 'second', 'b0'),"
          " (6, 1, 1, 2, 0, 'first', 'a0'), (7, 3, NULL, 2, 2, NULL, 's0'), (8, 2, NULL, 3, 0, 'ニュース', 'f0'),"
          " (9, 1, 3, 8, 0, '日本', 'c0'), (10, 2, NULL, 4, 0, 'tagged', 't0'), (11, 1, 1, 10, 0, NULL, 't1');");
  // Closed before the reader runs, so the reader opens a finished file and not one this connection
  // still holds.
  sqlite3_close(db);
}

TEST(BrowserBookmarksTest, FirefoxPlacesGiveTheMenuAndToolbarInTheirOrderWithoutTags) {
  testsupport::TempDir dir;
  MakePlaces(dir / "places.sqlite");
  const std::optional<Bookmark> root = ReadFirefoxBookmarks(dir / "places.sqlite");
  ASSERT_TRUE(root);
  // Only the menu and the toolbar: the root's third child, the tags folder, and the tag under it
  // are left out.
  ASSERT_EQ(root->children.size(), 2u);
  const Bookmark& menu = root->children[0];
  // The title comes from the reader, not from the stored 'menu' row.
  EXPECT_EQ(menu.title, "ブックマークメニュー");
  ASSERT_EQ(menu.children.size(), 2u);  // the separator is no bookmark
  EXPECT_EQ(menu.children[0].title, "first");
  EXPECT_EQ(menu.children[0].url, "https://example.org/a");
  EXPECT_EQ(menu.children[1].title, "second");
  const Bookmark& toolbar = root->children[1];
  EXPECT_EQ(toolbar.title, "ブックマークツールバー");
  ASSERT_EQ(toolbar.children.size(), 1u);
  EXPECT_TRUE(toolbar.children[0].folder);
  EXPECT_EQ(toolbar.children[0].title, "ニュース");
  ASSERT_EQ(toolbar.children[0].children.size(), 1u);
  // The address is kept as stored, with its percent escapes left as they are.
  EXPECT_EQ(toolbar.children[0].children[0].url, "http://example.org/%E6%97%A5");
  // The browser's own file is only copied: nothing was left beside it.
  EXPECT_FALSE(FileExists(dir / "places.sqlite-journal"));
  EXPECT_FALSE(FileExists(dir / "places.sqlite-wal"));
}

TEST(BrowserBookmarksTest, WhatIsNoPlacesDatabaseGivesNothing) {
  testsupport::TempDir dir;
  // Plain text, a missing file, and a real SQLite file without Firefox's tables below all give an
  // empty result rather than an error.
  testsupport::WriteFile(dir / "places.sqlite", "not a database at all, just some text that is long enough");
  EXPECT_FALSE(ReadFirefoxBookmarks(dir / "places.sqlite"));
  EXPECT_FALSE(ReadFirefoxBookmarks(dir / "missing.sqlite"));
  sqlite3* db = nullptr;
  // A valid database whose only table is none of the ones the reader queries.
  ASSERT_EQ(sqlite3_open((dir / "other.sqlite").c_str(), &db), SQLITE_OK);
  Execute(db, "CREATE TABLE t (x);");
  sqlite3_close(db);
  EXPECT_FALSE(ReadFirefoxBookmarks(dir / "other.sqlite"));
}

TEST(BrowserBookmarksTest, ChromiumBookmarksGiveTheBarTheOthersAndTheirFolders) {
  testsupport::TempDir dir;
  // The bar holds five entries. The third has no url, the fourth is a bare number rather than an
  // object, and the fifth has a url but no name. The "synced" root has no children list at all.
  testsupport::WriteFile(dir / "Bookmarks", R"({"checksum":"x","roots":{
    "bookmark_bar":{"name":"ブックマーク バー","type":"folder","children":[
      {"name":"A","type":"url","url":"https://example.org/a"},
      {"name":"Dir","type":"folder","children":[{"name":"B","type":"url","url":"https://example.org/b"}]},
      {"name":"odd","type":"url"}, 7, {"type":"url","url":"https://example.org/c"}]},
    "other":{"name":"その他のブックマーク","type":"folder","children":[]},
    "synced":{"name":"モバイルのブックマーク","type":"folder"}},"version":1})");
  const std::optional<Bookmark> root = ReadChromiumBookmarks(dir / "Bookmarks");
  ASSERT_TRUE(root);
  // All three roots are kept, including "synced" without children.
  ASSERT_EQ(root->children.size(), 3u);
  const Bookmark& bar = root->children[0];
  EXPECT_EQ(bar.title, "ブックマーク バー");
  // Of the bar's five entries, "odd" and the number 7 are dropped and the nameless one is kept,
  // leaving A, Dir and that entry.
  ASSERT_EQ(bar.children.size(), 3u);
  EXPECT_EQ(bar.children[0].url, "https://example.org/a");
  EXPECT_TRUE(bar.children[1].folder);
  EXPECT_EQ(bar.children[1].children.at(0).title, "B");
  EXPECT_EQ(bar.children[2].title, "");  // a bookmark without a name keeps its address
  EXPECT_EQ(root->children[1].title, "その他のブックマーク");

  // An empty file, cut-off JSON, an array at the top, roots that are no object, and bytes that are
  // no JSON text each give nothing.
  for (const char* broken : {"", "{", "[1,2]", R"({"roots":7})", "\xFF\xFE"}) {
    testsupport::WriteFile(dir / "Bookmarks", broken);
    EXPECT_FALSE(ReadChromiumBookmarks(dir / "Bookmarks")) << broken;
  }
}

TEST(BrowserBookmarksTest, OnlyTheBrowsersThatAreThereAreFound) {
  testsupport::TempDir home;
  // A home with no browser folders finds no source.
  EXPECT_TRUE(FindBookmarkSources(home.Path()).empty());
  testsupport::WriteFile(home / ".mozilla/firefox/b.default-release/prefs.js", "");
  MakePlaces(home / ".mozilla/firefox/b.default-release/places.sqlite");
  // A Firefox profile without a places.sqlite is not a source, so only b.default-release is found.
  testsupport::WriteFile(home / ".mozilla/firefox/a.empty/prefs.js", "");
  testsupport::WriteFile(home / ".config/chromium/Default/Bookmarks", "{}");
  testsupport::WriteFile(home / ".config/chromium/Profile 1/Bookmarks", "{}");
  // The test expects Firefox first, then the Chromium profiles with Default before "Profile 1".
  const std::vector<BookmarkSource> found = FindBookmarkSources(home.Path());
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].browser, "Firefox");
  EXPECT_EQ(found[0].profile, "b.default-release");
  EXPECT_EQ(found[0].format, BookmarkFormat::kFirefoxPlaces);
  EXPECT_EQ(found[1].profile, "Default");
  EXPECT_EQ(found[2].profile, "Profile 1");
  // The path is the Bookmarks file itself, with the space in the profile name kept.
  EXPECT_EQ(found[2].path, home / ".config/chromium/Profile 1/Bookmarks");
}

TEST(FileTreeTest, TheTrashKeepsWhatWasDeletedWithTheRecordToPutItBack) {
  testsupport::TempDir dir;
  // The value is saved before XDG_DATA_HOME is pointed into `dir`, so the trash lands under
  // dir/data/Trash. It is put back at the end, which is always reached because only EXPECTs come
  // before it.
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string kept = before != nullptr ? before : "";
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  testsupport::WriteFile(dir / "fav/a b.url", "[InternetShortcut]\r\nURL=http://x/\r\n");
  testsupport::WriteFile(dir / "fav2/a b.url", "second");
  EXPECT_TRUE(MoveToTrash(dir / "fav/a b.url"));
  // Both files share the name "a b.url", so the second one is kept in the trash as "a b.url.2".
  EXPECT_TRUE(MoveToTrash(dir / "fav2/a b.url"));
  // A missing file reports failure and leaves no .trashinfo record behind.
  EXPECT_FALSE(MoveToTrash(dir / "fav/gone.url"));
  EXPECT_FALSE(FileExists(dir / "fav/a b.url"));
  EXPECT_EQ(testsupport::ReadFile(dir / "data/Trash/files/a b.url"), "[InternetShortcut]\r\nURL=http://x/\r\n");
  EXPECT_EQ(testsupport::ReadFile(dir / "data/Trash/files/a b.url.2"), "second");
  const std::string record = testsupport::ReadFile(dir / "data/Trash/info/a b.url.trashinfo");
  // The record's Path holds the original full path with the space written as %20; dir.Path()
  // already ends in a slash.
  EXPECT_NE(record.find("Path=" + dir.Path() + "fav/a%20b.url\n"), std::string::npos) << record;
  EXPECT_FALSE(FileExists(dir / "data/Trash/info/gone.url.trashinfo"));
  if (before != nullptr) {
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST(FileTreeTest, RenamesNeverReplaceAndListingsTellFoldersFromFiles) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "a.url", "a");
  testsupport::WriteFile(dir / "b.url", "b");
  testsupport::WriteFile(dir / "sub/c.url", "c");
  // RenameNew refuses a target that exists, and "b.url" keeps its content.
  EXPECT_FALSE(RenameNew(dir / "a.url", dir / "b.url"));
  EXPECT_EQ(testsupport::ReadFile(dir / "b.url"), "b");
  EXPECT_TRUE(RenameNew(dir / "a.url", dir / "sub/a.url"));
  EXPECT_TRUE(CreateNewFolder(dir / "new"));
  // Creating a folder that already exists reports false.
  EXPECT_FALSE(CreateNewFolder(dir / "new"));
  std::vector<std::string> seen;
  // Folders get a trailing "/". The names are sorted because the listing order is not relied on.
  // "a.url" has already moved into sub, so it is absent.
  for (const FolderEntry& entry : ListFolderEntries(dir.Path())) seen.push_back(entry.name + (entry.folder ? "/" : ""));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"b.url", "new/", "sub/"}));
}

}  // namespace
}  // namespace platform
