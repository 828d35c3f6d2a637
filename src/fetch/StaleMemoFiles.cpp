// SPDX-License-Identifier: MIT
#include "fetch/private/StaleMemoFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/Files.h"

namespace fetch {

// Deletes the .tmp files directly in system/htmlrss that are older than kStaleMemoDays whole days
// and returns how many went; a folder that cannot be opened gives 0.
int RemoveStaleHtmlMemos(const std::string& dataFolder, std::time_t now) {
  namespace fs = std::filesystem;
  constexpr std::time_t kSecondsPerDay = 86400;
  std::error_code error;
  fs::directory_iterator entries(fs::path(dataFolder) / "system" / "htmlrss", error);
  if (error) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : entries) {
    // A symbolic link is not followed: only the folder's own files are the program's.
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
    if (entry.path().extension() != ".tmp") continue;
    const std::optional<std::time_t> modified = platform::ModificationTime(entry.path().string());
    // A file whose time cannot be read is kept.
    if (!modified) continue;
    const std::time_t age = now - *modified;
    // A time ahead of `now` is kept. Days are truncated, so an age of 2.9 days counts as 2.
    if (age < 0 || age / kSecondsPerDay <= kStaleMemoDays) continue;
    // A failed removal is not counted and stops nothing.
    if (fs::remove(entry.path(), ignored)) ++removed;
  }
  return removed;
}

}  // namespace fetch
