// SPDX-License-Identifier: MIT
#include "shell/DesktopOpener.h"

#include <optional>

namespace shell {

// Only a path starting with "/" is opened. It fails when the desktop names no opener program or
// the start fails.
bool DesktopOpener::OpenPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  const std::optional<std::string> opener = desktop_.ProgramPath();
  return opener && launcher_.Start(*opener, {path});
}

}  // namespace shell
