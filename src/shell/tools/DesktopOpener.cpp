// SPDX-License-Identifier: MIT
#include "shell/tools/DesktopOpener.h"

#include <optional>

#include "platform/DesktopAssociation.h"
#include "platform/Files.h"

namespace shell {

bool DesktopOpener::OpenPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  const std::optional<std::string> opener = desktop_.ProgramPath();
  if (!opener) return false;
  // xdg-open starts even when the desktop has no file manager, and then fails where
  // nobody sees it: the desktop is asked first, through the xdg-mime beside it. When it
  // cannot tell, xdg-open tries.
  if (platform::FolderExists(path) &&
      platform::DesktopHasHandler(platform::FolderOf(*opener) + "xdg-mime", "inode/directory") == false) {
    return false;
  }
  return launcher_.Start(*opener, {path});
}

}  // namespace shell
