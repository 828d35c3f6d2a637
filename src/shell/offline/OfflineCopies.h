// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Settings.h"
#include "shell/offline/OfflineCopyLookup.h"
#include "store/ChannelStore.h"
#include "store/TSiteRecord.h"

namespace shell {

// The folder of the offline copies in the data folder: system/mhtml/.
std::string OfflineCopyFolder(const std::string& dataFolder);

// The address an offline copy is named after: the address without its fragment.
std::string ArchivedAddress(std::string_view address);

// The path of the offline copy of an address (code page 932), whether or not it exists.
std::string OfflineCopyPath(const std::string& dataFolder, std::string_view address);

// The "file:" address of a local path, its bytes outside the unreserved set %-escaped.
std::string FileAddress(const std::string& path);

// Whether the item records an offline copy.
inline bool HasOfflineCopy(const store::TSiteRecord& item) {
  return !item.mht.empty();
}

// Deletes the item's offline copy and forgets it: the item's `mht` is cleared and the
// data marked modified. A file that is gone already is no error. False when the item
// recorded no copy.
bool RemoveOfflineCopy(store::ChannelStore& store, store::TSiteRecord& item, const std::string& dataFolder);

// The purge at the end of every save. It runs when `now` is not before MhtSaveRun and
// more than one whole day has passed since then (a MhtSaveRun that is no date at all
// lets it run); it sets MhtSaveRun to `now` and deletes every "*.mht" file of the offline
// copy folder whose time is not after `now` and that is more than MhtSaveDate whole days
// old. A MhtSaveDate below 1, which only a damaged file holds, counts as 1, so that no
// setting deletes the copies just saved. The items whose copies were deleted forget
// them. Returns how many files were deleted.
size_t PurgeOfflineCopies(settings::Settings& settings, store::ChannelStore& store, const std::string& dataFolder,
                          std::time_t now);

// The browser's look-up of offline copies in the data folder: the copy of an address is
// shown whenever its file exists. An address is looked up as it is given and, when it
// holds %-escapes, as the text they stand for, so that a link a feed wrote in Japanese
// finds the copy whichever way the browser spells it.
class OfflineCopies final : public OfflineCopyLookup {
 public:
  explicit OfflineCopies(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

  // The path of the copy (native text), or nothing.
  std::optional<std::string> CopyFor(const std::string& address) const;

  // The "file:" address of the copy, or nothing.
  std::optional<std::string> Find(const std::string& address) override;

 private:
  std::string dataFolder_;
};

}  // namespace shell
