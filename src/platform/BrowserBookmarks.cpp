// SPDX-License-Identifier: MIT
#include "platform/BrowserBookmarks.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/FileTree.h"
#include "platform/Files.h"
#include "platform/JsonDocument.h"

namespace platform {
namespace {

// A Bookmarks file or a places.sqlite larger than this is not a user's bookmarks.
constexpr size_t kMaxBookmarkFile = 256u * 1024 * 1024;
// Folders nested deeper than this are cut off: a real collection never comes near it, and
// a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Firefox's own folders below the root, by their fixed identifiers, with the names its
// Japanese menus give them. The tags folder holds no bookmarks of its own.
const std::map<std::string, std::string> kFirefoxRoots = {
    {"menu________", "ブックマークメニュー"},
    {"toolbar_____", "ブックマークツールバー"},
    {"unfiled_____", "他のブックマーク"},
    {"mobile______", "モバイルのブックマーク"},
};

// One row of moz_bookmarks with the address of its place; id and parent link the rows into the
// tree that AddPlaceChildren rebuilds, and guid picks out Firefox's fixed folders.
struct PlaceRow {
  int64_t id = 0;
  int64_t parent = 0;
  int type = 0;  // 1 bookmark, 2 folder, 3 separator
  int64_t position = 0;
  std::string title;
  std::string url;
  std::string guid;
};

// A NULL column gives a null pointer from sqlite3_column_text, which becomes an empty string here
// instead of reaching the std::string constructor.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

// A private temporary folder for the copy, removed with everything in it.
class TemporaryFolder {
 public:
  // TMPDIR is used only when it is an absolute path. mkdtemp replaces the XXXXXX in place and
  // makes the folder; when it fails path_ stays empty, and callers check Path() before using it.
  TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = WithSlash(base != nullptr && base[0] == '/' ? base : "/tmp") + "plover-places-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = WithSlash(pattern);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  // Removes each entry found directly in the folder (the copied database, its journal and whatever
  // SQLite made beside them), then the folder itself; nothing is done when the folder was never
  // made.
  ~TemporaryFolder() {
    if (path_.empty()) return;
    for (const FolderEntry& entry : ListFolderEntries(path_)) RemoveFile(path_ + entry.name);
    rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Reads every bookmark row from the copy at `database`. The result is nothing when the copy cannot
// be opened or the query cannot be prepared, so an empty list always means a readable table with
// no rows.
std::optional<std::vector<PlaceRow>> ReadPlaceRows(const std::string& database) {
  sqlite3* db = nullptr;
  // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed on this path too.
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  // The LEFT JOIN keeps folders and separators, which have no place, and IFNULL turns their
  // missing title, address or guid into an empty string.
  const char* query =
      "SELECT b.id, b.parent, b.type, b.position, IFNULL(b.title, ''), IFNULL(p.url, ''), IFNULL(b.guid, '') "
      "FROM moz_bookmarks b LEFT JOIN moz_places p ON b.fk = p.id";
  sqlite3_stmt* statement = nullptr;
  std::optional<std::vector<PlaceRow>> rows;
  if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
    rows.emplace();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      PlaceRow row;
      row.id = sqlite3_column_int64(statement, 0);
      row.parent = sqlite3_column_int64(statement, 1);
      row.type = sqlite3_column_int(statement, 2);
      row.position = sqlite3_column_int64(statement, 3);
      row.title = ColumnText(statement, 4);
      row.url = ColumnText(statement, 5);
      row.guid = ColumnText(statement, 6);
      rows->push_back(std::move(row));
    }
    // An error partway through the rows drops those already read, so a half-read table is never
    // shown as a whole collection.
    if (step != SQLITE_DONE) rows.reset();
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Appends to `folder` the rows whose parent is `id`, in the order of their position; stable_sort
// keeps rows with equal positions in the order the query returned them. Recursion goes one level
// deeper per folder and stops past kMaxDepth.
void AddPlaceChildren(Bookmark& folder, int64_t id, const std::multimap<int64_t, const PlaceRow*>& byParent,
                      int depth) {
  if (depth > kMaxDepth) return;
  std::vector<const PlaceRow*> children;
  const auto [first, last] = byParent.equal_range(id);
  for (auto it = first; it != last; ++it) children.push_back(it->second);
  std::stable_sort(children.begin(), children.end(),
                   [](const PlaceRow* a, const PlaceRow* b) { return a->position < b->position; });
  for (const PlaceRow* row : children) {
    // A row that names itself as its own parent would otherwise be added inside itself again and
    // again.
    if (row->id == id) continue;
    if (row->type == 2) {
      if (row->guid == "tags________") continue;
      Bookmark child;
      child.folder = true;
      const auto root = kFirefoxRoots.find(row->guid);
      // Firefox's fixed folders take their Japanese menu names whatever their stored title; for
      // example, guid "toolbar_____" shows as ブックマークツールバー.
      child.title = root != kFirefoxRoots.end() ? root->second : row->title;
      AddPlaceChildren(child, row->id, byParent, depth + 1);
      folder.children.push_back(std::move(child));
    } else if (row->type == 1 && !row->url.empty()) {
      folder.children.push_back(Bookmark{row->title, row->url, false, {}});
    }
  }
}

// Appends each element of a Chromium "children" array: "folder" nodes recursively, "url" nodes
// with a non-empty address; any other node type is dropped.
void AddJsonChildren(Bookmark& folder, const JsonValue* children, int depth) {
  if (depth > kMaxDepth || children == nullptr) return;
  for (const JsonValue& node : children->Elements()) {
    const std::string_view type = node.MemberString("type");
    Bookmark child;
    child.title = std::string(node.MemberString("name"));
    if (type == "folder") {
      child.folder = true;
      AddJsonChildren(child, node.Member("children"), depth + 1);
      folder.children.push_back(std::move(child));
    } else if (type == "url" && !node.MemberString("url").empty()) {
      child.url = std::string(node.MemberString("url"));
      folder.children.push_back(std::move(child));
    }
  }
}

// Lists each profile subfolder of `folder` that holds `fileName`. Sorting by name happens within
// one browser only, and the result is appended after any sources added earlier.
void AddProfiles(std::vector<BookmarkSource>& sources, const std::string& folder, const std::string& browser,
                 const std::string& fileName, BookmarkFormat format) {
  std::vector<BookmarkSource> found;
  for (const FolderEntry& entry : ListFolderEntries(folder)) {
    const std::string path = WithSlash(folder) + entry.name + "/" + fileName;
    if (entry.folder && FileExists(path)) found.push_back({browser, entry.name, path, format});
  }
  std::sort(found.begin(), found.end(),
            [](const BookmarkSource& a, const BookmarkSource& b) { return a.profile < b.profile; });
  sources.insert(sources.end(), found.begin(), found.end());
}

}  // namespace

// The order of the calls gives Firefox first, then Chromium, then Google Chrome.
std::vector<BookmarkSource> FindBookmarkSources(const std::string& home) {
  std::vector<BookmarkSource> sources;
  const std::string base = WithSlash(home);
  AddProfiles(sources, base + ".mozilla/firefox", "Firefox", "places.sqlite", BookmarkFormat::kFirefoxPlaces);
  AddProfiles(sources, base + ".config/chromium", "Chromium", "Bookmarks", BookmarkFormat::kChromiumJson);
  AddProfiles(sources, base + ".config/google-chrome", "Google Chrome", "Bookmarks", BookmarkFormat::kChromiumJson);
  return sources;
}

std::optional<Bookmark> ReadFirefoxBookmarks(const std::string& placesPath) {
  // The browser keeps its database open and writes recent changes to the journal beside
  // it: both are copied, and only the copy is opened.
  TemporaryFolder copy;
  // Nothing when the private folder could not be made or the browser's file is not there.
  if (copy.Path().empty() || !FileExists(placesPath)) return std::nullopt;
  const std::string database = copy.Path() + "places.sqlite";
  if (!CopyFileDurably(placesPath, database)) return std::nullopt;
  // The journal is copied only when it exists, and a failed journal copy does not stop the read;
  // without it the copy holds what the database file alone holds.
  if (FileExists(placesPath + "-wal")) CopyFileDurably(placesPath + "-wal", database + "-wal");
  const std::optional<std::vector<PlaceRow>> rows = ReadPlaceRows(database);
  if (!rows) return std::nullopt;
  // Rows grouped by their parent. The pointers point into *rows, which stays alive for the whole
  // walk below.
  std::multimap<int64_t, const PlaceRow*> byParent;
  int64_t rootId = -1;
  for (const PlaceRow& row : *rows) {
    byParent.emplace(row.parent, &row);
    // A row with guid "root________" is the root wherever it appears; otherwise the first folder
    // with parent 0 is used. For example, if a folder with parent 0 comes at id 5 and
    // "root________" at id 1, the root is 1.
    if (row.guid == "root________" || (rootId < 0 && row.parent == 0 && row.type == 2)) rootId = row.id;
  }
  if (rootId < 0) return std::nullopt;
  Bookmark root;
  root.folder = true;
  root.title = "Firefox";
  AddPlaceChildren(root, rootId, byParent, 0);
  return root;
}

// ReadRegularFile refuses files over kMaxBookmarkFile; any outcome but kOk gives nothing.
std::optional<Bookmark> ReadChromiumBookmarks(const std::string& bookmarksPath) {
  std::string text;
  if (ReadRegularFile(bookmarksPath, kMaxBookmarkFile, text) != DocumentRead::kOk) return std::nullopt;
  const JsonLoadResult loaded = ParseJson(text);
  const JsonValue* roots = loaded.document ? loaded.document->Member("roots") : nullptr;
  if (roots == nullptr || !roots->Is(JsonKind::kObject)) return std::nullopt;
  Bookmark root;
  root.folder = true;
  // The bar, the other bookmarks and those of other devices, in the order Chromium
  // shows them.
  for (const char* key : {"bookmark_bar", "other", "synced"}) {
    const JsonValue* folder = roots->Member(key);
    if (folder == nullptr || !folder->Is(JsonKind::kObject)) continue;
    Bookmark child;
    child.folder = true;
    // A folder without a name is titled by its key, for example "other".
    child.title = folder->MemberString("name").empty() ? key : std::string(folder->MemberString("name"));
    // Depth starts at 1 because these folders sit one level below the root.
    AddJsonChildren(child, folder->Member("children"), 1);
    root.children.push_back(std::move(child));
  }
  return root;
}

std::optional<Bookmark> ReadBookmarks(const BookmarkSource& source) {
  return source.format == BookmarkFormat::kFirefoxPlaces ? ReadFirefoxBookmarks(source.path)
                                                         : ReadChromiumBookmarks(source.path);
}

}  // namespace platform
