// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The custom lists of plover.cst (link buttons, search engines, the search history and the
// selected engine), the built-in lists that stand in for empty ones, and the engine
// overrides of plover.query. Users edit both files by hand; the program has no dialog for
// them.
namespace settings {

inline constexpr size_t kSearchHistoryMax = 20;
inline constexpr size_t kQueryOverridesMax = 20;
// The engine box shows this many rows before its drop-down gets columns.
inline constexpr size_t kEngineBoxRows = 25;
// A custom lists file larger than this is not one a person or the program wrote.
inline constexpr size_t kMaxCustomListsFileSize = 16u << 20;

struct CustomLists {
  std::vector<std::string> LinkButtons;    // tool record texts, in bar order
  std::vector<std::string> SearchEngines;  // tool record texts, in the order of the engine box
  std::vector<std::string> SearchHistory;  // newest first, at most 20 as read and written
  int SearchEngineIndex = 0;
  // Set once the file has been read (or found missing); nothing is written before.
  bool CustomListsLoaded = false;
  // Set when the file is there but could not be read, or looked damaged and could not be
  // set aside: what memory holds then is not the user's lists, and the file is kept.
  bool KeepFile = false;
};

// What reading plover.cst found.
enum class CustomListsOrigin {
  kRead,        // the file was read
  kMissing,     // there was none: the built-in lists serve
  kUnreadable,  // it is there but could not be read: it is never replaced
  kDamaged,     // it did not look like a custom lists file: it was set aside first
};

// Fills `lists` from the bytes of a custom lists file: the history, the link buttons, the
// engines and the selected engine. Lines end with CR LF, LF or CR; nothing in the bytes
// can make it fail.
void ParseCustomLists(std::string_view bytes, CustomLists& lists);

// The bytes of plover.cst for `lists`: Shift_JIS with CR LF, every section ending with an
// empty line.
std::string RenderCustomLists(const CustomLists& lists);

// Whether the bytes of a custom lists file are not what such a file holds: nothing at
// all, control bytes other than TAB and the line ends, or not one of its four sections.
bool CustomListsBytesLookDamaged(std::string_view bytes);

// Reads plover.cst at `path` into `lists` (emptied first) and sets CustomListsLoaded,
// whether the file existed or not. A file that looks damaged is copied aside as
// "<name>.damaged-<yyyymmdd-hhmmss>" (local time of `now`) and read as far as it goes;
// when no copy could be made it is kept as it is. `setAside` receives the copy's path.
CustomListsOrigin ReadCustomLists(const std::string& path, CustomLists& lists, std::time_t now,
                                  std::string* setAside = nullptr);

// Writes the lists to `path` in one piece (through a temporary file). False, and nothing
// written, while CustomListsLoaded is clear or KeepFile is set, and when the write fails.
bool WriteCustomLists(const std::string& path, const CustomLists& lists);

// The lists a data folder without plover.cst uses.
std::vector<std::string> BuiltInLinkButtons();
std::vector<std::string> BuiltInSearchEngines();

// One line of plover.query: an entry text and what replaces it (empty: the entry goes).
using QueryOverride = std::pair<std::string, std::string>;

// The first 20 lines of plover.query's bytes, each split at TAB characters.
std::vector<QueryOverride> ParseQueryOverrides(std::string_view bytes);

// Applies the overrides to the engines: for each entry from the last to the first and each
// override in order, an entry whose whole text equals the override's entry text (letter
// case significant) is replaced, or removed when the replacement is empty.
void ApplyQueryOverrides(std::vector<std::string>& engines, const std::vector<QueryOverride>& overrides);

// Fills in the built-in lists where they are empty, then applies the overrides of the
// plover.query at `queryPath` (a missing or unreadable file has none).
void LoadSearchEngines(CustomLists& lists, const std::string& queryPath);

// The entry the engine box selects for a stored index among `count` entries: an index
// past the end selects the last, a negative one the first; -1 when there are none.
int EngineSelection(int index, size_t count);

// The drop-down of the engine box for `count` entries: one column up to 25 rows, then as
// many columns as 25 rows need, with the entries spread evenly over them.
struct EngineBoxShape {
  size_t Columns = 1;
  size_t Rows = 0;
};
EngineBoxShape EngineBoxShapeFor(size_t count);

// Puts a search text at the top of the history: the first entry equal to it after ASCII
// lower-casing of both goes, and the text as typed is inserted first.
void AddSearchHistory(std::vector<std::string>& history, const std::string& text);

}  // namespace settings
